/*
 * Draws a board's picture from its memory in plain steps, as a reference for comparison. Tiles and
 * then sprites go into a raw picture 256 wide and 224 high, which Rotate turns upright to 224 by
 * 256. Landscape builds the wide picture from two upright ones: the play area from the full
 * picture, and the status pieces from one drawn with tiles only.
 */
#include "support/reference_draw.h"

#include <algorithm>
#include <cstring>

#include "board/inks.h"
#include "video/blit.h"
#include "video/landscape.h"

namespace reference {
namespace {

constexpr int pictureW = 256;
constexpr int pictureH = 224;

void render(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& dst, bool tilesOnly) {
    // A canvas that cannot hold the whole picture is left untouched.
    if (!dst.Contains(pictureW - 1, pictureH - 1)) return;
    const board::State& s = b.State();
    const board::inks ink(gfx, s.PalBank);

    // Map columns from..to-1 of map row r into one picture row.
    auto tileRow = [&](uint8_t* row, int r, int from, int to) {
        const uint8_t* attrs = &s.ColorRAM[32 * (r / 8)];
        const uint8_t* codes = &s.VideoRAM[32 * (r / 8)];
        for (int m = from; m < to; ++m) {
            const uint8_t a = attrs[m];
            // Attribute bit 0x40 becomes bit 8 of the tile code: code 0x12 with it set picks tile
            // 0x112.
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
        // The map is 256 rows high and wraps: y 223 with a scroll of 20 gives 260, which is row 4.
        tileRow(row, (y + s.Scroll + 17) & 0xFF, 4, 32);
    }
    if (tilesOnly) return;

    // Entry 23 first, so lower entries cover higher ones.
    for (int k = 23; k >= 0; --k) {
        const uint8_t a = s.SpriteRAM[0][2 * k];
        const int sy = s.SpriteRAM[0][2 * k + 1];
        const int sx = s.SpriteRAM[1][2 * k];
        const auto& pixels = gfx.Sprites[s.SpriteRAM[1][2 * k + 1]];
        const uint8_t* lut = &gfx.SprLUT[16 * (a & 0x0F)];
        const int width = std::min(16, pictureW - sx);  // no wrap past the right edge
        for (int j = 0; j < 16; ++j) {
            // A sprite with sy 225 has its top at row 0. With sy 240 only its last line shows, and
            // with sy 0 it lies wholly below the picture.
            const int py = 225 + j - sy;
            if (py < 0 || py >= pictureH) continue;
            const uint8_t* src = &pixels[16 * ((a & 0x80) ? 15 - j : j)];
            uint8_t* out = dst.At(sx, py);
            for (int i = 0; i < width; ++i) {
                // Pixels are read right to left unless attribute bit 0x40 is set. Transparency
                // depends on the colour after the lookup, so a nonzero pixel can still be
                // see-through.
                const uint8_t l = lut[src[(a & 0x40) ? i : 15 - i] & 0x0F] & 0x0F;
                if (l != 0) board::put(out + 4 * i, ink.sprite[l]);
            }
        }
    }
}

}  // namespace

void Render(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& dst) { render(b, gfx, dst, false); }
void RenderHUD(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& dst) { render(b, gfx, dst, true); }

// A quarter turn clockwise: source (x, y) lands at (223 - y, x), so the top left corner moves to
// the top right. Both sides divide by 8, so no partial blocks remain.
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

void Blit(canvas::Canvas& dst, const canvas::Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    const video::copy c = video::cutCopy({sx, sy, w, h, dx, dy}, src.W, src.H, dst.W, dst.H);
    if (c.w <= 0) return;
    const size_t bytes = static_cast<size_t>(c.w) * 4;
    // Bottom-up when copying downwards within one canvas, so no source row is
    // overwritten before it is read.
    const bool up = &src == &dst && c.dy > c.sy;
    for (int i = 0; i < c.h; ++i) {
        const int r = up ? c.h - 1 - i : i;
        // With equal rows in one canvas, source and target may overlap within the row, which
        // memcpy does not allow.
        std::memmove(dst.At(c.dx, c.dy + r), src.At(c.sx, c.sy + r), bytes);
    }
}

void clipBlit(canvas::Canvas& dst, const canvas::Canvas& src, int sx, int sy, int w, int h, int dx, int dy,
              int low, int high) {
    const video::copy c = video::clipColumns({sx, sy, w, h, dx, dy}, low, high);
    if (c.w <= 0) return;
    Blit(dst, src, c.sx, c.sy, c.w, c.h, c.dx, c.dy);
}

void Landscape(canvas::Canvas& land, const canvas::Canvas& up, const canvas::Canvas& hud) {
    using namespace video;
    // Order matters: the background goes under everything, and the dividers come last so that they
    // cover the edges of the copied pieces.
    Fill(land, 0, 0, LandscapeW, LandscapeH, BackgroundColour);
    Blit(land, up, 0, PlayTop, PlayW, LandscapeH, PlayLeft, 0);
    for (const StatusPiece& p : StatusPieces) clipBlit(land, hud, p.sx, p.sy, p.w, p.h, p.dx, p.dy, p.low, p.high);
    Fill(land, LeftDivider, 0, 1, LandscapeH, DividerColour);
    Fill(land, RightDivider, 0, 1, LandscapeH, DividerColour);
}

canvas::Canvas Upright(const board::Board& b, const board::Gfx& gfx) {
    canvas::Canvas raw(pictureW, pictureH), up(pictureH, pictureW);
    Render(b, gfx, raw);
    Rotate(raw, up);
    return up;
}

void LandscapeTheLongWay(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& land) {
    canvas::Canvas raw(pictureW, pictureH), up(pictureH, pictureW), hud(pictureH, pictureW);
    Render(b, gfx, raw);
    Rotate(raw, up);
    // The raw canvas is used again without clearing, because the tiles cover all 256 by 224 pixels
    // and so erase the sprites. The first picture must be rotated out before this.
    RenderHUD(b, gfx, raw);
    Rotate(raw, hud);
    Landscape(land, up, hud);
}

}  // namespace reference
