/*
 * Turns a command line into one assembler run and its output files. RunCommand reads every
 * argument first, so a bad one ends with status 2 before Assemble is called. After a run without
 * errors it builds the content of each requested output in memory, compares the paths with the
 * sources and with each other, and only then lets writeFile touch the disk. Numbers in options go
 * through Evaluate, so they may be expressions.
 */
#include "cli.h"

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>
#include <system_error>

#include "asm.h"
#include "expr.h"
#include "syntax.h"

namespace asm6809 {

namespace {

namespace fs = std::filesystem;

constexpr const char* usage =
    "usage: torvik-asm SOURCE [-o IMAGE] [-r START-END=FILE]... [-l LISTING] [-s SYMBOLS]\n"
    "                  [-I DIR]... [--fill BYTE]\n"
    "  -o IMAGE            write the whole 64 KiB address space\n"
    "  -r START-END=FILE   write the bytes from START to END (inclusive), e.g. -r $6000-$7FFF=rom.bin\n"
    "  -l LISTING          write a listing: addresses, bytes, source and symbols\n"
    "  -s SYMBOLS          write every symbol as an equ line, to include elsewhere\n"
    "  -I DIR              look for include files in DIR too\n"
    "  --fill BYTE         value of the bytes the program does not set (default $FF)\n";

struct noNames final : Names {
    std::optional<int64_t> Symbol(std::string_view) override { return std::nullopt; }
    int64_t Here() override { return 0; }
};

// An expression that needs a name comes back with Known false and is turned down like a syntax
// error: $100*2 gives 512, start+1 gives nothing. A * standing for an address counts as 0.
std::optional<int64_t> number(const std::string& text) {
    noNames names;
    auto v = Evaluate(text, names);
    if (!v || !v->Known) return std::nullopt;
    return v->V;
}

// Both ends are inclusive. parseRange returns one only when 0 <= start <= end <= 0xFFFF, which
// RunCommand relies on when it indexes the image.
struct rangeOut {
    int64_t start = 0, end = 0;
    std::string path;
};

// Splits at the first '=', so the path may contain more of them but the addresses may not; an
// empty path is refused. $6000-$7FFF=rom.bin gives start 24576 and end 32767, which is 8192 bytes.
std::optional<rangeOut> parseRange(const std::string& arg) {
    const size_t eq = arg.find('=');
    if (eq == std::string::npos || eq + 1 >= arg.size()) return std::nullopt;
    const std::string span = arg.substr(0, eq);
    // The search starts at 1 so that a leading minus is read as a sign and not as the separator.
    // The first separator wins, so only END can contain a subtraction: 0-$10-1=f covers 0 to 15.
    const size_t dash = span.find_first_of("-:", 1);
    if (dash == std::string::npos) return std::nullopt;
    auto a = number(span.substr(0, dash)), b = number(span.substr(dash + 1));
    if (!a || !b || *a < 0 || *b > 0xFFFF || *a > *b) return std::nullopt;
    return rangeOut{*a, *b, arg.substr(eq + 1)};
}

// Writes beside the target and renames over it, so a failed write never
// leaves a half-written file where a good one was.
bool writeFile(const std::string& path, const std::string& bytes, std::ostream& err) {
    // Renaming over a device or a FIFO would put a plain file in its place.
    std::error_code st;
    if (const auto status = fs::status(path, st); fs::exists(status) && !fs::is_regular_file(status)) {
        err << "torvik-asm: cannot write " << path << ": not a regular file\n";
        return false;
    }
    const std::string tmp = path + ".tmp";
    {
        std::ofstream f(tmp, std::ios::binary | std::ios::trunc);
        f.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing flushes the buffer, so the one test below catches a failed open, write or flush,
        // such as on a full disk.
        f.close();
        if (!f) {
            std::error_code ec;
            fs::remove(tmp, ec);
            err << "torvik-asm: cannot write " << path << "\n";
            return false;
        }
    }
    std::error_code ec;
    fs::rename(tmp, path, ec);
    if (ec) {
        fs::remove(tmp, ec);
        err << "torvik-asm: cannot write " << path << ": " << ec.message() << "\n";
        return false;
    }
    return true;
}

// equivalent sees through links and different spellings but needs both files to exist. For an
// output not yet created the normalized absolute paths are compared instead, so out/../a.bin still
// matches a.bin.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code ec;
    if (fs::equivalent(a, b, ec)) return true;
    return fs::absolute(a, ec).lexically_normal() == fs::absolute(b, ec).lexically_normal();
}

std::string symbolFile(const Output& out) {
    std::string text;
    for (const auto& [name, v] : out.Symbols) {
        char buf[32];
        // Values that fit an address print as at least four hex digits, others as signed decimal:
        // 32 becomes $0020, while -1 and 65536 stay as they are. The longest decimal has 20
        // characters, so buf has room.
        std::snprintf(buf, sizeof buf, v >= 0 && v <= 0xFFFF ? "$%04llX" : "%lld", static_cast<long long>(v));
        // Local labels keep their owner's name, which makes them ordinary names elsewhere.
        text += name + " equ " + buf + "\n";
    }
    return text;
}

}  // namespace

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string source, image, listing, symbols;
    std::vector<rangeOut> ranges;
    Options options;
    int fill = 0xFF;
    for (size_t i = 0; i < args.size(); i++) {
        const std::string& a = args[i];
        // Moves i onto the value so that the loop does not read it as an option. The reference a
        // still names the option, because it was bound to that element before the move.
        auto value = [&]() -> std::optional<std::string> {
            if (i + 1 >= args.size()) return std::nullopt;
            return args[++i];
        };
        if (a == "-h" || a == "--help") {
            out << usage;
            return 0;
        }
        std::optional<std::string> v;
        // The next argument is taken whatever it looks like, so -o -l makes -l the image path.
        if (a == "-o" || a == "-r" || a == "-l" || a == "-s" || a == "-I" || a == "--fill") {
            v = value();
            if (!v) {
                err << "torvik-asm: " << a << " needs a value\n" << usage;
                return 2;
            }
        }
        if (a == "-o") {
            image = *v;
        } else if (a == "-l") {
            listing = *v;
        } else if (a == "-s") {
            symbols = *v;
        } else if (a == "-I") {
            options.IncludeDirs.push_back(*v);
        } else if (a == "-r") {
            auto r = parseRange(*v);
            if (!r) {
                err << "torvik-asm: bad range '" << *v << "' (want START-END=FILE)\n";
                return 2;
            }
            ranges.push_back(*r);
        } else if (a == "--fill") {
            auto n = number(*v);
            if (!n || *n < 0 || *n > 0xFF) {
                err << "torvik-asm: bad fill byte '" << *v << "'\n";
                return 2;
            }
            fill = static_cast<int>(*n);
        } else if (!a.empty() && a[0] == '-') {
            err << "torvik-asm: unknown option " << a << "\n" << usage;
            return 2;
        } else if (source.empty()) {
            source = a;
        } else {
            err << "torvik-asm: more than one source file\n" << usage;
            return 2;
        }
    }
    if (source.empty()) {
        err << usage;
        return 2;
    }

    options.Listing = !listing.empty();
    const Output result = Assemble(source, options);
    for (const auto& e : result.Errors) err << e.Text() << "\n";
    if (!result.OK()) {
        err << "torvik-asm: " << result.Errors.size() << (result.Errors.size() == 1 ? " error" : " errors")
            << ", nothing written\n";
        return 1;
    }

    // Everything is collected before the first write, so a path refused below leaves no output
    // written.
    std::vector<std::pair<std::string, std::string>> outputs;  // path, content
    // Written chooses between program byte and fill for each address, so a range may cover
    // addresses the program did not set. The counter is wider than 16 bits, which lets the loop
    // end after $FFFF.
    auto bytes = [&](int64_t from, int64_t to) {
        std::string s;
        for (int64_t a = from; a <= to; a++) {
            const auto ua = static_cast<size_t>(a);
            s.push_back(static_cast<char>(result.Written[ua] ? result.Image[ua] : fill));
        }
        return s;
    };
    if (!image.empty()) outputs.emplace_back(image, bytes(0, 0xFFFF));
    for (const auto& r : ranges) outputs.emplace_back(r.path, bytes(r.start, r.end));
    if (!listing.empty()) outputs.emplace_back(listing, result.Listing);
    if (!symbols.empty()) outputs.emplace_back(symbols, symbolFile(result));

    // Never write over a source, nor one output over another.
    for (size_t i = 0; i < outputs.size(); i++) {
        for (const auto& f : result.Files)
            if (sameFile(outputs[i].first, f)) {
                err << "torvik-asm: refusing to write over the source " << f << "\n";
                return 1;
            }
        for (size_t j = 0; j < i; j++)
            if (sameFile(outputs[i].first, outputs[j].first)) {
                err << "torvik-asm: " << outputs[i].first << " named for two outputs\n";
                return 1;
            }
    }
    bool ok = true;
    // writeFile stands left of && so that the remaining outputs are still attempted after one
    // fails.
    for (const auto& [path, content] : outputs) ok = writeFile(path, content, err) && ok;
    return ok ? 0 : 1;
}

}  // namespace asm6809
