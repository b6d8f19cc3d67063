#pragma once
// Test-side encoder for the graphics ROMs' planar byte layout: in each half of
// an image, one byte holds one row of four columns, one pixel per bit from the
// most significant; the first half's upper nibble is pixel bit 0, its lower
// nibble bit 1, the second half's upper nibble bit 2 and lower nibble bit 3.
#include <cstddef>
#include <cstdint>
#include <span>

namespace planar {

inline void put(std::span<uint8_t> image, size_t byte, int x, int v) {
    const size_t half = image.size() / 2;
    const int c = x % 4;
    auto set = [&](size_t at, int bit, bool on) {
        const uint8_t mask = static_cast<uint8_t>(1 << bit);
        image[at] = static_cast<uint8_t>(on ? image[at] | mask : image[at] & ~mask);
    };
    set(byte, 7 - c, v & 1);
    set(byte, 3 - c, v & 2);
    set(half + byte, 7 - c, v & 4);
    set(half + byte, 3 - c, v & 8);
}

// Tile t's row y, columns 4k to 4k + 3: byte 16t + 8k + y.
inline void PutTile(std::span<uint8_t> image, int t, int x, int y, int v) {
    put(image, static_cast<size_t>(16 * t + 8 * (x / 4) + y), x, v);
}

// Sprite s: rows 0-7 at 64s + 8k + y, rows 8-15 at 64s + 32 + 8k + (y - 8).
inline void PutSprite(std::span<uint8_t> image, int s, int x, int y, int v) {
    put(image, static_cast<size_t>(64 * s + (y < 8 ? 0 : 32) + 8 * (x / 4) + y % 8), x, v);
}

}  // namespace planar
