#include "source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>

#include "files/path.h"
#include "opcodes.h"
#include "syntax.h"

namespace asm6809 {

namespace {

// A name as messages and the file list show it: lexically cleaned, with '/'
// between folders on every system (Windows takes it too), in UTF-8.
std::string normalName(const std::filesystem::path& p) { return p.lexically_normal().generic_string(); }

// Far beyond any sensible nesting.
constexpr int maxIncludeDepth = 16;

std::optional<std::string> readFile(const std::string& path) {
    const std::filesystem::path file = files::Utf8Path(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::nullopt;
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    // In blocks rather than a character at a time; the size is not trusted,
    // as the file may change while it is read.
    std::string text;
    char block[1 << 16];
    while (in.read(block, sizeof block) || in.gcount() > 0)
        text.append(block, static_cast<size_t>(in.gcount()));
    if (in.bad()) return std::nullopt;
    return text;
}

// Whether the line has the word "include" in any letter case: only such a
// line can be an include, and most lines are not worth parsing here.
bool mentionsInclude(std::string_view line) {
    constexpr std::string_view word = "include";
    for (size_t i = 0; i + word.size() <= line.size(); i++) {
        size_t k = 0;
        while (k < word.size() && (line[i + k] | 0x20) == word[k]) k++;
        if (k == word.size()) return true;
    }
    return false;
}

class loader {
public:
    loader(Source& src, const Options& options) : src_(src), options_(options) {}

    // The file's index, read on first use (its text given, or read from
    // path); nothing when it cannot be read. Known by key from then on.
    std::optional<int> Open(const std::string& key, const std::string& path, const std::string* given) {
        auto [it, added] = known_.try_emplace(key);
        if (!added) return it->second;
        if (given) {
            src_.Texts.push_back(*given);
        } else {
            auto text = options_.Read ? options_.Read(path) : readFile(path);
            if (!text) return std::nullopt;
            src_.Read.push_back(std::make_unique<const std::string>(std::move(*text)));
            src_.Texts.push_back(*src_.Read.back());
        }
        it->second = static_cast<int>(src_.Files.size());
        src_.Files.push_back(path);
        return it->second;
    }

    void Add(int file, int depth) {
        const std::string_view text = src_.Texts[static_cast<size_t>(file)];
        // A copy: includes add to Files, which may move its strings.
        const std::string name = src_.Files[static_cast<size_t>(file)];
        stack_.push_back(file);
        size_t start = 0;
        int number = 0;
        while (start < text.size() || number == 0) {
            size_t end = text.find('\n', start);
            if (end == std::string_view::npos) end = text.size();
            number++;
            std::string_view line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
            bytes_ += line.size() + 1;
            if (src_.Lines.size() >= options_.MaxLines || bytes_ > options_.MaxBytes) {
                tooLong(name, number);
                break;
            }
            src_.Lines.push_back({file, number, line});
            if (mentionsInclude(line)) include(name, line, file, number, src_.Lines.size() - 1, depth);
            if (src_.TooLong) break;
            start = end + 1;
        }
        stack_.pop_back();
    }

private:
    Source& src_;
    const Options& options_;
    std::map<std::string, std::optional<int>> known_;  // every path tried, by its normalised form
    std::vector<int> stack_;                           // the files being read, outermost first
    size_t bytes_ = 0;                                 // of every line so far, with its line break

    void tooLong(const std::string& name, int number) {
        const std::string bound = src_.Lines.size() >= options_.MaxLines
                                      ? std::to_string(options_.MaxLines) + " lines"
                                      : std::to_string(options_.MaxBytes) + " bytes";
        src_.Errors.push_back(
            {src_.Lines.size(), {name, number, "source too long: over " + bound + " with its includes"}});
        src_.TooLong = true;
    }

    void include(const std::string& from, std::string_view line, int file, int number, size_t index,
                 int depth) {
        // Only a line that names the include directive; its other errors are
        // the passes' to report.
        auto st = ParseLine(line, IsKeyword);
        if (!st || !IsWord(st->Op, "include")) return;
        const std::string name = IncludeName(st->Operand);
        auto fail = [&](const std::string& msg) {
            src_.Errors.push_back({index, {src_.Files[static_cast<size_t>(file)], number, msg}});
        };
        if (name.empty()) return fail("include needs a file name");
        if (depth >= maxIncludeDepth) return fail("include nested too deeply: " + name);

        std::vector<std::string> candidates;
        const std::filesystem::path p = files::Utf8Path(name);
        if (p.is_absolute()) {
            candidates.push_back(name);
        } else {
            const auto dir = files::Utf8Path(from).parent_path();
            candidates.push_back(normalName(dir / p));
            for (const auto& d : options_.IncludeDirs)
                candidates.push_back(normalName(files::Utf8Path(d) / p));
        }
        for (const auto& c : candidates) {
            if (auto opened = Open(c, c, nullptr)) {
                if (std::find(stack_.begin(), stack_.end(), *opened) != stack_.end())
                    return fail("include cycle: " + name + " includes itself");
                Add(*opened, depth + 1);
                return;
            }
        }
        fail("cannot open include file '" + name + "'");
    }
};

}  // namespace

std::string IncludeName(std::string_view operand) {
    std::string s = Trim(operand);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

Source LoadSource(const std::string& name, const std::string* text, const Options& options) {
    Source src;
    loader l(src, options);
    const auto main = l.Open(normalName(files::Utf8Path(name)), name, text);
    if (!main) {
        src.Files.push_back(name);
        src.Errors.push_back({0, {name, 0, "cannot open source file"}});
        return src;
    }
    // Room for the main file's lines at once; includes add to it as they come.
    const std::string_view first = src.Texts[static_cast<size_t>(*main)];
    const auto lines = static_cast<size_t>(std::count(first.begin(), first.end(), '\n')) + 1;
    src.Lines.reserve(std::min(lines, options.MaxLines));
    l.Add(*main, 0);
    return src;
}

}  // namespace asm6809
