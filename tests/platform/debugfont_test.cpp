#include "platform/debugfont.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr canvas::RGBA ink{200, 100, 50, 255};
constexpr canvas::RGBA paper{1, 2, 3, 255};

canvas::Canvas blank(int w, int h) {
    canvas::Canvas c(w, h);
    canvas::FillRect(c, 0, 0, w, h, paper);
    return c;
}

// The lit pixels of one character drawn alone, as a string of '#' and '.'.
std::string dots(char ch) {
    auto c = blank(DebugCellW, DebugCellH);
    DrawDebugText(c, std::string(1, ch), 0, 0, ink);
    std::string s;
    for (int y = 0; y < c.H; y++)
        for (int x = 0; x < c.W; x++) s += c.Get(x, y) == ink ? '#' : '.';
    return s;
}

// Every printable character has a glyph of its own inside its 5 x 7 box:
// a glyph drawn twice or left empty in the font's data shows here.
TEST(DebugFont, EveryPrintableCharacterHasItsOwnGlyph) {
    std::set<std::string> seen;
    for (char ch = 33; ch < 127; ch++) {
        const std::string d = dots(ch);
        EXPECT_NE(d.find('#'), std::string::npos) << "'" << ch << "' draws nothing";
        EXPECT_TRUE(seen.insert(d).second) << "'" << ch << "' looks like another character";
        for (int y = 0; y < DebugCellH; y++) {
            for (int x = 0; x < DebugCellW; x++) {
                if (x < DebugGlyphW && y < DebugGlyphH) continue;
                EXPECT_EQ(d[static_cast<size_t>(y * DebugCellW + x)], '.') << "'" << ch << "' leaves its box";
            }
        }
    }
    EXPECT_EQ(dots(' ').find('#'), std::string::npos);
}

TEST(DebugFont, OtherBytesDrawAsTheQuestionMark) {
    for (char ch : {'\t', '\r', '\x7f', '\x80', '\xff', '\0'}) EXPECT_EQ(dots(ch), dots('?')) << int(ch);
}

// Lines and cells: each character at its own cell, '\n' back to the
// starting column one cell lower, and only glyph pixels touched.
TEST(DebugFont, LaysOutLinesInCells) {
    auto c = blank(40, 30);
    DrawDebugText(c, "ab\nc", 3, 4, ink);
    auto want = blank(40, 30);
    const struct {
        char ch;
        int x, y;
    } placed[] = {{'a', 3, 4}, {'b', 3 + DebugCellW, 4}, {'c', 3, 4 + DebugCellH}};
    for (const auto& p : placed) {
        const std::string d = dots(p.ch);
        for (int y = 0; y < DebugCellH; y++)
            for (int x = 0; x < DebugCellW; x++)
                if (d[static_cast<size_t>(y * DebugCellW + x)] == '#') want.Set(p.x + x, p.y + y, ink);
    }
    EXPECT_EQ(c.Pix, want.Pix);
}

// Text running off any edge draws the part inside and touches nothing else
// (the sanitizer build catches a write outside the buffer).
TEST(DebugFont, ClipsAtTheCanvasEdges) {
    const std::string text = "WWWWWWWWWW\nWWWWWWWWWW\nWWWWWWWWWW";
    for (auto [x, y] : std::vector<std::pair<int, int>>{
             {-7, -5}, {10, 12}, {-1000, 3}, {2147483600, 0}, {0, -2147483600}}) {
        auto c = blank(16, 16);
        DrawDebugText(c, text, x, y, ink);
        // Drawing the same text into a large canvas, then cutting out the window, gives the same.
        const int margin = 64;
        if (x > -margin && y > -margin && x < margin && y < margin) {
            auto big = blank(16 + 2 * margin, 16 + 2 * margin);
            DrawDebugText(big, text, x + margin, y + margin, ink);
            for (int py = 0; py < 16; py++)
                for (int px = 0; px < 16; px++) EXPECT_EQ(c.Get(px, py), big.Get(px + margin, py + margin));
        }
    }
    canvas::Canvas broken(4, 4);
    broken.Pix.resize(3);  // a buffer that does not match its size is left alone
    DrawDebugText(broken, "W", 0, 0, ink);
    EXPECT_EQ(broken.Pix.size(), 3u);
}

TEST(DebugFont, MeasuresTheBoxOfTheText) {
    struct sizeCase {
        std::string text;
        Size want;
    };
    const sizeCase cases[] = {
        {"", {0, 0}},
        {"abc", {3 * DebugCellW, DebugCellH}},
        {"ab\nabcd\n", {4 * DebugCellW, 3 * DebugCellH}},
        {"\n\n", {0, 3 * DebugCellH}},
    };
    for (const auto& c : cases) EXPECT_EQ(DebugTextSize(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace platform
