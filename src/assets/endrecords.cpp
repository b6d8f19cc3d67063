// The size of an archive's directory, told from its end records before the
// zip library reads it. The library looks for the end record in the file's
// last 64 KiB and reads the directory of every candidate it finds there, so a
// small file can make it read one large directory thousands of times, or
// allocate for hundreds of thousands of entries. Counting every candidate the
// same way bounds all of that.
#include <algorithm>
#include <cstdint>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

#include "files/path.h"

#include "assets/archive.h"

namespace assets {

namespace {

constexpr std::size_t endRecordSize = 22;
constexpr std::size_t locatorSize = 20;      // the zip64 locator, just before an end record
constexpr std::size_t zip64RecordSize = 56;  // the zip64 end record's fixed part
// The library's window: the largest archive comment, an end record and a locator.
constexpr std::size_t tailSize = 65535 + endRecordSize + locatorSize;

uint64_t get(const uint8_t* p, int width) {
    uint64_t v = 0;
    for (int i = width - 1; i >= 0; --i) v = v << 8 | p[i];
    return v;
}

bool isSignature(const uint8_t* p, uint32_t signature) { return get(p, 4) == signature; }

// What one candidate end record promises.
struct directory {
    uint64_t entries = 0;
    uint64_t size = 0;
};

class endRecords {
public:
    explicit endRecords(const std::string& path) : in_(files::Utf8Path(path), std::ios::binary) {
        in_.seekg(0, std::ios::end);
        const std::streamoff end = in_.tellg();
        fileSize_ = end > 0 ? static_cast<uint64_t>(end) : 0;
        tailStart_ = fileSize_ > tailSize ? fileSize_ - tailSize : 0;
        tail_ = bytesAt(tailStart_, static_cast<std::size_t>(fileSize_ - tailStart_));
    }

    // Every end record candidate's directory that the library would go on to
    // read: counts that agree and a directory that lies before the record.
    std::vector<directory> Candidates() {
        std::vector<directory> found;
        for (std::size_t at = 0; at + endRecordSize <= tail_.size(); ++at) {
            const uint8_t* p = tail_.data() + at;
            if (!isSignature(p, 0x06054b50)) continue;
            const uint64_t position = tailStart_ + at;
            std::optional<directory> d;
            if (at >= locatorSize && isSignature(p - locatorSize, 0x07064b50))
                d = zip64(get(p - locatorSize + 8, 8), position);
            else
                d = plain(p, position);
            if (d) found.push_back(*d);
        }
        return found;
    }

private:
    std::optional<directory> plain(const uint8_t* p, uint64_t position) const {
        if (get(p + 8, 2) != get(p + 10, 2)) return std::nullopt;
        const uint64_t size = get(p + 12, 4), offset = get(p + 16, 4);
        if (offset + size > position) return std::nullopt;
        return directory{get(p + 10, 2), size};
    }

    std::optional<directory> zip64(uint64_t recordAt, uint64_t position) {
        if (recordAt > fileSize_ || fileSize_ - recordAt < zip64RecordSize) return std::nullopt;
        const std::vector<uint8_t> r = bytesAt(recordAt, zip64RecordSize);
        if (r.size() != zip64RecordSize || !isSignature(r.data(), 0x06064b50)) return std::nullopt;
        const uint64_t entries = get(r.data() + 32, 8), size = get(r.data() + 40, 8);
        const uint64_t offset = get(r.data() + 48, 8);
        if (get(r.data() + 24, 8) != entries) return std::nullopt;
        if (offset > position || size > position - offset) return std::nullopt;
        return directory{entries, size};
    }

    std::vector<uint8_t> bytesAt(uint64_t at, std::size_t n) {
        std::vector<uint8_t> b(n);
        in_.clear();
        in_.seekg(static_cast<std::streamoff>(at));
        in_.read(reinterpret_cast<char*>(b.data()), static_cast<std::streamsize>(n));
        b.resize(in_ ? n : static_cast<std::size_t>(std::max<std::streamsize>(in_.gcount(), 0)));
        return b;
    }

    std::ifstream in_;
    uint64_t fileSize_ = 0;
    uint64_t tailStart_ = 0;
    std::vector<uint8_t> tail_;
};

// a + b, saturated at cap + 1, whatever a hostile record states.
uint64_t addCapped(uint64_t a, uint64_t b, uint64_t cap) {
    return std::min(a + std::min(b, cap + 1), cap + 1);
}

}  // namespace

std::optional<std::string> directoryTooLarge(const std::string& path) {
    endRecords records(path);
    uint64_t entries = 0, size = 0;
    for (const directory& d : records.Candidates()) {
        entries = addCapped(entries, d.entries, MaxEntries);
        size = addCapped(size, d.size, MaxDirectorySize);
    }
    if (entries > MaxEntries) return tooManyMembers();
    if (size > MaxDirectorySize) return directoryTooBig();
    return std::nullopt;
}

}  // namespace assets
