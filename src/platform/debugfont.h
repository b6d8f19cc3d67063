#pragma once
// The platforms' own small monospaced font for debug text, such as the error
// window's message: 5 x 7 glyphs in 6 x 8 cells, printable ASCII. It draws
// into a canvas, so the SDL and the in-memory platforms show the same letters.
#include <string_view>

#include "canvas/canvas.h"
#include "platform/platform.h"

namespace platform {

inline constexpr int DebugGlyphW = 5;
inline constexpr int DebugGlyphH = 7;
inline constexpr int DebugCellW = 6;  // the advance from one character to the next
inline constexpr int DebugCellH = 8;  // the distance from one line to the next

// Draws text with its first cell's top left corner at (x, y), setting the
// glyphs' pixels to colour and leaving every other pixel as it is. '\n'
// starts a new line below at x; a byte outside 32-126 is drawn as '?'.
// Pixels outside the canvas are skipped.
void DrawDebugText(canvas::Canvas& c, std::string_view text, int x, int y, canvas::RGBA colour);

// The size of the box DrawDebugText fills: the longest line's cells by the
// lines' cells, gaps included. Saturates rather than overflowing on huge text.
Size DebugTextSize(std::string_view text);

}  // namespace platform
