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

// A copy's source rectangle and destination point; w or h of 0 copies nothing.
struct copy {
    int sx = 0, sy = 0, w = 0, h = 0, dx = 0, dy = 0;
};

// The copy Blit makes between canvases of these sizes: cut to both.
copy cutCopy(const copy& c, int srcW, int srcH, int dstW, int dstH);

// The copy clipBlit hands to Blit: destination columns kept to low..high-1.
copy clipColumns(const copy& c, int low, int high);

}  // namespace video
