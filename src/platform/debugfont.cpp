/*
 * Turns text into pixels with a font that is read from its own drawing while compiling. The
 * drawing in sheet is checked first, then readSheet packs each glyph row into a byte, and
 * DrawDebugText looks up the bytes of a text in that table and sets the lit pixels one by one.
 * DebugTextSize walks a text by the same line and cell rules without drawing, so a change to
 * either function's handling of '\n' must be made in both. The tables are constants and no state
 * is kept between calls.
 */
#include "platform/debugfont.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>

namespace platform {

namespace {

constexpr char firstChar = ' ';
constexpr int charCount = 95;  // ' ' to '~'
// The 95 characters fill five bands of 16 and a sixth of 15, and six bands of seven lines make the
// 42 lines of sheet.
constexpr int perBand = 16;

// The glyphs as drawn: bands of 16 characters in code order, seven lines each,
// '#' a lit pixel, glyphs one blank apart.
// clang-format off
constexpr std::array<std::string_view, 42> sheet{
    //       !     "     #     $     %     &     '     (     )     *     +     ,     -     .     /
    "..... ..#.. .#.#. .#.#. ..#.. ##... .##.. ..#.. ...#. .#... ..... ..... ..... ..... ..... .....",
    "..... ..#.. .#.#. .#.#. .#### ##..# #..#. ..#.. ..#.. ..#.. ..#.. ..#.. ..... ..... ..... ....#",
    "..... ..#.. ..... ##### #.#.. ...#. #.#.. ..... .#... ...#. #.#.# ..#.. ..... ..... ..... ...#.",
    "..... ..#.. ..... .#.#. .###. ..#.. .#... ..... .#... ...#. .###. ##### ..... ##### ..... ..#..",
    "..... ..#.. ..... ##### ..#.# .#... #.#.# ..... .#... ...#. #.#.# ..#.. .##.. ..... ..... .#...",
    "..... ..... ..... .#.#. ####. #..## #..#. ..... ..#.. ..#.. ..#.. ..#.. ..#.. ..... .##.. #....",
    "..... ..#.. ..... .#.#. ..#.. ...## .##.# ..... ...#. .#... ..... ..... .#... ..... .##.. .....",
    // 0     1     2     3     4     5     6     7     8     9     :     ;     <     =     >     ?
    ".###. ..#.. .###. ##### ...#. ##### ..##. ##### .###. .###. ..... ..... ...#. ..... .#... .###.",
    "#...# .##.. #...# ...#. ..##. #.... .#... ....# #...# #...# .##.. .##.. ..#.. ..... ..#.. #...#",
    "#..## ..#.. ....# ..#.. .#.#. ####. #.... ...#. #...# #...# .##.. .##.. .#... ##### ...#. ....#",
    "#.#.# ..#.. ...#. ...#. #..#. ....# ####. ..#.. .###. .#### ..... ..... #.... ..... ....# ...#.",
    "##..# ..#.. ..#.. ....# ##### ....# #...# .#... #...# ....# .##.. .##.. .#... ##### ...#. ..#..",
    "#...# ..#.. .#... #...# ...#. #...# #...# .#... #...# ...#. .##.. ..#.. ..#.. ..... ..#.. .....",
    ".###. .###. ##### .###. ...#. .###. .###. .#... .###. .##.. ..... .#... ...#. ..... .#... ..#..",
    // @     A     B     C     D     E     F     G     H     I     J     K     L     M     N     O
    ".###. .###. ####. .###. ###.. ##### ##### .###. #...# .###. ..### #...# #.... #...# #...# .###.",
    "#...# #...# #...# #...# #..#. #.... #.... #...# #...# ..#.. ...#. #..#. #.... ##.## #...# #...#",
    "....# #...# #...# #.... #...# #.... #.... #.... #...# ..#.. ...#. #.#.. #.... #.#.# ##..# #...#",
    ".##.# ##### ####. #.... #...# ####. ####. #.### ##### ..#.. ...#. ##... #.... #.#.# #.#.# #...#",
    "#.#.# #...# #...# #.... #...# #.... #.... #...# #...# ..#.. ...#. #.#.. #.... #...# #..## #...#",
    "#.#.# #...# #...# #...# #..#. #.... #.... #...# #...# ..#.. #..#. #..#. #.... #...# #...# #...#",
    ".###. #...# ####. .###. ###.. ##### #.... .#### #...# .###. .##.. #...# ##### #...# #...# .###.",
    // P     Q     R     S     T     U     V     W     X     Y     Z     [     \     ]     ^     _
    "####. .###. ####. .#### ##### #...# #...# #...# #...# #...# ##### .###. ..... .###. ..#.. .....",
    "#...# #...# #...# #.... ..#.. #...# #...# #...# #...# #...# ....# .#... #.... ...#. .#.#. .....",
    "#...# #...# #...# #.... ..#.. #...# #...# #...# .#.#. #...# ...#. .#... .#... ...#. #...# .....",
    "####. #...# ####. .###. ..#.. #...# #...# #.#.# ..#.. .#.#. ..#.. .#... ..#.. ...#. ..... .....",
    "#.... #.#.# #.#.. ....# ..#.. #...# #...# #.#.# .#.#. ..#.. .#... .#... ...#. ...#. ..... .....",
    "#.... #..#. #..#. ....# ..#.. #...# .#.#. #.#.# #...# ..#.. #.... .#... ....# ...#. ..... .....",
    "#.... .##.# #...# ####. ..#.. .###. ..#.. .#.#. #...# ..#.. ##### .###. ..... .###. ..... #####",
    // `     a     b     c     d     e     f     g     h     i     j     k     l     m     n     o
    ".#... ..... #.... ..... ....# ..... ..##. ..... #.... ..#.. ...#. #.... .##.. ..... ..... .....",
    "..#.. ..... #.... ..... ....# ..... .#..# .#### #.... ..... ..... #.... ..#.. ..... ..... .....",
    "..... .###. #.##. .###. .##.# .###. .#... #...# #.##. .##.. ..##. #..#. ..#.. ##.#. #.##. .###.",
    "..... ....# ##..# #.... #..## #...# ###.. #...# ##..# ..#.. ...#. #.#.. ..#.. #.#.# ##..# #...#",
    "..... .#### #...# #.... #...# ##### .#... .#### #...# ..#.. ...#. ##... ..#.. #.#.# #...# #...#",
    "..... #...# #...# #...# #...# #.... .#... ....# #...# ..#.. #..#. #.#.. ..#.. #...# #...# #...#",
    "..... .#### ####. .###. .#### .###. .#... .###. #...# .###. .##.. #..#. .###. #...# #...# .###.",
    // p     q     r     s     t     u     v     w     x     y     z     {     |     }     ~
    "..... ..... ..... ..... .#... ..... ..... ..... ..... ..... ..... ...#. ..#.. .#... .....",
    "####. .#### ..... ..... .#... ..... ..... ..... ..... ..... ..... ..#.. ..#.. ..#.. .....",
    "#...# #...# #.##. .###. ###.. #...# #...# #...# #...# #...# ##### ..#.. ..#.. ..#.. .#...",
    "#...# #...# ##..# #.... .#... #...# #...# #...# .#.#. #...# ...#. .#... ..#.. ...#. #.#.#",
    "####. .#### #.... .###. .#... #...# #...# #.#.# ..#.. .#### ..#.. ..#.. ..#.. ..#.. ...#.",
    "#.... ....# #.... ....# .#..# #..## .#.#. #.#.# .#.#. ....# .#... ..#.. ..#.. ..#.. .....",
    "#.... ....# #.... ####. ..##. .##.# ..#.. .#.#. #...# .###. ##### ...#. ..#.. .#... .....",
};
// clang-format on

constexpr bool sheetIsWellFormed() {
    for (int line = 0; line < static_cast<int>(sheet.size()); line++) {
        const int band = line / DebugGlyphH;
        // The last band is short: band 5 starts at character 80, and 80 + 16 is past 95, so it
        // holds 95 - 80 = 15 glyphs.
        const int glyphs = band * perBand + perBand <= charCount ? perBand : charCount - band * perBand;
        // Each glyph takes its width and one blank, except that no blank follows the last: 16 * 6
        // - 1 = 95 characters in a full band, 15 * 6 - 1 = 89 in the last one. A line left out of
        // the initializer would leave an empty view at the end of the array, which fails here too.
        if (static_cast<int>(sheet[line].size()) != glyphs * (DebugGlyphW + 1) - 1) return false;
        for (size_t i = 0; i < sheet[line].size(); i++) {
            const bool gap = i % (DebugGlyphW + 1) == DebugGlyphW;
            const char got = sheet[line][i];
            // A gap column accepts a blank only, a glyph column '#' or '.' only, so a glyph
            // shifted by one column is caught even when the line's length is right.
            if (gap ? got != ' ' : got != '#' && got != '.') return false;
        }
    }
    // Rounds the number of bands up: (95 + 15) / 16 = 6, times seven lines gives 42.
    return static_cast<int>(sheet.size()) == (charCount + perBand - 1) / perBand * DebugGlyphH;
}
// readSheet takes any character but '#' as unlit, so without this check a slip in the drawing
// would quietly lose a pixel.
static_assert(sheetIsWellFormed(), "every glyph of the sheet is 5 x 7 dots, one blank apart");

// A glyph's rows from the top; bit 4 is the leftmost pixel.
using Glyph = std::array<uint8_t, DebugGlyphH>;

constexpr std::array<Glyph, charCount> readSheet() {
    std::array<Glyph, charCount> glyphs{};
    for (int ch = 0; ch < charCount; ch++) {
        const int band = ch / perBand;
        const size_t column = static_cast<size_t>(ch % perBand) * (DebugGlyphW + 1);
        for (int row = 0; row < DebugGlyphH; row++) {
            const std::string_view line = sheet[static_cast<size_t>(band * DebugGlyphH + row)];
            uint8_t bits = 0;
            // Shifting in from the right moves the first dot read up to bit 4: ".###." becomes 14
            // and "#...#" becomes 17. DrawDebugText relies on this order when it picks a column's
            // bit.
            for (size_t i = 0; i < DebugGlyphW; i++)
                bits = static_cast<uint8_t>(bits << 1 | (line[column + i] == '#'));
            glyphs[static_cast<size_t>(ch)][static_cast<size_t>(row)] = bits;
        }
    }
    return glyphs;
}

// Being constexpr, the table is built by the compiler, and drawing only reads it.
constexpr auto glyphs = readSheet();

const Glyph& glyphOf(char c) {
    // As an unsigned value, a byte of 128 or more lies above the range whether char is signed or
    // not. Text is taken byte by byte, so a UTF-8 character of two bytes shows as two '?'.
    const auto u = static_cast<unsigned char>(c);
    if (u < firstChar || u >= firstChar + charCount) return glyphs['?' - firstChar];
    return glyphs[u - firstChar];
}

}  // namespace

void DrawDebugText(canvas::Canvas& c, std::string_view text, int x, int y, canvas::RGBA colour) {
    // The tests below go by W and H alone, so a canvas that does not report itself whole is left
    // untouched before any pixel is set.
    if (!c.Whole()) return;
    // 64-bit positions: a long text far off the canvas must not overflow int.
    int64_t cx = x, cy = y;
    for (char ch : text) {
        // A line break takes no cell. Other control characters have no such case: a tab or '\r'
        // falls through to glyphOf and shows as '?'.
        if (ch == '\n') {
            cx = x;
            cy += DebugCellH;
            continue;
        }
        const Glyph& g = glyphOf(ch);
        for (int row = 0; row < DebugGlyphH; row++) {
            const int64_t py = cy + row;
            // Clipping goes pixel by pixel while the position still advances, so text that starts
            // off the canvas shows the part that reaches it. With x = -8 the second character
            // starts at -2 and its columns 2 to 4 land on pixels 0 to 2.
            if (py < 0 || py >= c.H) continue;
            for (int col = 0; col < DebugGlyphW; col++) {
                const int64_t px = cx + col;
                // Column 0 shifts by 4 and column 4 by 0, matching the bit order of Glyph. The
                // bounds are tested in 64 bits first, so the casts to int below keep the value.
                if (px < 0 || px >= c.W || !(g[static_cast<size_t>(row)] >> (DebugGlyphW - 1 - col) & 1))
                    continue;
                c.Set(static_cast<int>(px), static_cast<int>(py), colour);
            }
        }
        cx += DebugCellW;
    }
}

// Counts cells first and turns them into pixels at the end: "ab\ncde" has a longest line of 3 and
// 2 lines, giving 18 x 16. A trailing '\n' counts as one more line, so "a\n" is 6 x 16, while
// empty text has no line at all.
Size DebugTextSize(std::string_view text) {
    if (text.empty()) return {};
    int64_t longest = 0, line = 0, lines = 1;
    for (char ch : text) {
        if (ch == '\n') {
            lines++;
            line = 0;
        } else {
            longest = std::max(longest, ++line);
        }
    }
    // The products are formed in 64 bits and capped before the cast. A line of 357,913,942
    // characters is the first whose width at 6 pixels each would pass the largest int.
    constexpr int64_t most = std::numeric_limits<int>::max();
    return {static_cast<int>(std::min(longest * DebugCellW, most)),
            static_cast<int>(std::min(lines * DebugCellH, most))};
}

}  // namespace platform
