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
    std::array<std::array<uint8_t, 64>, 512> Tiles{};
    std::array<std::array<uint8_t, 256>, 256> Sprites{};
    std::array<canvas::RGBA, 256> Palette{};
    std::array<uint8_t, 256> CharLUT{};
    std::array<uint8_t, 256> SprLUT{};
};

std::unique_ptr<Gfx> NewGfx(std::span<const uint8_t> tiles, std::span<const uint8_t> sprites,
                            std::span<const uint8_t> prom);

// Planar decode shared by tiles (n = 8) and sprites (n = 16).
std::vector<std::vector<uint8_t>> decode(std::span<const uint8_t> data, int n);

// Turns a 256 x 224 picture a quarter turn clockwise into a 224 x 256 one.
void Rotate(const canvas::Canvas& src, canvas::Canvas& dst);

}  // namespace board
