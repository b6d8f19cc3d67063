// Graphics decode, the frame renderer and the quarter turn upright.
#include <algorithm>
#include <cstring>

#include "board/board.h"
#include "board/gfx.h"
#include "board/inks.h"

namespace board {
namespace {

constexpr int pictureW = 256;
constexpr int pictureH = 224;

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

void Board::Render(const Gfx& gfx, canvas::Canvas& dst) const { render(gfx, dst, false); }
void Board::RenderHUD(const Gfx& gfx, canvas::Canvas& dst) const { render(gfx, dst, true); }

void Board::render(const Gfx& gfx, canvas::Canvas& dst, bool tilesOnly) const {
    if (!dst.Contains(pictureW - 1, pictureH - 1)) return;
    const inks ink(gfx, PalBank);

    // Map columns from..to-1 of map row r into one picture row.
    auto tileRow = [&](uint8_t* row, int r, int from, int to) {
        const uint8_t* attrs = &ColorRAM[32 * (r / 8)];
        const uint8_t* codes = &VideoRAM[32 * (r / 8)];
        for (int m = from; m < to; ++m) {
            const uint8_t a = attrs[m];
            const int code = codes[m] | ((a & 0x40) << 2);
            const int fine = (a & 0x20) ? 7 - r % 8 : r % 8;
            const uint8_t* src = &gfx.Tiles[code][8 * fine];
            const uint32_t* group = &ink.tile[16 * (a & 0x0F)];
            uint32_t pixels[8];
            for (int p = 0; p < 8; ++p) pixels[p] = group[src[p] & 0x0F];
            std::memcpy(row + 32 * m, pixels, sizeof pixels);
        }
    };
    for (int y = 0; y < pictureH; ++y) {
        uint8_t* row = dst.At(0, y);
        tileRow(row, y + 16, 0, 4);  // the status strip, which never scrolls
        tileRow(row, (y + Scroll + 17) & 0xFF, 4, 32);
    }
    if (tilesOnly) return;

    // Entry 23 first, so lower entries cover higher ones.
    for (int k = 23; k >= 0; --k) {
        const uint8_t a = SpriteRAM[0][2 * k];
        const int sy = SpriteRAM[0][2 * k + 1];
        const int sx = SpriteRAM[1][2 * k];
        const auto& pixels = gfx.Sprites[SpriteRAM[1][2 * k + 1]];
        const uint8_t* lut = &gfx.SprLUT[16 * (a & 0x0F)];
        const int width = std::min(16, pictureW - sx);  // no wrap past the right edge
        for (int j = 0; j < 16; ++j) {
            const int py = 225 + j - sy;
            if (py < 0 || py >= pictureH) continue;
            const uint8_t* src = &pixels[16 * ((a & 0x80) ? 15 - j : j)];
            uint8_t* out = dst.At(sx, py);
            for (int i = 0; i < width; ++i) {
                const uint8_t l = lut[src[(a & 0x40) ? i : 15 - i] & 0x0F] & 0x0F;
                if (l != 0) put(out + 4 * i, ink.sprite[l]);
            }
        }
    }
}

void Rotate(const canvas::Canvas& src, canvas::Canvas& dst) {
    if (!src.Contains(pictureW - 1, pictureH - 1) || !dst.Contains(pictureH - 1, pictureW - 1)) return;
    // Eight by eight pixels at a time: eight row reads, a transpose in
    // registers, eight row writes.
    constexpr int block = 8;
    for (int by = 0; by < pictureW; by += block) {
        for (int bx = 0; bx < pictureH; bx += block) {
            uint32_t in[block][block];  // in[i][j] = source (by + j, 223 - bx - i)
            for (int i = 0; i < block; ++i)
                std::memcpy(in[i], src.At(by, pictureH - 1 - bx - i), sizeof in[i]);
            for (int j = 0; j < block; ++j) {
                uint32_t out[block];
                for (int i = 0; i < block; ++i) out[i] = in[i][j];
                std::memcpy(dst.At(bx, by + j), out, sizeof out);
            }
        }
    }
}

}  // namespace board
