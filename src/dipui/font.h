#pragma once
// The 3 x 5 bitmap font: 51 characters, everything else shown as '?'.
#include <array>
#include <cstdint>

namespace dipui {

// Five rows from the top; in each row bit 2 is the left cell, bit 0 the right.
using Glyph = std::array<uint8_t, 5>;

inline constexpr int glyphW = 3;
inline constexpr int glyphH = 5;
inline constexpr int glyphAdvance = 4;

// The glyph of a character; the question mark's for any character the font lacks.
const Glyph& glyphs(char32_t c);

}  // namespace dipui
