// The loader's error texts and the base-name rule they use.
#include <filesystem>
#include <string>

#include "assets/archive.h"
#include "assets/loader.h"

namespace assets {

std::string MissingError::Error() const {
    std::string s = "missing ROM files: ";
    for (std::size_t i = 0; i < Missing.size(); ++i) s += (i ? " " : "") + Missing[i];
    return s;
}

std::string OpenError::Error() const { return Archive + ": " + Cause; }

std::string Text(const LoadError& err) {
    // Each alternative of LoadError needs an Error() method, or this does not compile.
    return std::visit([](const auto& e) { return e.Error(); }, err);
}

namespace {

// The shift rounds down, so a limit of one and a half MiB would read "1 MiB".
std::string mib(std::size_t bytes) { return std::to_string(bytes >> 20) + " MiB"; }

// A backslash separates only where it is the platform's own separator, as on Windows; elsewhere it
// is an ordinary character in a file name.
bool isSeparator(char c) {
    return c == '/' || (std::filesystem::path::preferred_separator == '\\' && c == '\\');
}

}  // namespace

std::string tooManyMembers() { return "Too many members (over " + std::to_string(MaxEntries) + ")"; }

std::string directoryTooBig() { return "Member directory too large (over " + mib(MaxDirectorySize) + ")"; }

std::string tooMuchToInflate() { return "Too much to decompress (over " + mib(MaxArchiveWork) + ")"; }

// Trailing separators are dropped first: "sets/a.zip/" gives "a.zip", "///" gives "/" and an empty
// path gives ".".
std::string BaseName(const std::string& path) {
    if (path.empty()) return ".";
    auto end = path.size();
    while (end > 0 && isSeparator(path[end - 1])) --end;
    if (end == 0) return "/";
    auto begin = end;
    while (begin > 0 && !isSeparator(path[begin - 1])) --begin;
    return path.substr(begin, end - begin);
}

}  // namespace assets
