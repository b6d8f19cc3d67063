#pragma once
// Text drawing with 64-bit coordinates, so that no sum of int positions and
// sizes overflows; pixels are written through canvas::FillRect, clipped.
#include <cstdint>
#include <string_view>

#include "canvas/canvas.h"

namespace dipui {

// Draws text with its top left corner at (x, y); see DrawText.
void drawText(canvas::Canvas& c, int64_t x, int64_t y, std::string_view text, canvas::RGBA colour, int scale);

}  // namespace dipui
