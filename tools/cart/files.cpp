/*
 * Reads a file whole into a string, and writes one by filling a temporary file first and then
 * renaming it.
 */
#include "files.h"

#include <filesystem>
#include <fstream>
#include <iterator>

namespace carttools {

std::optional<std::string> ReadText(const std::string& path) {
    std::error_code ec;
    // Directories and missing paths end here without an exception; an empty file still gives an
    // empty string.
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad()) return std::nullopt;
    return text;
}

bool WriteFile(const std::string& path, const void* data, size_t size) {
    const std::string tmp = path + ".tmp";
    std::error_code ec;
    {
        std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
        out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
        // Closing flushes the buffer, so a full disk may show only now; the test has to come after
        // it.
        out.close();
        if (!out) {
            std::filesystem::remove(tmp, ec);
            return false;
        }
    }
    std::filesystem::rename(tmp, path, ec);
    if (ec) std::filesystem::remove(tmp, ec);
    return !ec;
}

}  // namespace carttools
