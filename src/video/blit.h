#pragma once
// Opaque rectangle fills and pixel copies between RGBA canvases.
#include "canvas/canvas.h"

namespace video {

// Sets every pixel of the w x h rectangle at (x, y) to the colour. The parts
// outside the canvas are skipped.
void Fill(canvas::Canvas& dst, int x, int y, int w, int h, canvas::RGBA colour);

// Copies h rows of w pixels, all four bytes each, from src (sx, sy) to dst
// (dx, dy). The rectangle is cut to what lies inside both canvases.
void Blit(canvas::Canvas& dst, const canvas::Canvas& src, int sx, int sy, int w, int h, int dx, int dy);

// Blit with the destination columns kept inside low (inclusive) to high
// (exclusive); the source columns move along with a cut on the left.
void clipBlit(canvas::Canvas& dst, const canvas::Canvas& src, int sx, int sy, int w, int h, int dx, int dy,
              int low, int high);

}  // namespace video
