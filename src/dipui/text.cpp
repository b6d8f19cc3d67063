/*
 * Measures, centres and wraps text by decoded characters, passing the drawing itself on to
 * drawText. Measuring and wrapping share widthOf, so a line that wrap accepts also measures as
 * fitting at scale 1.
 */
#include <algorithm>
#include <climits>

#include "dipui/draw.h"
#include "dipui/font.h"
#include "dipui/paint.h"
#include "dipui/utf8.h"

namespace dipui {

namespace {

int64_t widthOf(size_t chars, int scale) {
    // The gap after the last glyph is not counted: 3 characters at scale 2 take 2 * (4 * 3 - 1) =
    // 22 pixels.
    return chars == 0 ? 0 : int64_t{scale} * (int64_t{glyphAdvance} * int64_t(chars) - 1);
}

}  // namespace

int TextWidth(std::string_view text, int scale) {
    return int(std::clamp<int64_t>(widthOf(charCount(text), scale), INT_MIN, INT_MAX));
}

void DrawText(canvas::Canvas& c, int x, int y, std::string_view text, canvas::RGBA colour, int scale) {
    drawText(c, x, y, text, colour, scale);
}

void Centred(canvas::Canvas& c, Rect r, std::string_view text, int scale, canvas::RGBA colour) {
    // Being 64-bit, w also widens the sums below, so extreme rectangles do not overflow int.
    const int64_t w = widthOf(charCount(text), scale);
    drawText(c, r.X + (r.W - w) / 2, r.Y + (r.H - int64_t{glyphH} * scale) / 2, text, colour, scale);
}

std::vector<std::string> wrap(std::string_view text, int width) {
    std::vector<std::string> lines;
    for (;;) {
        // Walk the characters, remembering the last space whose preceding
        // text still fits; past the width nothing more can qualify.
        size_t chars = 0, breakAt = std::string_view::npos;
        bool fits = true;
        char32_t ch;
        for (size_t i = 0; i < text.size(); i = nextChar(text, i, ch), ++chars) {
            // chars counts the characters before i, so a space reached below has text before it
            // that fits.
            if (widthOf(chars, 1) > width) {
                fits = false;
                break;
            }
            if (text[i] == ' ') breakAt = i;
        }
        // The loop measures only what precedes each character; the full text is measured here.
        if (fits) fits = widthOf(chars, 1) <= width;
        // A space at index 0 is no usable break, as it would yield an empty line. Empty text gives
        // one empty line.
        if (fits || breakAt == std::string_view::npos || breakAt == 0) {
            lines.emplace_back(text);
            return lines;
        }
        lines.emplace_back(text.substr(0, breakAt));
        text.remove_prefix(breakAt + 1);
    }
}

}  // namespace dipui
