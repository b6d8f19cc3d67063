/*
 * Cuts named pieces out of the regions and writes them as a zip archive, or writes the whole
 * regions as C++ arrays. CutChip turns one argument into a chip that owns a copy of its bytes;
 * WriteZip takes a list of such chips, while ImagesSource works from the regions and needs no
 * chips. The two functions that can fail return their message as text for the caller to print.
 */
#include "pack.h"

#include <zip.h>

#include <charconv>
#include <cstdio>
#include <ctime>
#include <filesystem>

namespace carttools {

namespace {

// Decimal, or hex after 0x.
bool number(const std::string& s, long& v) {
    // from_chars does not take a 0x prefix, so it is stepped over here.
    const bool hex = s.starts_with("0x") || s.starts_with("0X");
    const char* first = s.data() + (hex ? 2 : 0);
    const char* last = s.data() + s.size();
    const auto r = std::from_chars(first, last, v, hex ? 16 : 10);
    // Requiring r.ptr == last refuses trailing characters as in "12k", and first != last refuses a
    // bare "0x". from_chars accepts a minus sign, hence the test of v.
    return first != last && r.ec == std::errc() && r.ptr == last && v >= 0;
}

}  // namespace

std::expected<Chip, std::string> CutChip(const std::string& arg, const std::vector<Region>& regions) {
    const size_t eq = arg.find('=');
    // The search starts at '=', so a colon within the chip's name does no harm.
    const size_t c1 = arg.find(':', eq == std::string::npos ? 0 : eq);
    const size_t c2 = c1 == std::string::npos ? c1 : arg.find(':', c1 + 1);
    if (eq == std::string::npos || c2 == std::string::npos) return std::unexpected("bad chip '" + arg + "'");
    const std::string name = arg.substr(0, eq), region = arg.substr(eq + 1, c1 - eq - 1);
    long offset = 0, size = 0;
    if (name.empty() || !number(arg.substr(c1 + 1, c2 - c1 - 1), offset) || !number(arg.substr(c2 + 1), size))
        return std::unexpected("bad chip '" + arg + "'");
    for (const auto& r : regions) {
        if (r.Name != region) continue;
        // With main at base 0x6000, "a=main:0x8000:0x2000" starts 0x2000 bytes into the image and
        // ends before 0x4000. An offset below the base gives a negative start and is refused.
        const long from = offset - r.Base;
        if (from < 0 || size <= 0 || from + size > static_cast<long>(r.Bytes.size()))
            return std::unexpected("chip " + name + " lies outside " + region);
        return Chip{name, std::vector<uint8_t>(r.Bytes.begin() + from, r.Bytes.begin() + from + size)};
    }
    return std::unexpected("chip " + name + ": no region " + region);
}

std::expected<void, std::string> WriteZip(const std::string& path, const std::vector<Chip>& chips) {
    const std::string tmp = path + ".tmp";
    int code = 0;
    zip_t* z = zip_open(tmp.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!z) return std::unexpected("cannot create " + path);
    // 2000-01-01, any fixed moment will do.
    constexpr time_t stamp = 946684800;
    for (const auto& c : chips) {
        // The last argument 0 leaves the bytes with the caller. libzip reads them in zip_close, so
        // chips must stay unchanged until then.
        zip_source_t* src = zip_source_buffer(z, c.Bytes.data(), c.Bytes.size(), 0);
        const zip_int64_t idx = src ? zip_file_add(z, c.Name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (idx < 0) {
            // The archive takes over the source only when the add succeeds; after a failure it is
            // still ours to free.
            if (src) zip_source_free(src);
            // The message belongs to the archive, so it is copied before zip_discard frees it.
            const std::string err = zip_strerror(z);
            zip_discard(z);
            return std::unexpected(path + ": " + err);
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(idx), ZIP_CM_DEFLATE, 9);
        zip_file_set_mtime(z, static_cast<zip_uint64_t>(idx), stamp, 0);
    }
    // The data is compressed and written here, so most disk errors show up at this point. A failed
    // close leaves the archive open, and it has to be discarded.
    if (zip_close(z) != 0) {
        const std::string err = zip_strerror(z);
        zip_discard(z);
        return std::unexpected(path + ": " + err);
    }
    std::error_code ec;
    std::filesystem::rename(tmp, path, ec);
    if (ec) return std::unexpected(path + ": " + ec.message());
    return {};
}

std::string ImagesSource(const std::vector<Region>& regions) {
    // The include has to stay: a const array at namespace scope is private to its source file
    // unless an extern declaration comes first.
    std::string s =
        "// Made by torvik-pack from the cartridge's sources in cart/; not to be edited.\n"
        "#include \"cartridge/images.h\"\n\n"
        "namespace cartridge::images {\n";
    for (const auto& r : regions) {
        const std::string name = r.Name == "main"      ? "Program"
                                 : r.Name == "tiles"   ? "Tiles"
                                 : r.Name == "sprites" ? "Sprites"
                                                       : "PROM";
        // The array's size is that of the region, so an image of another length than the header
        // declares fails to compile.
        s += "\nconst std::array<uint8_t, " + std::to_string(r.Bytes.size()) + "> " + name + " = {";
        for (size_t i = 0; i < r.Bytes.size(); i++) {
            if (i % 24 == 0) s += "\n    ";
            s += std::to_string(r.Bytes[i]) + ",";
        }
        s += "\n};\n";
    }
    s += "\n}  // namespace cartridge::images\n";
    return s;
}

}  // namespace carttools
