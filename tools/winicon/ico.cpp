/*
 * Builds an icon file in memory: a 6-byte header, one 16-byte directory entry per picture, then
 * the image blocks in the same order. Blocks are encoded first because each entry records its
 * block's length and offset. Numbers go out low byte first, whatever the host's byte order.
 */
#include "winicon/ico.h"

namespace winicon {

namespace {

void put16(std::vector<uint8_t>& out, unsigned v) {
    out.push_back(static_cast<uint8_t>(v));
    out.push_back(static_cast<uint8_t>(v >> 8));
}

void put32(std::vector<uint8_t>& out, uint32_t v) {
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

// BITMAPINFOHEADER, the pixels bottom-up as BGRA, then the 1-bit mask
// (set where fully transparent), its rows padded to 4 bytes.
std::vector<uint8_t> bitmap(const canvas::Canvas& pic) {
    std::vector<uint8_t> out;
    // One bit per pixel, rounded up to whole 32-bit words: width 16 takes 4 bytes, 48 takes 8.
    const int maskStride = ((pic.W + 31) / 32) * 4;
    put32(out, 40);
    put32(out, static_cast<uint32_t>(pic.W));
    put32(out, static_cast<uint32_t>(pic.H * 2));  // pixels and mask together
    put16(out, 1);
    put16(out, 32);
    put32(out, 0);
    put32(out, static_cast<uint32_t>(pic.W * pic.H * 4 + maskStride * pic.H));
    // Resolution and palette counts stay zero; these 16 bytes complete the 40-byte header.
    for (int i = 0; i < 4; i++) put32(out, 0);
    for (int y = pic.H - 1; y >= 0; y--)
        for (int x = 0; x < pic.W; x++) {
            const canvas::RGBA c = pic.Get(x, y);
            out.insert(out.end(), {c.B, c.G, c.R, c.A});
        }
    for (int y = pic.H - 1; y >= 0; y--) {
        // Starts zeroed, so padding bits stay clear. The leftmost pixel is the high bit: x = 10
        // sets 0x20 in byte 1.
        std::vector<uint8_t> row(static_cast<size_t>(maskStride));
        for (int x = 0; x < pic.W; x++)
            if (pic.Get(x, y).A == 0) row[static_cast<size_t>(x / 8)] |= static_cast<uint8_t>(0x80 >> (x % 8));
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

}  // namespace

std::vector<uint8_t> EncodeICO(std::span<const canvas::Canvas> pictures) {
    std::vector<std::vector<uint8_t>> images;
    for (const canvas::Canvas& pic : pictures) images.push_back(bitmap(pic));
    std::vector<uint8_t> out;
    put16(out, 0);
    put16(out, 1);  // an icon, not a cursor
    put16(out, static_cast<unsigned>(images.size()));
    // The first block follows the whole directory: five pictures start at 6 + 80 = 86.
    uint32_t offset = 6 + 16 * static_cast<uint32_t>(images.size());
    for (size_t i = 0; i < images.size(); i++) {
        const canvas::Canvas& pic = pictures[i];
        out.push_back(static_cast<uint8_t>(pic.W & 0xFF));  // 256 is written as 0
        out.push_back(static_cast<uint8_t>(pic.H & 0xFF));
        out.push_back(0);
        out.push_back(0);
        put16(out, 1);
        put16(out, 32);
        put32(out, static_cast<uint32_t>(images[i].size()));
        put32(out, offset);
        offset += static_cast<uint32_t>(images[i].size());
    }
    for (const auto& image : images) out.insert(out.end(), image.begin(), image.end());
    return out;
}

}  // namespace winicon
