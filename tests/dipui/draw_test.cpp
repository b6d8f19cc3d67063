/*
 * Draws filled and outlined rectangles on tiny canvases and checks the result by counting pixels
 * of one colour or by comparing rows of text. Each canvas starts out in the paper colour, so a
 * pixel in another colour was put there by the call under test.
 */
#include "dipui/draw.h"

#include <gtest/gtest.h>

#include <climits>

#include "art.h"

namespace {

using diptest::art;
using diptest::count;
constexpr canvas::RGBA ink{200, 10, 20, 255};
constexpr canvas::RGBA paper{1, 2, 3, 255};

canvas::Canvas blank(int w, int h) {
    canvas::Canvas c(w, h);
    dipui::Fill(c, {0, 0, w, h}, paper);
    return c;
}

TEST(Fill, ClipsAtEveryEdge) {
    struct Case {
        dipui::Rect r;
        int pixels;
    };
    // The canvas is 8 by 6, 48 pixels. The rectangle at -2,-1 of size 4x3 keeps columns 0 and 1
    // and rows 0 and 1, so 4 pixels. In the first INT_MAX case X + W does not fit an int, so
    // clipping must not depend on that plain sum.
    const Case cases[] = {
        {{1, 1, 3, 2}, 6},    // inside
        {{-2, -1, 4, 3}, 4},  // over the top left corner
        {{6, 4, 5, 5}, 4},    // over the bottom right corner
        {{-5, 2, 20, 1}, 8},  // wider than the canvas
        {{8, 0, 3, 3}, 0},    // just right of it
        {{0, 6, 3, 3}, 0},    // just below it
        {{2, 2, 0, 3}, 0},    // empty
        {{2, 2, -3, 3}, 0},   // negative size
        {{INT_MAX - 1, 0, INT_MAX, 6}, 0},
        {{INT_MIN, INT_MIN, INT_MAX, INT_MAX}, 0},
        {{-1000, -1000, INT_MAX, INT_MAX}, 48},
    };
    for (const auto& tc : cases) {
        auto c = blank(8, 6);
        dipui::Fill(c, tc.r, ink);
        EXPECT_EQ(count(c, ink), tc.pixels) << tc.r.X << "," << tc.r.Y << " " << tc.r.W << "x" << tc.r.H;
    }
}

TEST(Outline, DrawsTheOnePixelBorderOnly) {
    auto c = blank(6, 5);
    dipui::Outline(c, {1, 1, 4, 3}, ink);
    EXPECT_EQ(art(c, ink), (std::vector<std::string>{
                               "......",
                               ".####.",
                               ".#..#.",
                               ".####.",
                               "......",
                           }));
}

TEST(Outline, ClipsAndSkipsEmptyRectangles) {
    auto c = blank(4, 3);
    // It spans x -1 to 1 and y -1 to 8, so the other three sides fall outside.
    dipui::Outline(c, {-1, -1, 3, 10}, ink);  // only its right column is on the canvas
    EXPECT_EQ(art(c, ink), (std::vector<std::string>{".#..", ".#..", ".#.."}));

    auto e = blank(4, 3);
    dipui::Outline(e, {1, 1, 2, 0}, ink);
    dipui::Outline(e, {1, 1, 0, 2}, ink);
    EXPECT_EQ(count(e, ink), 0);
}

TEST(Box, FillsThenOutlines) {
    auto c = blank(5, 4);
    constexpr canvas::RGBA edge{9, 9, 9, 255};
    // A 4x4 border takes 12 pixels and leaves 2x2 for the inside.
    dipui::Box(c, {0, 0, 4, 4}, ink, edge);
    EXPECT_EQ(art(c, ink), (std::vector<std::string>{".....", ".##..", ".##..", "....."}));
    EXPECT_EQ(count(c, edge), 12);
}

}  // namespace
