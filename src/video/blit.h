#pragma once
// Opaque rectangle fills, and the geometry of copies between RGBA canvases.
#include "canvas/canvas.h"

namespace video {

// Sets every pixel of the w x h rectangle at (x, y) to the colour. The parts
// outside the canvas are skipped.
void Fill(canvas::Canvas& dst, int x, int y, int w, int h, canvas::RGBA colour);

// A copy's source rectangle and destination point; w or h of 0 copies nothing.
struct copy {
    int sx = 0, sy = 0, w = 0, h = 0, dx = 0, dy = 0;
};

// The copy cut to what lies inside both a source and a destination of these
// sizes; the source and destination points move along with a cut on the
// left or top.
copy cutCopy(const copy& c, int srcW, int srcH, int dstW, int dstH);

// The copy with its destination columns kept inside low (inclusive) to high
// (exclusive); the source columns move along with a cut on the left.
copy clipColumns(const copy& c, int low, int high);

}  // namespace video
