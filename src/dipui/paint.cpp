#include "dipui/paint.h"

#include <algorithm>

#include "dipui/font.h"
#include "dipui/utf8.h"

namespace dipui {

void fillClipped(canvas::Canvas& c, int64_t x, int64_t y, int64_t w, int64_t h, canvas::RGBA colour) {
    // A canvas whose pixel buffer does not match its size is treated as empty.
    if (c.W <= 0 || c.H <= 0 || c.Pix.size() < size_t(c.W) * size_t(c.H) * 4) return;
    const int64_t x0 = std::max<int64_t>(x, 0), x1 = std::min<int64_t>(x + w, c.W);
    const int64_t y0 = std::max<int64_t>(y, 0), y1 = std::min<int64_t>(y + h, c.H);
    for (int64_t py = y0; py < y1; ++py)
        for (int64_t px = x0; px < x1; ++px) c.Set(int(px), int(py), colour);
}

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
                    fillClipped(c, x + int64_t{scale} * k, y + int64_t{scale} * r, scale, scale, colour);
    }
}

}  // namespace dipui
