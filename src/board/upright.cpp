// The upright pictures drawn straight from the board's video state, with no
// sideways picture and no quarter turn. Upright pixel (x, y) is machine pixel
// (y, 223 - x): an upright row is a machine column, read bottom to top.
#include <algorithm>
#include <array>
#include <bit>
#include <cstring>

#include "board/board.h"
#include "board/gfx.h"
#include "board/inks.h"

namespace board {
namespace {

// Two neighbouring tile pixels at once: entry v0 + 16 x v1 of a colour group
// holds the 8 canvas bytes of values v0 then v1. A group is filled on its
// first use in a draw, as most pictures use few groups.
struct pairInks {
    explicit pairInks(const inks& i) : ink(i) {}

    const uint64_t* group(int g) {
        if ((filled >> g & 1) == 0) {
            const uint32_t* one = &ink.tile[16 * g];
            constexpr bool little = std::endian::native == std::endian::little;
            for (int v1 = 0; v1 < 16; ++v1) {
                const uint64_t second = one[v1];
                for (int v0 = 0; v0 < 16; ++v0)
                    pairs[g][16 * v1 + v0] =
                        little ? one[v0] | second << 32 : uint64_t{one[v0]} << 32 | second;
            }
            filled |= uint16_t(1u << g);
        }
        return pairs[g].data();
    }

private:
    const inks& ink;
    uint16_t filled = 0;
    std::array<std::array<uint64_t, 256>, 16> pairs;
};

// Byte i of 8 bytes read as one 64-bit word, whatever the byte order.
constexpr int byteShift(int i) { return std::endian::native == std::endian::little ? 8 * i : 56 - 8 * i; }

// A whole 8 x 8 tile block: upright row i shows the tile's column i, fine
// rows 7 down to 0, or 0 up to 7 under row flip. Tile rows are read 8 values
// at a time and neighbouring values joined, so each pair of pixels costs one
// look-up and one store.
template <bool flip>
void tileBlock(uint8_t* const* rows, const uint8_t* tile, const uint64_t* pairs) {
    uint64_t fine[8];
    for (int f = 0; f < 8; ++f) {
        std::memcpy(&fine[f], tile + 8 * f, 8);
        fine[f] &= 0x0F0F0F0F0F0F0F0FULL;
    }
    uint64_t joined[4];  // byte i: the values of columns 2k and 2k + 1 of upright row i
    for (int k = 0; k < 4; ++k)
        joined[k] = flip ? fine[2 * k] | fine[2 * k + 1] << 4 : fine[7 - 2 * k] | fine[6 - 2 * k] << 4;
    for (int i = 0; i < 8; ++i)
        for (int k = 0; k < 4; ++k)
            std::memcpy(rows[i] + 8 * k, &pairs[(joined[k] >> byteShift(i)) & 0xFF], 8);
}

// The tile layer of the upright rectangle c into dst.
void tiles(const State& b, const Gfx& gfx, const inks& ink, pairInks& pairs, canvas::Canvas& dst,
           const UprightArea& c) {
    const int sx = c.sx, x1 = c.sx + c.w, y1 = c.sy + c.h;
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
                uint8_t* out[8];
                for (int i = 0; i < 8; ++i) out[i] = rows[i] + offset;
                const uint64_t* group = pairs.group(a & 0x0F);
                if (flip) {
                    tileBlock<true>(out, tile, group);
                } else {
                    tileBlock<false>(out, tile, group);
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
        // This entry's colour for each pixel value, and which values are opaque.
        const uint8_t* lut = &gfx.SprLUT[16 * (a & 0x0F)];
        uint32_t colour[16];
        unsigned opaque = 0;
        for (int v = 0; v < 16; ++v) {
            const int l = lut[v] & 0x0F;
            colour[v] = ink.sprite[l];
            opaque |= unsigned{l != 0} << v;
        }
        // Sprite column i is upright row sx + i (none past 255); sprite row j
        // is upright column sy - 2 - j.
        const int uFrom = std::max(sx, y0), uTo = std::min({sx + 16, UprightH, y1});
        const int jFrom = std::max(0, sy - 1 - x1), jTo = std::min(15, sy - 2 - x0);
        if (uFrom >= uTo || jFrom > jTo) continue;
        const bool rowFlip = (a & 0x80) != 0;
        const int srcStep = rowFlip ? -16 : 16;
        for (int u = uFrom; u < uTo; ++u) {
            const int i = u - sx;
            const uint8_t* src = &pixels[16 * (rowFlip ? 15 - jFrom : jFrom) + ((a & 0x40) ? i : 15 - i)];
            uint8_t* row = dst.At(dx, dy + u - y0);
            for (int j = jFrom, x = sy - 2 - jFrom - x0; j <= jTo; ++j, --x, src += srcStep) {
                const int v = *src & 0x0F;
                // A select rather than a branch: clear pixels are frequent and unpredictable.
                uint32_t old;
                std::memcpy(&old, row + 4 * x, 4);
                put(row + 4 * x, (opaque >> v) & 1 ? colour[v] : old);
            }
        }
    }
}

}  // namespace

void Board::RenderUpright(const Gfx& gfx, canvas::Canvas& up) const {
    if (!up.Contains(UprightW - 1, UprightH - 1)) return;
    const inks ink(gfx, PalBank);
    pairInks pairs(ink);
    const UprightArea whole{0, 0, UprightW, UprightH, 0, 0};
    tiles(*this, gfx, ink, pairs, up, whole);
    sprites(*this, gfx, ink, up, whole);
}

void Board::DrawUpright(const Gfx& gfx, canvas::Canvas& dst, std::span<const UprightArea> areas) const {
    if (dst.W <= 0 || dst.H <= 0 || dst.Pix.size() < size_t(dst.W) * size_t(dst.H) * 4) return;
    const auto inside = [&](const UprightArea& a) {
        return a.w > 0 && a.h > 0 && a.sx >= 0 && a.sy >= 0 && a.sx + a.w <= UprightW &&
               a.sy + a.h <= UprightH && a.dx >= 0 && a.dy >= 0 && a.dx + a.w <= dst.W && a.dy + a.h <= dst.H;
    };
    const inks ink(gfx, PalBank);
    pairInks pairs(ink);
    for (const UprightArea& a : areas) {
        if (!inside(a)) continue;
        tiles(*this, gfx, ink, pairs, dst, a);
        if (!a.tilesOnly) sprites(*this, gfx, ink, dst, a);
    }
}

}  // namespace board
