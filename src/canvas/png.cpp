/*
 * Encodes a canvas as a PNG and hashes one for comparison. WritePNG builds the whole file in
 * memory before opening the target: rows with their filter bytes are deflated by zlib, then
 * header, data and end mark are wrapped by chunk, which uses put32 for its numbers.
 */
#include "canvas/png.h"

#include <zlib.h>

#include <array>
#include <fstream>
#include <vector>

#include "files/path.h"

namespace canvas {
namespace {

// Most significant byte first, as PNG requires: 258 becomes 0, 0, 1, 2.
void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<uint8_t>(v >> shift));
}

void chunk(std::vector<uint8_t>& out, const char* type, const std::vector<uint8_t>& data) {
    put32(out, static_cast<uint32_t>(data.size()));
    // Taken after the length is written, because the checksum covers the type and data but not the
    // length.
    size_t start = out.size();
    out.insert(out.end(), type, type + 4);
    out.insert(out.end(), data.begin(), data.end());
    uLong crc = crc32(0L, out.data() + start, static_cast<uInt>(out.size() - start));
    put32(out, static_cast<uint32_t>(crc));
}

}  // namespace

bool WritePNG(const Canvas& c, const std::string& path) {
    if (c.W <= 0 || c.H <= 0) return false;
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(c.H) * (static_cast<size_t>(c.Stride()) + 1));
    for (int y = 0; y < c.H; y++) {
        raw.push_back(0);  // filter: none
        raw.insert(raw.end(), c.At(0, y), c.At(0, y) + c.Stride());
    }
    // Goes into compress2 as the buffer's capacity and comes back as the length used, hence the
    // resize afterwards.
    uLongf packedSize = compressBound(static_cast<uLong>(raw.size()));
    std::vector<uint8_t> packed(packedSize);
    if (compress2(packed.data(), &packedSize, raw.data(), static_cast<uLong>(raw.size()), 6) != Z_OK) return false;
    packed.resize(packedSize);

    std::vector<uint8_t> out = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> header;
    put32(header, static_cast<uint32_t>(c.W));
    put32(header, static_cast<uint32_t>(c.H));
    header.insert(header.end(), {8, 6, 0, 0, 0});  // 8 bits, RGBA, deflate, no filter, no interlace
    chunk(out, "IHDR", header);
    chunk(out, "IDAT", packed);
    chunk(out, "IEND", {});

    std::ofstream f(files::Utf8Path(path), std::ios::binary | std::ios::trunc);
    f.write(reinterpret_cast<const char*>(out.data()), static_cast<std::streamsize>(out.size()));
    return static_cast<bool>(f);
}

uint64_t Hash(const Canvas& c) {
    uint64_t h = 1469598103934665603ULL;
    auto mix = [&h](uint8_t b) {
        h ^= b;
        h *= 1099511628211ULL;
    };
    // The size goes in first, so 2 x 3 and 3 x 2 canvases with equal bytes still feed the hash
    // differently.
    for (int v : {c.W, c.H})
        for (int shift = 0; shift < 32; shift += 8) mix(static_cast<uint8_t>(static_cast<uint32_t>(v) >> shift));
    for (uint8_t b : c.Pix) mix(b);
    return h;
}

}  // namespace canvas
