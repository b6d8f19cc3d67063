#pragma once
// Zip archives written byte by byte, for shapes no zip writer makes: many
// directory entries sharing one member's data, end records in zip64 form,
// copies of the end record hidden in the archive comment. Header-only and
// free of the test framework, so the benchmarks can build them too.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "support/zipfixture.h"

namespace testsupport {

// A directory entry: a name, and the index of the member whose data it names.
struct CraftedEntry {
    std::string Name;
    std::size_t Member = 0;
};

struct CraftedZip {
    std::vector<ZipMember> Members;       // local headers and data, in file order
    std::vector<CraftedEntry> Directory;  // empty: one entry per member, under its own name
    bool Zip64 = false;                   // the end of the directory also in zip64 form
    std::size_t EndCopies = 0;            // copies of the end record in the archive comment

    std::vector<uint8_t> Bytes() const;
};

// Entries named "d<i>/<name>" for i below count, all pointing at member 0.
inline std::vector<CraftedEntry> SharedEntries(const std::string& name, std::size_t count) {
    std::vector<CraftedEntry> entries;
    entries.reserve(count);
    for (std::size_t i = 0; i < count; ++i) entries.push_back({"d" + std::to_string(i) + "/" + name, 0});
    return entries;
}

namespace crafted {

inline void put(std::vector<uint8_t>& out, uint64_t v, int width) {
    for (int i = 0; i < width; ++i, v >>= 8) out.push_back(static_cast<uint8_t>(v));
}

inline void putName(std::vector<uint8_t>& out, const std::string& name) {
    out.insert(out.end(), name.begin(), name.end());
}

// Raw deflate, as a zip member holds it.
inline std::vector<uint8_t> deflateRaw(const std::vector<uint8_t>& data) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    std::vector<uint8_t> out(deflateBound(&z, static_cast<uLong>(data.size())));
    z.next_in = const_cast<Bytef*>(data.data());
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    out.resize(z.total_out);
    deflateEnd(&z);
    return out;
}

struct stored {
    uint32_t crc = 0;
    uint64_t compressed = 0;
    uint64_t size = 0;
    uint16_t method = 0;
    uint64_t offset = 0;
};

}  // namespace crafted

inline std::vector<uint8_t> CraftedZip::Bytes() const {
    using crafted::put;
    std::vector<uint8_t> out;
    std::vector<crafted::stored> placed;
    for (const ZipMember& m : Members) {
        const std::vector<uint8_t> data = m.Deflate ? crafted::deflateRaw(m.Data) : m.Data;
        crafted::stored s;
        s.crc = static_cast<uint32_t>(crc32(0, m.Data.data(), static_cast<uInt>(m.Data.size())));
        s.compressed = data.size();
        s.size = m.Data.size();
        s.method = m.Deflate ? 8 : 0;
        s.offset = out.size();
        placed.push_back(s);
        put(out, 0x04034b50, 4);
        put(out, 20, 2);  // version needed
        put(out, 0, 2);   // flags
        put(out, s.method, 2);
        put(out, 0, 4);  // time and date
        put(out, s.crc, 4);
        put(out, s.compressed, 4);
        put(out, s.size, 4);
        put(out, m.Name.size(), 2);
        put(out, 0, 2);  // extra field length
        crafted::putName(out, m.Name);
        out.insert(out.end(), data.begin(), data.end());
    }

    std::vector<CraftedEntry> entries = Directory;
    if (entries.empty())
        for (std::size_t i = 0; i < Members.size(); ++i) entries.push_back({Members[i].Name, i});

    const uint64_t dirOffset = out.size();
    for (const CraftedEntry& e : entries) {
        const crafted::stored& s = placed.at(e.Member);
        put(out, 0x02014b50, 4);
        put(out, 20, 2);  // version made by
        put(out, 20, 2);  // version needed
        put(out, 0, 2);   // flags
        put(out, s.method, 2);
        put(out, 0, 4);  // time and date
        put(out, s.crc, 4);
        put(out, s.compressed, 4);
        put(out, s.size, 4);
        put(out, e.Name.size(), 2);
        put(out, 0, 2);  // extra field length
        put(out, 0, 2);  // comment length
        put(out, 0, 2);  // disk
        put(out, 0, 2);  // internal attributes
        put(out, 0, 4);  // external attributes
        put(out, s.offset, 4);
        crafted::putName(out, e.Name);
    }
    const uint64_t dirSize = out.size() - dirOffset;
    const uint64_t count = entries.size();

    if (Zip64) {
        const uint64_t recordAt = out.size();
        put(out, 0x06064b50, 4);
        put(out, 44, 8);  // size of the rest of the record
        put(out, 45, 2);  // version made by
        put(out, 45, 2);  // version needed
        put(out, 0, 4);   // this disk
        put(out, 0, 4);   // disk of the directory
        put(out, count, 8);
        put(out, count, 8);
        put(out, dirSize, 8);
        put(out, dirOffset, 8);
        put(out, 0x07064b50, 4);  // its locator
        put(out, 0, 4);
        put(out, recordAt, 8);
        put(out, 1, 4);  // disks
    }

    std::vector<uint8_t> end;
    put(end, 0x06054b50, 4);
    put(end, 0, 2);  // this disk
    put(end, 0, 2);  // disk of the directory
    put(end, Zip64 ? 0xFFFF : count, 2);
    put(end, Zip64 ? 0xFFFF : count, 2);
    put(end, Zip64 ? 0xFFFFFFFF : dirSize, 4);
    put(end, Zip64 ? 0xFFFFFFFF : dirOffset, 4);
    const std::size_t endSize = end.size() + 2;
    out.insert(out.end(), end.begin(), end.end());
    put(out, EndCopies * endSize, 2);  // comment length
    for (std::size_t i = 0; i < EndCopies; ++i) {
        out.insert(out.end(), end.begin(), end.end());
        put(out, 0, 2);
    }
    return out;
}

}  // namespace testsupport
