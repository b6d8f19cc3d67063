// The test page: ports and switch banks live as hex and lamps, the colour
// test in every palette bank, and a hero that follows the stick.
#include <gtest/gtest.h>

#include "cart_fixture.h"
#include "support/picture.h"

namespace carttest {
namespace {

// The lamps of a port's line, bit 7 first: '#' lit, '.' dark.
std::string lamps(const Cart& c, int line) {
    std::string s;
    for (int col = 10; col < 18; col++) s += c.Tile(col, line) == Sym("tile_box_on") ? '#' : '.';
    return s;
}

TEST(CartTestPage, EveryPortShowsLiveAsHexAndLamps) {
    Cart c;
    c.Boot();
    c.b->SetDSW1(0x3C);
    c.b->SetDSW2(0xA5);
    c.b->SetDSW3(0xF0);
    c.b->SetSystem(0xED);  // service and 2P start: neither leaves the page
    c.b->SetP1(0xEE);
    c.b->SetP2(0x7F);
    // Frames takes its own inputs; run the board directly to keep these.
    c.b->RunFrame();
    struct Row {
        int line;
        const char* hex;
        const char* lamps;
    };
    const Row rows[] = {
        {7, "ED", "...#..#."},  {8, "EE", "...#...#"},  {9, "7F", "#......."},
        {10, "3C", "##....##"}, {11, "A5", ".#.##.#."}, {12, "F0", "....####"},
    };
    for (const Row& r : rows) {
        EXPECT_EQ(c.Text(7, r.line, 2), r.hex) << "line " << r.line;
        EXPECT_EQ(lamps(c, r.line), r.lamps) << "line " << r.line;
    }
}

TEST(CartTestPage, TheHeroFollowsTheStick) {
    Cart c;
    c.Boot();
    // Sprite entry 0: upright x is the Y byte less 17, upright y the X byte.
    auto x = [&] { return c.b->State().SpriteRAM[0][1] - 17; };
    auto y = [&] { return int(c.b->State().SpriteRAM[1][0]); };
    auto mirrored = [&] { return (c.b->State().SpriteRAM[0][0] & 0x80) != 0; };
    const int x0 = x(), y0 = y();
    c.Press(0, kRight, 20);
    EXPECT_EQ(x(), x0 + 20);
    EXPECT_FALSE(mirrored());
    c.Press(0, kLeft, 30);
    EXPECT_EQ(x(), x0 - 10);
    EXPECT_TRUE(mirrored());
    c.Press(0, kUp, 15);
    EXPECT_EQ(y(), y0 - 15);
    c.Press(0, kDown, 5);
    EXPECT_EQ(y(), y0 - 10);
    EXPECT_EQ(x(), x0 - 10);
    // Kick and jump show in the pose.
    c.Press(0, kKick, 1);
    EXPECT_EQ(c.b->State().SpriteRAM[1][1], Sym("spr_hero_kick"));
    c.Press(0, kJump, 1);
    EXPECT_EQ(c.b->State().SpriteRAM[1][1], Sym("spr_hero_jump"));
}

TEST(CartTestPage, SpritesShowFlipsAndPriorities) {
    Cart c;
    c.Boot();
    // Entries 1-4: the letter in the four flips; 5-7 overlap, the lowest on top.
    const uint8_t flips[] = {0x00, 0x80, 0x40, 0xC0};
    for (int k = 1; k <= 4; k++) {
        EXPECT_EQ(c.b->State().SpriteRAM[0][2 * k] & 0xC0, flips[k - 1]);
        EXPECT_EQ(c.b->State().SpriteRAM[1][2 * k + 1], Sym("spr_letter_f"));
    }
    // Entry 5 covers 6 where they meet: the square's pixel at the overlap.
    const canvas::Canvas& up = c.Upright();
    const int sx = c.b->State().SpriteRAM[0][11] - 17 + 12, sy = c.b->State().SpriteRAM[1][10] + 12;
    EXPECT_EQ(up.Get(sx, sy), c.gfx->Palette[c.gfx->SprLUT[16 * Sym("sgrp_square") + 1]]);
}

TEST(CartTestPage, SecondStartStepsThePaletteBank) {
    Cart c;
    c.Boot();
    for (int bank = 1; bank <= 8; bank++) {
        c.Press(kStart2, 0, 2);
        c.Frames(1);
        EXPECT_EQ(c.b->State().PalBank, bank % 8);
        EXPECT_EQ(c.Tile(4, 3), '0' + bank % 8);
    }
}

TEST(CartTestPage, ServiceScrollsThePageAndLettingGoBringsItBack) {
    Cart c;
    c.Boot();
    EXPECT_EQ(c.b->State().Scroll, 0xFF);
    c.Press(0x02, 0, 40);
    EXPECT_EQ(c.b->State().Scroll, 0xFF - 40);
    EXPECT_EQ(c.Text(19, 10, 9), "SCROLL D7");
    c.Frames(25);
    EXPECT_EQ(c.b->State().Scroll, 0xFF - 15);
    c.Frames(25);
    EXPECT_EQ(c.b->State().Scroll, 0xFF);
}

TEST(CartTestPage, Pictures) {
    Cart c;
    c.Frames(60);
    testsupport::ExpectPicture(c.Upright(), 0x88b5e5471d617b03ULL, "cart_testpage_upright");
    testsupport::ExpectPicture(c.Landscape(), 0x76a615a5a05a8fa1ULL, "cart_testpage_landscape");
    for (int i = 0; i < 3; i++) {
        c.Press(kStart2, 0, 2);
        c.Frames(1);
    }
    c.Player = static_cast<uint8_t>(~(kKick | kUp));
    c.Frames(10);
    testsupport::ExpectPicture(c.Landscape(), 0x8da1fc1eed3c46a1ULL, "cart_testpage_bank3_kick");
}

}  // namespace
}  // namespace carttest
