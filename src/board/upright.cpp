// The upright pictures drawn straight from the board's video state, with no
// sideways picture and no quarter turn. Upright pixel (x, y) is machine pixel
// (y, 223 - x): an upright row is a machine column, read bottom to top.
#include <algorithm>
#include <array>
#include <cstring>

#include "board/board.h"
#include "board/gfx.h"
#include "board/inks.h"
#include "board/tilelayer.h"

namespace board {
namespace {

// The tile layer of the upright rectangle c into dst, a row at a time from
// the kept layer.
void tiles(const State& b, const TileLayer& layer, canvas::Canvas& dst, const UprightArea& c) {
    for (int y = c.sy; y < c.sy + c.h; ++y) {
        // Upright column x shows map row (base - x) mod 256, which is layer
        // column (x + 255 - base) mod 256: the map row is 16 more than the
        // machine row in the fixed status strip and Scroll + 17 more elsewhere.
        const int base = y < 32 ? 223 + 16 : 223 + b.Scroll + 17;
        const int from = (c.sx + 255 - base) & 0xFF;
        const int first = std::min(c.w, TileLayer::Side - from);  // up to the layer's right edge
        const uint8_t* row = layer.Row(y);
        uint8_t* out = dst.At(c.dx, c.dy + y - c.sy);
        std::memcpy(out, row + 4 * static_cast<size_t>(from), 4 * static_cast<size_t>(first));
        std::memcpy(out + 4 * static_cast<size_t>(first), row, 4 * static_cast<size_t>(c.w - first));
    }
}

// The sprites over the upright rectangle c, entry 23 first so that lower
// entries cover higher ones.
void sprites(const State& b, const Gfx& gfx, const inks& ink, canvas::Canvas& dst, const UprightArea& c) {
    const int x0 = c.sx, x1 = c.sx + c.w, y0 = c.sy, y1 = c.sy + c.h, dx = c.dx, dy = c.dy;
    for (int k = 23; k >= 0; --k) {
        const uint8_t a = b.SpriteRAM[0][2 * k];
        const int sy = b.SpriteRAM[0][2 * k + 1];
        const int sx = b.SpriteRAM[1][2 * k];
        const auto& pixels = gfx.Sprites[b.SpriteRAM[1][2 * k + 1]];
        // This entry's colour for each pixel value, and the bits of the old
        // pixel that stay: all where the value is clear, none where it is
        // opaque. Clear pixels are frequent and unpredictable, so each pixel
        // is masked and merged rather than branched on.
        const uint8_t* lut = &gfx.SprLUT[16 * (a & 0x0F)];
        uint32_t colour[16], keep[16];
        for (int v = 0; v < 16; ++v) {
            const int l = lut[v] & 0x0F;
            colour[v] = l != 0 ? ink.sprite[l] : 0;
            keep[v] = l != 0 ? 0 : ~uint32_t{0};
        }
        // Sprite column i is upright row sx + i (none past 255); sprite row j
        // is upright column sy - 2 - j.
        const int uFrom = std::max(sx, y0), uTo = std::min({sx + 16, UprightH, y1});
        const int jFrom = std::max(0, sy - 1 - x1), jTo = std::min(15, sy - 2 - x0);
        if (uFrom >= uTo || jFrom > jTo) continue;
        const bool rowFlip = (a & 0x80) != 0;
        // Each row is drawn left to right, from sprite row jTo down to jFrom.
        const int count = jTo - jFrom + 1;
        const int step = rowFlip ? 16 : -16;
        const int left = dx + sy - 2 - jTo - x0;
        for (int u = uFrom; u < uTo; ++u) {
            const int i = u - sx;
            int at = 16 * (rowFlip ? 15 - jTo : jTo) + ((a & 0x40) ? i : 15 - i);
            uint8_t* p = dst.At(left, dy + u - y0);
            for (int n = 0; n < count; ++n, p += 4, at += step) {
                const int v = pixels[static_cast<size_t>(at)] & 0x0F;
                uint32_t old;
                std::memcpy(&old, p, 4);
                put(p, (old & keep[v]) | colour[v]);
            }
        }
    }
}

}  // namespace

void Board::RenderUpright(const Gfx& gfx, canvas::Canvas& up) const {
    TileLayer layer;
    RenderUpright(gfx, up, layer);
}

void Board::RenderUpright(const Gfx& gfx, canvas::Canvas& up, TileLayer& layer) const {
    if (!up.Contains(UprightW - 1, UprightH - 1)) return;
    const inks ink(gfx, PalBank);
    layer.Follow(*this, gfx, ink.tile);
    const UprightArea whole{0, 0, UprightW, UprightH, 0, 0};
    tiles(*this, layer, up, whole);
    sprites(*this, gfx, ink, up, whole);
}

void Board::DrawUpright(const Gfx& gfx, canvas::Canvas& dst, std::span<const UprightArea> areas,
                        TileLayer& layer) const {
    if (!dst.Whole()) return;
    const auto inside = [&](const UprightArea& a) {
        return a.w > 0 && a.h > 0 && a.sx >= 0 && a.sy >= 0 && a.sx + a.w <= UprightW &&
               a.sy + a.h <= UprightH && a.dx >= 0 && a.dy >= 0 && a.dx + a.w <= dst.W && a.dy + a.h <= dst.H;
    };
    const inks ink(gfx, PalBank);
    layer.Follow(*this, gfx, ink.tile);
    for (const UprightArea& a : areas) {
        if (!inside(a)) continue;
        tiles(*this, layer, dst, a);
        if (!a.tilesOnly) sprites(*this, gfx, ink, dst, a);
    }
}

}  // namespace board
