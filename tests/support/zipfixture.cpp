/*
 * Writes small zip archives through libzip and damages them by editing their bytes on disk. A
 * damaging call reads the whole file into memory, scans backwards for the end record, follows it
 * to the central directory, overwrites a few bytes in place and writes the file back. The length
 * never changes, so the offsets recorded in the archive stay valid. The two folder classes undo
 * their work in their destructors.
 */
#include "support/zipfixture.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <zip.h>

#include <fstream>
#include <iterator>
#include <random>

namespace testsupport {

namespace fs = std::filesystem;

void WriteZip(const fs::path& path, const std::vector<ZipMember>& members) {
    int code = 0;
    zip_t* z = zip_open(path.string().c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    ASSERT_NE(z, nullptr) << "zip_open " << path << " failed with " << code;
    for (const auto& m : members) {
        // The final 0 leaves the bytes with the caller. libzip reads them only in zip_close, so
        // members must stay alive and unchanged until then.
        zip_source_t* src = zip_source_buffer(z, m.Data.data(), m.Data.size(), 0);
        ASSERT_NE(src, nullptr) << zip_strerror(z);
        zip_int64_t idx = zip_file_add(z, m.Name.c_str(), src, 0);
        // zip_file_add takes over the source only when it succeeds.
        if (idx < 0) zip_source_free(src);
        ASSERT_GE(idx, 0) << m.Name << ": " << zip_strerror(z);
        ASSERT_EQ(zip_set_file_compression(z, static_cast<zip_uint64_t>(idx),
                                           m.Deflate ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0),
                  0)
            << zip_strerror(z);
    }
    // A failed close leaves the archive open, so it has to be discarded to free it.
    if (zip_close(z) != 0) {
        ADD_FAILURE() << "zip_close " << path << ": " << zip_strerror(z);
        zip_discard(z);
    }
}

void WriteEmptyZip(const fs::path& path) {
    // The end record alone is 22 bytes; zero counts, sizes and offsets describe an empty
    // directory.
    std::vector<uint8_t> eocd(22, 0);
    eocd[0] = 'P', eocd[1] = 'K', eocd[2] = 5, eocd[3] = 6;
    WriteBytes(path, eocd);
}

std::vector<uint8_t> ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void WriteBytes(const fs::path& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    ASSERT_TRUE(out.good()) << "cannot write " << path;
}

namespace {

// Reads little-endian, highest byte first: 50 4B 05 06 gives 0x06054b50. Going past the end
// throws, through at().
uint32_t get(const std::vector<uint8_t>& b, std::size_t at, int width) {
    uint32_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = v << 8 | b.at(at + static_cast<std::size_t>(i));
    return v;
}

void put(std::vector<uint8_t>& b, std::size_t at, int width, uint32_t v) {
    for (int i = 0; i < width; ++i, v >>= 8) b.at(at + static_cast<std::size_t>(i)) = static_cast<uint8_t>(v);
}

// Where one member's records lie in an archive without comment or zip64.
struct memberPlace {
    std::size_t central = 0;  // its central directory entry
    std::size_t local = 0;    // its local header
    std::size_t data = 0;     // its stored data
};

std::size_t endRecord(const std::vector<uint8_t>& b) {
    // Starts at the last place a whole record fits. The test for 0 comes before the decrement,
    // which would wrap the unsigned position.
    for (std::size_t at = b.size() >= 22 ? b.size() - 22 : 0;; --at) {
        if (get(b, at, 4) == 0x06054b50) return at;
        if (at == 0) break;
    }
    ADD_FAILURE() << "no end of central directory record";
    return 0;
}

bool findMember(const std::vector<uint8_t>& b, const std::string& member, memberPlace& place) {
    std::size_t end = endRecord(b);
    // The end record holds the first entry's offset at 16 and the number of entries at 10.
    std::size_t at = get(b, end + 16, 4);
    for (uint32_t n = get(b, end + 10, 2); n > 0; --n) {
        std::size_t nameLen = get(b, at + 28, 2);
        std::string name(b.begin() + static_cast<std::ptrdiff_t>(at + 46),
                         b.begin() + static_cast<std::ptrdiff_t>(at + 46 + nameLen));
        if (name == member) {
            place.central = at;
            place.local = get(b, at + 42, 4);
            // The local header has its own name and extra lengths, which can differ from the
            // central ones. With a 5-byte name, no extra field and a header at 0, data starts at
            // 35.
            place.data = place.local + 30 + get(b, place.local + 26, 2) + get(b, place.local + 28, 2);
            return true;
        }
        // An entry is 46 fixed bytes, then name, extra field and comment.
        at += 46 + nameLen + get(b, at + 30, 2) + get(b, at + 32, 2);
    }
    ADD_FAILURE() << "no member " << member;
    return false;
}

// Patches a field at the given offsets of the member's local header and central entry.
void patchBoth(const fs::path& path, const std::string& member, std::size_t localAt, std::size_t centralAt,
               int width, uint32_t v) {
    auto b = ReadBytes(path);
    memberPlace place;
    if (!findMember(b, member, place)) return;
    put(b, place.local + localAt, width, v);
    put(b, place.central + centralAt, width, v);
    WriteBytes(path, b);
}

}  // namespace

void SetMemberMethod(const fs::path& path, const std::string& member, uint16_t method) {
    // Central offsets are 2 higher because that entry has one more two-byte version field at its
    // front.
    patchBoth(path, member, 8, 10, 2, method);
}

void SetMemberFlags(const fs::path& path, const std::string& member, uint16_t flags) {
    patchBoth(path, member, 6, 8, 2, flags);
}

void SetMemberSize(const fs::path& path, const std::string& member, uint32_t size) {
    // This is the uncompressed size; the compressed size stays as written.
    patchBoth(path, member, 22, 24, 4, size);
}

void FlipMemberByte(const fs::path& path, const std::string& member, std::size_t at) {
    auto b = ReadBytes(path);
    memberPlace place;
    if (!findMember(b, member, place)) return;
    b.at(place.data + at) ^= 0xFF;
    WriteBytes(path, b);
}

void BreakCentralDirectory(const fs::path& path) {
    auto b = ReadBytes(path);
    std::size_t end = endRecord(b);
    put(b, get(b, end + 16, 4), 4, 0x2a2a2a2a);
    WriteBytes(path, b);
}

#ifdef _WIN32

// No mkdtemp: random names until one is a folder this call created.
TempDir::TempDir() {
    std::random_device random;
    const fs::path base = fs::canonical(fs::temp_directory_path());
    for (int attempt = 0; attempt < 100; attempt++) {
        const fs::path p = base / ("torvik-test-" + std::to_string(random()));
        std::error_code ec;
        // False for a folder that already exists, so one made by somebody else is never adopted
        // and later deleted.
        if (fs::create_directory(p, ec)) {
            path_ = p;
            return;
        }
    }
    ADD_FAILURE() << "no temporary folder could be made in " << base;
}

#else

TempDir::TempDir() {
    std::string pattern = (fs::canonical(fs::temp_directory_path()) / "torvik-test-XXXXXX").string();
    // mkdtemp replaces the X's in place, so pattern then holds the real name.
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
    path_ = pattern;
}

#endif

TempDir::~TempDir() {
    // With an error code, a failed removal is ignored instead of throwing out of the destructor.
    std::error_code ec;
    fs::remove_all(path_, ec);
}

// The old folder is saved before the change; if dir cannot be entered this throws and nothing
// needs restoring.
ScopedCwd::ScopedCwd(const fs::path& dir) : saved_(fs::current_path()) { fs::current_path(dir); }

ScopedCwd::~ScopedCwd() {
    std::error_code ec;
    fs::current_path(saved_, ec);
}

}  // namespace testsupport
