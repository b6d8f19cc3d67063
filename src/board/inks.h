#pragma once
// The renderer's colour tables for one picture: both look-ups resolved to the
// 4 canvas bytes once, so that each pixel costs one table step.
#include <array>
#include <cstdint>
#include <cstring>

#include "board/gfx.h"

namespace board {

// A palette colour as the 4 canvas bytes, always opaque.
inline uint32_t pack(canvas::RGBA c) { return canvas::Word({c.R, c.G, c.B, 255}); }

inline void put(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

struct inks {
    std::array<uint32_t, 256> tile;  // [16 x colour group + pixel value]
    // Sprite look-up values are 4 bits: entries 1-15 of the bank (0 is transparent).
    std::array<uint32_t, 16> sprite;

    inks(const Gfx& gfx, uint8_t palBank) {
        const int bank = 32 * (palBank & 7);
        for (size_t j = 0; j < tile.size(); ++j) tile[j] = pack(gfx.Palette[gfx.CharLUT[j] | bank | 0x10]);
        for (size_t l = 0; l < sprite.size(); ++l) sprite[l] = pack(gfx.Palette[l | bank]);
    }
};

}  // namespace board
