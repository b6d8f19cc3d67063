/*
 * Checks text measuring, drawing, centring and wrapping against pictures written out as rows of
 * characters. Most drawing cases go through drawn(), which puts text on a new canvas and turns the
 * pixels of one ink colour into '#', so a failure shows the shape that came out. The arithmetic
 * shared by the cases is a glyph 3 wide and 5 high with a step of 4, each multiplied by the scale.
 * Clipping is checked by comparing a small canvas with a window cut from a large one.
 */
#include <gtest/gtest.h>

#include <climits>

#include "art.h"
#include "dipui/draw.h"

namespace {

using diptest::art;
using diptest::count;
constexpr canvas::RGBA ink{250, 250, 0, 255};

// Starts from a new canvas on each call, so pictures from two calls can be compared directly.
std::vector<std::string> drawn(std::string_view text, int w, int h, int x = 0, int y = 0, int scale = 1) {
    canvas::Canvas c(w, h);
    dipui::DrawText(c, x, y, text, ink, scale);
    return art(c, ink);
}

TEST(TextWidth, CountsCharactersNotBytes) {
    struct Case {
        std::string_view text;
        int scale, want;
    };
    // The gap after the last character is not counted, so n characters are (4n - 1) * scale wide:
    // 16 at scale 1 give 63, 2 at scale 2 give 14. Empty text is 0, not -1.
    const Case cases[] = {
        {"", 1, 0},
        {"", 3, 0},
        {"A", 1, 3},
        {"UPRIGHT CONTROLS", 1, 63},
        {"AB", 2, 14},
        {"\xC3\xA9", 1, 3},                      // one two-byte character
        {"\xE2\x82\xAC\xF0\x9F\x98\x80", 1, 7},  // a three- and a four-byte character
        {"\xFF\xC3", 1, 7},                      // two malformed bytes count one each
        {"\xE2\x82", 1, 7},                      // a truncated sequence: its bytes count alone
    };
    for (const auto& tc : cases) EXPECT_EQ(dipui::TextWidth(tc.text, tc.scale), tc.want) << tc.text;
}

TEST(DrawText, DrawsGlyphCellsAndAdvancesFour) {
    EXPECT_EQ(drawn("AZ", 8, 5), (std::vector<std::string>{
                                     "###.###.",
                                     "#.#...#.",
                                     "###..#..",
                                     "#.#.#...",
                                     "#.#.###.",
                                 }));
}

TEST(DrawText, CharactersOutsideTheFontAreQuestionMarks) {
    const auto question = drawn("?", 4, 5);
    // The NUL needs its explicit length; built from the pointer alone, the view would be empty and
    // draw nothing.
    const std::string_view strangers[] = {"a", "\xC3\xA9", "~", "\xFF", std::string_view("\0", 1)};
    for (auto s : strangers) {
        EXPECT_EQ(drawn(s, 4, 5), question) << s;
        // Each one still advances by one cell of 4 pixels.
        std::string two(s);
        two += "1";
        // Row 4 is the bottom row: ".#." of the question mark, a blank column, then "###" of the 1
        // starting at column 4.
        EXPECT_EQ(drawn(two, 8, 5)[4], ".#..###.") << s;
    }
}

TEST(DrawText, SmallXLooksLikeTheAsterisk) {
    EXPECT_EQ(drawn("x", 3, 5), drawn("*", 3, 5));
    EXPECT_EQ(drawn("x", 3, 5), (std::vector<std::string>{"...", "#.#", ".#.", "#.#", "..."}));
}

TEST(DrawText, ScalesEveryCellToABlock) {
    EXPECT_EQ(drawn("1", 6, 10, 0, 0, 2), (std::vector<std::string>{
                                              "..##..",
                                              "..##..",
                                              "####..",
                                              "####..",
                                              "..##..",
                                              "..##..",
                                              "..##..",
                                              "..##..",
                                              "######",
                                              "######",
                                          }));
}

// Drawn at any offset the text must be the same pixels as on a large canvas,
// cut to the small one: nothing wraps to the other side, nothing is lost.
TEST(DrawText, ClipsPixelByPixelAtEveryEdge) {
    // At scale 3 the text is 33 by 15 pixels. With a pad of 40 it spans columns 4 to 81 of the 89
    // wide canvas over the whole loop, so the reference picture is never clipped itself. The
    // offsets run from fully outside on one side to fully outside on the other.
    constexpr int W = 9, H = 7, pad = 40;
    const std::string text = "8W%";
    for (int scale : {1, 2, 3})
        for (int y = -16; y <= H; ++y)
            for (int x = -36; x <= W; ++x) {
                const auto small = drawn(text, W, H, x, y, scale);
                const auto big = drawn(text, W + 2 * pad, H + 2 * pad, x + pad, y + pad, scale);
                for (int row = 0; row < H; ++row)
                    ASSERT_EQ(small[row], big[row + pad].substr(pad, W))
                        << "scale " << scale << " at " << x << "," << y << " row " << row;
            }
}

TEST(DrawText, SurvivesExtremeCoordinatesScalesAndLengths) {
    canvas::Canvas c(16, 8);
    const std::string longText(100000, '8');
    dipui::DrawText(c, INT_MAX, INT_MAX, longText, ink, INT_MAX);
    dipui::DrawText(c, INT_MIN, INT_MIN, longText, ink, INT_MAX);
    // The start is already right of the canvas, and adding even one step of 4 to x would overflow
    // an int.
    dipui::DrawText(c, INT_MAX - 2, 0, longText, ink, 1);
    dipui::DrawText(c, 0, 0, "8", ink, 0);
    dipui::DrawText(c, 0, 0, "8", ink, -2);
    EXPECT_EQ(count(c, ink), 0);
    // 100000 characters advance 400000 pixels, which from INT_MIN still ends far left of column 0.
    dipui::DrawText(c, INT_MIN, 0, longText, ink, 1);  // far to the left: nothing reaches the canvas
    EXPECT_EQ(count(c, ink), 0);
    // The top left cell of the 8 is lit and reaches from -3 to beyond 500 million in both
    // directions, so all 128 pixels take the ink.
    dipui::DrawText(c, -3, -3, "8", ink, INT_MAX / 4);  // one lit block covers the canvas
    EXPECT_EQ(count(c, ink), 16 * 8);
    // There is nothing to compare here; the call just has to return.
    canvas::Canvas none;
    dipui::DrawText(none, 0, 0, "8", ink, 1);
}

TEST(Centred, PlacesTextInTheMiddleTruncatingTowardsZero) {
    canvas::Canvas c(20, 12);
    // That is x = 3 and y = 2. The top row of the 1 lights only its middle column, hence (4, 2),
    // and the whole glyph has 8 lit pixels.
    dipui::Centred(c, {0, 0, 10, 9}, "1", 1, ink);  // x = (10 - 3) / 2, y = (9 - 5) / 2
    EXPECT_EQ(c.Get(3, 3), ink);
    EXPECT_EQ(c.Get(4, 2), ink);
    EXPECT_EQ(count(c, ink), 8);

    canvas::Canvas n(20, 12);
    // Text larger than its box spills over on both sides. -5 / 2 is -2 in C++; rounding down
    // instead would start at x = 7 and light (7, 3).
    dipui::Centred(n, {10, 4, 2, 1}, "11", 1, ink);  // x = 10 + (2 - 7) / 2 = 8, y = 4 + (1 - 5) / 2 = 2
    EXPECT_EQ(n.Get(9, 2), ink);
    EXPECT_EQ(n.Get(8, 3), ink);
    EXPECT_NE(n.Get(7, 3), ink);

    canvas::Canvas e(20, 12);
    dipui::Centred(e, {0, 0, 20, 12}, "", 2, ink);
    EXPECT_EQ(count(e, ink), 0);
}

TEST(Wrap, BreaksAtTheLastSpaceThatFits) {
    using Lines = std::vector<std::string>;
    struct Case {
        std::string_view text;
        int width;
        Lines want;
    };
    // A line fits when its TextWidth is at most the width: the 7 characters of "ABC DEF" take 27.
    // The space at the break is dropped, but just that one, so a second space opens the next line.
    // Without a usable break the rest stays whole, even for a negative width, and empty text still
    // gives one empty line.
    const Case cases[] = {
        {"SETTINGS AS LISTED FOR THE VALDRINE BOARD. SAVED WITH YOUR SETTINGS.",
         244,
         {"SETTINGS AS LISTED FOR THE VALDRINE BOARD. SAVED WITH YOUR", "SETTINGS."}},
        {"F3 OR RIGHT STICK CLICK RESETS ANY TIME.", 244, {"F3 OR RIGHT STICK CLICK RESETS ANY TIME."}},
        {"ABC DEF", 27, {"ABC DEF"}},  // exactly fits
        {"ABC DEF", 26, {"ABC", "DEF"}},
        {"AB CD EF GH", 11, {"AB", "CD", "EF", "GH"}},
        {"ABCDEFGHIJ", 10, {"ABCDEFGHIJ"}},        // no space: one overlong line
        {"ABCDEFGHIJ KL", 10, {"ABCDEFGHIJ KL"}},  // the only space comes too late
        {" ABCDEFGHIJ", 10, {" ABCDEFGHIJ"}},      // a space at position 0 is no break
        {"AB  CDEFGH", 10, {"AB", " CDEFGH"}},     // the remainder starts with a space
        {"\xC3\xA9\xC3\xA9 \xC3\xA9", 7, {"\xC3\xA9\xC3\xA9", "\xC3\xA9"}},  // widths count characters
        {"", 0, {""}},
        {"", -5, {""}},
        {"A B", -5, {"A B"}},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(dipui::wrap(tc.text, tc.width), tc.want) << tc.text << " @ " << tc.width;
}

}  // namespace
