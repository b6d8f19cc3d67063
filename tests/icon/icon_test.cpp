/*
 * Checks the path from icon text to pixels: ParseIcon turns colour lines and rows of characters
 * into a square picture, and Render scales it to a requested size. Enlarging must keep hard
 * blocks, shrinking must average, and faulty text must give an error with its place.
 */
#include "icon/icon.h"

#include <gtest/gtest.h>

namespace {

using canvas::RGBA;

TEST(Icon, ParsedAndDrawnInWholeBlocksAtMultiplesOfItsSize) {
    // Six digits give an opaque colour; a fourth pair is the opacity, here 0x80 = 128. A dot is a
    // clear pixel.
    auto icon = icontool::ParseIcon("t.txt", "# two by two\ncolour r FF0000\ncolour g 00FF0080\n\nr.\ngr\n");
    ASSERT_TRUE(icon) << icon.error()[0];
    ASSERT_EQ(icon->Size, 2);
    const auto c = icontool::Render(*icon, 6);
    ASSERT_EQ(c.W, 6);
    const RGBA red{255, 0, 0, 255}, clear{0, 0, 0, 0}, green{0, 255, 0, 128};
    for (int y = 0; y < 6; y++)
        for (int x = 0; x < 6; x++) {
            // 6 / 2 = 3, so each art pixel becomes a block of 3 by 3.
            const RGBA want = y < 3 ? (x < 3 ? red : clear) : (x < 3 ? green : red);
            ASSERT_EQ(c.Get(x, y), want) << x << "," << y;
        }
}

TEST(Icon, SmallerSizesAverageByOpacity) {
    // Half the area opaque white, half transparent black: white at half opacity, not grey.
    auto icon = icontool::ParseIcon("t.txt", "colour w FFFFFF\nw.\n.w\n");
    ASSERT_TRUE(icon);
    // Two of four pixels are opaque: 255 / 2 rounds to 128. Colour is weighted by opacity, so the
    // clear pixels do not darken the white.
    EXPECT_EQ(icontool::Render(*icon, 1).Get(0, 0), (RGBA{255, 255, 255, 128}));
    // Three art pixels over two: the middle one is shared.
    auto row = icontool::ParseIcon("t.txt", "colour r FF0000\ncolour b 0000FF\nr.b\nr.b\nr.b\n");
    ASSERT_TRUE(row);
    const auto c = icontool::Render(*row, 2);
    // Each output pixel covers 1.5 columns, one of them coloured: 255 / 1.5 = 170.
    EXPECT_EQ(c.Get(0, 0), (RGBA{255, 0, 0, 170}));
    EXPECT_EQ(c.Get(1, 1), (RGBA{0, 0, 255, 170}));
}

TEST(Icon, ErrorsNameTheLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // Comment and colour lines count towards the line number; an error about the whole text has
    // none.
    const Case cases[] = {
        {"colour r FF00\nr\n", "t.txt:1: expected \"colour C RRGGBB\""},
        {"colour rr FF0000\nr\n", "t.txt:1: expected \"colour C RRGGBB\""},
        {"colour r GG0000\nr\n", "t.txt:1: expected \"colour C RRGGBB\""},
        {"..\n.\n", "t.txt:2: a row of 1 pixels in a picture of 2 rows; the icon is square"},
        {"..\n.x\n", "t.txt:2: 'x' has no colour"},
        {"# nothing\n", "t.txt: no picture"},
    };
    for (const Case& c : cases) {
        auto icon = icontool::ParseIcon("t.txt", c.text);
        ASSERT_FALSE(icon) << c.text;
        EXPECT_EQ(icon.error()[0], c.error);
    }
}

TEST(Icon, TheProgramsIconIsSquareAndOpaqueAtItsCentre) {
    auto icon = icontool::LoadIcon(TORVIK_ICON_ART);
    ASSERT_TRUE(icon) << icon.error()[0];
    EXPECT_EQ(icon->Size, 32);
    const auto c = icontool::Render(*icon, 256);
    // At 256 each of the 32 art pixels is 8 wide, so this is art pixel (16, 16).
    EXPECT_EQ(c.Get(128, 128).A, 255);
    EXPECT_EQ(c.Get(0, 0).A, 0);
}

}  // namespace
