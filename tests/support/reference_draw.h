#pragma once
// The plain way to draw the machine's pictures, kept as the reference the
// board's fast upright drawing and the landscape drawing are held against:
// the sideways picture as the hardware scans it, a quarter turn, and the
// landscape composed from whole upright pictures. Slow and simple on purpose.
#include "board/board.h"
#include "board/gfx.h"
#include "canvas/canvas.h"

namespace reference {

// The full picture, and the tiles-only picture, as the hardware scans them,
// into a canvas covering 256 x 224 (a smaller one is left alone).
void Render(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& dst);
void RenderHUD(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& dst);

// Turns a 256 x 224 picture a quarter turn clockwise into a 224 x 256 one:
// destination (x, y) = source (y, 223 - x). Does nothing when either canvas is
// too small.
void Rotate(const canvas::Canvas& src, canvas::Canvas& dst);

// Copies h rows of w pixels, all four bytes each, from src (sx, sy) to dst
// (dx, dy). The rectangle is cut to what lies inside both canvases.
void Blit(canvas::Canvas& dst, const canvas::Canvas& src, int sx, int sy, int w, int h, int dx, int dy);

// Blit with the destination columns kept inside low (inclusive) to high
// (exclusive); the source columns move along with a cut on the left.
void clipBlit(canvas::Canvas& dst, const canvas::Canvas& src, int sx, int sy, int w, int h, int dx, int dy,
              int low, int high);

// Composes land (384 x 216) from the full upright picture and the tiles-only
// upright picture (each 224 x 256); every pixel of land is rewritten. Smaller
// canvases are cut, not overrun.
void Landscape(canvas::Canvas& land, const canvas::Canvas& up, const canvas::Canvas& hud);

// The upright picture the long way: rendered, then turned.
canvas::Canvas Upright(const board::Board& b, const board::Gfx& gfx);

// The landscape the long way: both pictures rendered and turned, then composed.
void LandscapeTheLongWay(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& land);

}  // namespace reference
