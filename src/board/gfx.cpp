// Graphics decode: tiles, sprites and colours from the ROM images, once.
#include <algorithm>

#include "board/gfx.h"

namespace board {
namespace {

// Bit offset d names bit 7 - d mod 8 of byte d / 8: offsets run from each byte's top bit.
int bitAt(std::span<const uint8_t> data, size_t d) { return (data[d / 8] >> (7 - d % 8)) & 1; }

// Resistor-network weights of the four colour bits, scaled so that all four give 255.
std::array<double, 4> colourWeights() {
    constexpr std::array<double, 4> ohms{2200, 1000, 470, 220};
    constexpr double pullDown = 470;
    std::array<double, 4> w{};
    double sum = 0;
    for (size_t i = 0; i < w.size(); ++i) {
        double g = 1 / pullDown;
        for (size_t k = 0; k < ohms.size(); ++k)
            if (k != i) g += 1 / ohms[k];
        const double rp = 1 / g;
        w[i] = rp / (ohms[i] + rp);
        sum += w[i];
    }
    for (double& x : w) x *= 255 / sum;
    return w;
}

uint8_t intensity(uint8_t bits, const std::array<double, 4>& w) {
    double sum = 0;
    for (size_t i = 0; i < w.size(); ++i)
        if ((bits >> i) & 1) sum += w[i];
    return static_cast<uint8_t>(sum + 0.5);
}

}  // namespace

std::vector<std::vector<uint8_t>> decode(std::span<const uint8_t> data, int n) {
    // The row rule below only describes 8 x 8 and 16 x 16 elements; other sizes
    // would read across elements and past the data.
    if (n != 8 && n != 16) return {};
    const size_t size = static_cast<size_t>(n);
    const size_t half = data.size() * 4;
    const size_t bits = 2 * size * size;
    const std::array<size_t, 4> plane{half + 4, half, 4, 0};
    std::vector<std::vector<uint8_t>> out(half / bits, std::vector<uint8_t>(size * size));
    for (size_t e = 0; e < out.size(); ++e) {
        for (size_t y = 0; y < size; ++y) {
            const size_t row = y < 8 ? 8 * y : 256 + 8 * (y - 8);
            for (size_t x = 0; x < size; ++x) {
                const size_t at = bits * e + row + 64 * (x / 4) + x % 4;
                int v = 0;
                for (size_t p = 0; p < plane.size(); ++p) v |= bitAt(data, plane[p] + at) << (3 - p);
                out[e][size * y + x] = static_cast<uint8_t>(v);
            }
        }
    }
    return out;
}

std::unique_ptr<Gfx> NewGfx(std::span<const uint8_t> tiles, std::span<const uint8_t> sprites,
                            std::span<const uint8_t> prom) {
    auto g = std::make_unique<Gfx>();
    const auto tileList = decode(tiles, 8);
    for (size_t i = 0; i < std::min(tileList.size(), g->Tiles.size()); ++i)
        std::copy(tileList[i].begin(), tileList[i].end(), g->Tiles[i].begin());
    const auto spriteList = decode(sprites, 16);
    for (size_t i = 0; i < std::min(spriteList.size(), g->Sprites.size()); ++i)
        std::copy(spriteList[i].begin(), spriteList[i].end(), g->Sprites[i].begin());

    auto promAt = [&](size_t i) -> uint8_t { return i < prom.size() ? prom[i] : 0; };
    const auto w = colourWeights();
    for (size_t j = 0; j < 256; ++j) {
        g->Palette[j] = {intensity(promAt(j), w), intensity(promAt(256 + j), w),
                         intensity(promAt(512 + j), w), 255};
        g->CharLUT[j] = promAt(768 + j) & 0x0F;
        g->SprLUT[j] = promAt(1024 + j) & 0x0F;
    }
    return g;
}

}  // namespace board
