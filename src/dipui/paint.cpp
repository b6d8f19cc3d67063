#include "dipui/paint.h"

#include "dipui/font.h"
#include "dipui/utf8.h"

namespace dipui {

void drawText(canvas::Canvas& c, int64_t x, int64_t y, std::string_view text, canvas::RGBA colour,
              int scale) {
    if (scale <= 0 || y >= c.H || y + int64_t{glyphH} * scale <= 0) return;
    const int64_t advance = int64_t{glyphAdvance} * scale;
    // A canvas whose buffer is short of its size takes nothing (as FillRect has it).
    const bool sound = c.Whole();
    char32_t ch;
    for (size_t i = 0; i < text.size() && x < c.W; x += advance) {
        i = nextChar(text, i, ch);
        if (x + int64_t{glyphW} * scale <= 0) continue;
        const Glyph& g = glyphs(ch);
        for (int r = 0; r < glyphH; ++r)
            for (int k = 0; k < glyphW; ++k) {
                if ((g[r] >> (glyphW - 1 - k) & 1) == 0) continue;
                const int64_t px = x + int64_t{scale} * k, py = y + int64_t{scale} * r;
                // Most text is at scale 1: a pixel inside the canvas is set
                // at once, rather than through a one-pixel rectangle.
                if (scale == 1 && sound && px >= 0 && px < c.W && py >= 0 && py < c.H) {
                    c.Set(static_cast<int>(px), static_cast<int>(py), colour);
                } else {
                    canvas::FillRect(c, px, py, scale, scale, colour);
                }
            }
    }
}

}  // namespace dipui
