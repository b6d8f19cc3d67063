#include "dipui/paint.h"

#include "dipui/font.h"
#include "dipui/utf8.h"

namespace dipui {

void drawText(canvas::Canvas& c, int64_t x, int64_t y, std::string_view text, canvas::RGBA colour,
              int scale) {
    if (scale <= 0 || y >= c.H || y + int64_t{glyphH} * scale <= 0) return;
    const int64_t advance = int64_t{glyphAdvance} * scale;
    char32_t ch;
    for (size_t i = 0; i < text.size() && x < c.W; x += advance) {
        i = nextChar(text, i, ch);
        if (x + int64_t{glyphW} * scale <= 0) continue;
        const Glyph& g = glyphs(ch);
        for (int r = 0; r < glyphH; ++r)
            for (int k = 0; k < glyphW; ++k)
                if (g[r] >> (glyphW - 1 - k) & 1)
                    canvas::FillRect(c, x + int64_t{scale} * k, y + int64_t{scale} * r, scale, scale, colour);
    }
}

}  // namespace dipui
