#pragma once
// The one routine that writes pixels: a rectangle clipped to the canvas.
// Coordinates are 64-bit so that no sum of int positions and sizes overflows.
#include <cstdint>
#include <string_view>

#include "canvas/canvas.h"

namespace dipui {

// Sets every pixel of (x, y, w, h) that lies inside the canvas; the rest is skipped.
void fillClipped(canvas::Canvas& c, int64_t x, int64_t y, int64_t w, int64_t h, canvas::RGBA colour);

// Draws text with its top left corner at (x, y); see DrawText.
void drawText(canvas::Canvas& c, int64_t x, int64_t y, std::string_view text, canvas::RGBA colour, int scale);

}  // namespace dipui
