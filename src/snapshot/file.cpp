/*
 * Reads and writes whole snapshot files as bytes, without looking at their content. A read checks
 * the file's kind and size before opening it and applies the size bound again to what arrives;
 * each failure becomes a Reason. A write creates the folder first and then hands over to
 * files::ReplaceFile, with failures told as text.
 */
#include "snapshot/file.h"

#include <array>
#include <cstddef>
#include <cstdio>
#include <memory>
#include <string_view>
#include <system_error>

#include "snapshot/format.h"
#include "files/path.h"
#include "files/replace.h"

namespace snapshot {

namespace {

// unique_ptr calls this only for a non-null pointer, so a failed open never reaches fclose.
struct closer {
    void operator()(std::FILE* f) const { std::fclose(f); }
};

}  // namespace

std::expected<std::vector<uint8_t>, Reason> ReadFile(const std::filesystem::path& path) {
    std::error_code ec;
    const std::filesystem::file_status st = std::filesystem::status(path, ec);
    // Tested before ec, which may be set for a missing file too and would turn Missing into
    // Unreadable.
    if (st.type() == std::filesystem::file_type::not_found) return std::unexpected(Reason::Missing);
    if (ec) return std::unexpected(Reason::Unreadable);
    if (std::filesystem::is_directory(st)) return std::unexpected(Reason::Folder);
    if (!std::filesystem::is_regular_file(st)) return std::unexpected(Reason::Unreadable);

    const uintmax_t size = std::filesystem::file_size(path, ec);
    // A failed size query is let through, since the loop below keeps the bound anyway.
    if (!ec && size > MaxBytes) return std::unexpected(Reason::TooLarge);

    std::unique_ptr<std::FILE, closer> f(files::OpenFile(path, "rb"));
    if (!f) return std::unexpected(Reason::Unreadable);
    // Reading stops one chunk past the bound, so a file that grew since its
    // size was looked at is still refused without reading all of it.
    std::vector<uint8_t> bytes;
    std::array<uint8_t, 16384> chunk;
    while (bytes.size() <= MaxBytes) {
        const size_t n = std::fread(chunk.data(), 1, chunk.size(), f.get());
        if (n == 0) break;
        bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + static_cast<ptrdiff_t>(n));
    }
    // fread returns 0 at the end and on an error alike; only ferror tells a complete file from a
    // broken read.
    if (std::ferror(f.get())) return std::unexpected(Reason::Unreadable);
    if (bytes.size() > MaxBytes) return std::unexpected(Reason::TooLarge);
    return bytes;
}

std::expected<void, std::string> WriteFile(const std::filesystem::path& path,
                                           std::span<const uint8_t> bytes) {
    const std::filesystem::path folder = path.parent_path();
    std::error_code ec;
    // A bare file name has an empty parent, and there is no folder to create.
    if (!folder.empty()) std::filesystem::create_directories(folder, ec);
    if (ec) return std::unexpected(folder.string() + ": create folder: " + ec.message());
    return files::ReplaceFile(path,
                              std::string_view(reinterpret_cast<const char*>(bytes.data()), bytes.size()));
}

}  // namespace snapshot
