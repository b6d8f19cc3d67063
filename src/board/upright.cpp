// The upright pictures drawn straight from the board's video state, with no
// sideways picture and no quarter turn. Upright pixel (x, y) is machine pixel
// (y, 223 - x): an upright row is a machine column, read bottom to top.
#include <algorithm>
#include <array>
#include <cstring>

#include "board/board.h"
#include "board/gfx.h"
#include "board/inks.h"
#include "board/pairinks.h"

namespace board {
namespace {

// A whole 8 x 8 tile block at out, its rows stride bytes apart: upright row
// i shows the tile's column i, fine rows 7 down to 0, or 0 up to 7 under
// row flip. Two fine rows are joined 8 values at a time, so each pair of
// pixels costs one look-up and one store.
template <bool flip>
void tileBlock(uint8_t* out, size_t stride, const uint8_t* tile, const uint64_t* pairs) {
    constexpr uint64_t low = 0x0F0F0F0F0F0F0F0FULL;
    uint8_t joined[4][8];  // [k][i]: the values of columns 2k and 2k + 1 of upright row i
    for (int k = 0; k < 4; ++k) {
        uint64_t first, second;
        std::memcpy(&first, tile + 8 * (flip ? 2 * k : 7 - 2 * k), 8);
        std::memcpy(&second, tile + 8 * (flip ? 2 * k + 1 : 6 - 2 * k), 8);
        const uint64_t both = (first & low) | (second & low) << 4;
        std::memcpy(joined[k], &both, 8);
    }
    for (int i = 0; i < 8; ++i, out += stride)
        for (int k = 0; k < 4; ++k) std::memcpy(out + 8 * k, &pairs[joined[k][i]], 8);
}

// The tile layer of the upright rectangle c into dst.
void tiles(const State& b, const Gfx& gfx, const inks& ink, PairInks& pairs, canvas::Canvas& dst,
           const UprightArea& c) {
    const int sx = c.sx, x1 = c.sx + c.w, y1 = c.sy + c.h;
    const size_t stride = static_cast<size_t>(dst.Stride());
    for (int y = c.sy; y < y1;) {
        const int m = y / 8;  // map column
        const int n = std::min(y1, 8 * m + 8) - y;
        uint8_t* rows[8];
        for (int i = 0; i < n; ++i) rows[i] = dst.At(c.dx, c.dy + y - c.sy + i);
        const int first = y % 8;  // the tile column of the first row
        // Upright column x shows machine row 223 - x; its map row is 16 more
        // in the fixed status strip and Scroll + 17 more (mod 256) elsewhere.
        const int base = m < 4 ? 223 + 16 : 223 + b.Scroll + 17;
        for (int x = sx; x < x1;) {
            // Map rows fall as x grows: this tile shows from fine row r mod 8 down to 0.
            const int r = (base - x) & 0xFF;
            const int len = std::min((r & 7) + 1, x1 - x);
            const int cell = 32 * (r / 8) + m;
            const uint8_t a = b.ColorRAM[cell];
            const uint8_t* tile = gfx.Tiles[b.VideoRAM[cell] | ((a & 0x40) << 2)].data();
            const bool flip = (a & 0x20) != 0;
            const int offset = 4 * (x - sx);
            if (len == 8 && n == 8) {
                const uint64_t* group = pairs.Group(a & 0x0F);
                if (flip) {
                    tileBlock<true>(rows[0] + offset, stride, tile, group);
                } else {
                    tileBlock<false>(rows[0] + offset, stride, tile, group);
                }
            } else {
                // Cut at the rectangle's edges: pixel by pixel.
                const uint32_t* group = &ink.tile[16 * (a & 0x0F)];
                const uint8_t* src = tile + 8 * (flip ? 7 - (r & 7) : r & 7) + first;
                const int step = flip ? 8 : -8;
                for (int i = 0; i < n; ++i)
                    for (int p = 0; p < len; ++p)
                        put(rows[i] + offset + 4 * p, group[src[i + step * p] & 0x0F]);
            }
            x += len;
        }
        y += n;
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
    PairInks pairs;
    RenderUpright(gfx, up, pairs);
}

void Board::RenderUpright(const Gfx& gfx, canvas::Canvas& up, PairInks& pairs) const {
    if (!up.Contains(UprightW - 1, UprightH - 1)) return;
    const inks ink(gfx, PalBank);
    pairs.Use(ink.tile);
    const UprightArea whole{0, 0, UprightW, UprightH, 0, 0};
    tiles(*this, gfx, ink, pairs, up, whole);
    sprites(*this, gfx, ink, up, whole);
}

void Board::DrawUpright(const Gfx& gfx, canvas::Canvas& dst, std::span<const UprightArea> areas,
                        PairInks& pairs) const {
    if (!dst.Whole()) return;
    const auto inside = [&](const UprightArea& a) {
        return a.w > 0 && a.h > 0 && a.sx >= 0 && a.sy >= 0 && a.sx + a.w <= UprightW &&
               a.sy + a.h <= UprightH && a.dx >= 0 && a.dy >= 0 && a.dx + a.w <= dst.W && a.dy + a.h <= dst.H;
    };
    const inks ink(gfx, PalBank);
    pairs.Use(ink.tile);
    for (const UprightArea& a : areas) {
        if (!inside(a)) continue;
        tiles(*this, gfx, ink, pairs, dst, a);
        if (!a.tilesOnly) sprites(*this, gfx, ink, dst, a);
    }
}

}  // namespace board
