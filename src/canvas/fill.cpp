/*
 * Fills a rectangle by clipping it to the canvas, setting its top row and copying that row
 * downwards.
 */
#include <algorithm>
#include <cstring>

#include "canvas/canvas.h"

namespace canvas {

void FillRect(Canvas& c, int64_t x, int64_t y, int64_t w, int64_t h, RGBA colour) {
    if (!c.Whole()) return;
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(x + w, c.W);
    const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(y + h, c.H);
    // Catches empty, negative and wholly outside rectangles: x = -5 with w = 3 gives x0 = 0 and x1
    // = -2.
    if (x0 >= x1 || y0 >= y1) return;
    // One row pixel by pixel, the others copied from it.
    const int left = static_cast<int>(x0), top = static_cast<int>(y0);
    for (int px = left; px < x1; ++px) c.Set(px, top, colour);
    const size_t bytes = static_cast<size_t>(x1 - x0) * 4;
    for (int py = top + 1; py < y1; ++py) std::memcpy(c.At(left, py), c.At(left, top), bytes);
}

}  // namespace canvas
