#include "source.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "opcodes.h"
#include "syntax.h"

namespace asm6809 {

namespace {

// Far beyond any sensible nesting.
constexpr int maxIncludeDepth = 16;

std::optional<std::string> readFile(const std::string& path) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

class loader {
public:
    loader(Source& src, const Options& options) : src_(src), options_(options) {}

    void Add(const std::string& name, const std::string& text, int depth) {
        const int file = static_cast<int>(src_.Files.size());
        src_.Files.push_back(name);
        stack_.push_back(std::filesystem::path(name).lexically_normal().string());
        size_t start = 0;
        int number = 0;
        while (start <= text.size()) {
            size_t end = text.find('\n', start);
            if (end == std::string::npos) end = text.size();
            if (end == text.size() && start == end && number > 0) break;  // no line after a final newline
            number++;
            if (src_.Lines.size() >= options_.MaxLines) {
                if (!tooLong_)
                    src_.Errors.push_back({src_.Lines.size() - 1, {name, number, "source too long"}});
                tooLong_ = true;
                break;
            }
            std::string line = text.substr(start, end - start);
            if (!line.empty() && line.back() == '\r') line.pop_back();
            src_.Lines.push_back({file, number, line});
            include(name, line, file, number, src_.Lines.size() - 1, depth);
            start = end + 1;
        }
        stack_.pop_back();
    }

private:
    Source& src_;
    const Options& options_;
    std::vector<std::string> stack_;  // the files being read, outermost first
    bool tooLong_ = false;

    std::optional<std::string> read(const std::string& path) {
        return options_.Read ? options_.Read(path) : readFile(path);
    }

    void include(const std::string& from, const std::string& line, int file, int number, size_t index,
                 int depth) {
        // Only a line that names the include directive; its other errors are
        // the passes' to report.
        auto st = ParseLine(line, IsKeyword);
        if (!st || st->Op != "include") return;
        const std::string name = IncludeName(st->Operand);
        auto fail = [&](const std::string& msg) {
            src_.Errors.push_back({index, {src_.Files[static_cast<size_t>(file)], number, msg}});
        };
        if (name.empty()) return fail("include needs a file name");
        if (depth >= maxIncludeDepth) return fail("include nested too deeply: " + name);

        std::vector<std::string> candidates;
        const std::filesystem::path p(name);
        if (p.is_absolute()) {
            candidates.push_back(name);
        } else {
            const auto dir = std::filesystem::path(from).parent_path();
            candidates.push_back((dir / p).lexically_normal().string());
            for (const auto& d : options_.IncludeDirs)
                candidates.push_back((std::filesystem::path(d) / p).lexically_normal().string());
        }
        for (const auto& c : candidates) {
            if (auto text = read(c)) {
                if (std::find(stack_.begin(), stack_.end(), c) != stack_.end())
                    return fail("include cycle: " + name + " includes itself");
                Add(c, *text, depth + 1);
                return;
            }
        }
        fail("cannot open include file '" + name + "'");
    }
};

}  // namespace

std::string IncludeName(const std::string& operand) {
    std::string s = Trim(operand);
    if (s.size() >= 2 && s.front() == '"' && s.back() == '"') s = s.substr(1, s.size() - 2);
    return s;
}

Source LoadSource(const std::string& name, const std::string* text, const Options& options) {
    Source src;
    loader l(src, options);
    if (text) {
        l.Add(name, *text, 0);
        return src;
    }
    auto main = options.Read ? options.Read(name) : readFile(name);
    if (!main) {
        src.Files.push_back(name);
        src.Errors.push_back({0, {name, 0, "cannot open source file"}});
        return src;
    }
    l.Add(name, *main, 0);
    return src;
}

}  // namespace asm6809
