#pragma once
// Tiles, sprites, palette and colour look-up tables decoded once from the ROM set.
#include <array>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "canvas/canvas.h"

namespace board {

struct Gfx {
    std::array<std::array<uint8_t, 64>, 512> Tiles{};     // [tile][8y + x], values 0-15
    std::array<std::array<uint8_t, 256>, 256> Sprites{};  // [sprite][16y + x], values 0-15
    std::array<canvas::RGBA, 256> Palette{};
    std::array<uint8_t, 256> CharLUT{};  // [16 x colour group + pixel value] -> 0-15
    std::array<uint8_t, 256> SprLUT{};
};

// Decodes the tile image (16384 bytes), the sprite image (32768 bytes) and the
// five 256-byte colour PROMs (red, green, blue, tile look-up, sprite look-up).
// Elements beyond 512 tiles or 256 sprites are dropped and missing PROM bytes
// read as 0, so any sizes are safe.
std::unique_ptr<Gfx> NewGfx(std::span<const uint8_t> tiles, std::span<const uint8_t> sprites,
                            std::span<const uint8_t> prom);

// Planar decode shared by tiles (n = 8) and sprites (n = 16): one n x n array of
// pixel values per element, in row order. Any other n yields no elements.
std::vector<std::vector<uint8_t>> decode(std::span<const uint8_t> data, int n);

}  // namespace board
