#include <gtest/gtest.h>

#include "art.h"
#include "canvas/png.h"
#include "dipui/screen.h"
#include "fake_machine.h"
#include "fixture_spec.h"
#include "support/picture.h"

namespace {

using diptest::FakeMachine;
constexpr canvas::RGBA white{255, 255, 255, 255};
constexpr canvas::RGBA lever{245, 245, 235, 255};
constexpr canvas::RGBA dim{120, 130, 120, 255};
constexpr canvas::RGBA warning{235, 60, 50, 255};
constexpr canvas::RGBA background{18, 60, 34, 255};

const dipui::Spec& spec() {
    static const dipui::Spec s = diptest::twoBanks();
    return s;
}

canvas::Canvas draw(const dipui::Screen& s, int w = 384, int h = 216) {
    canvas::Canvas c(w, h);
    s.Draw(c);
    return c;
}

// Two banks get the roomier layout: banks 78 apart, switches 8 below the
// reference line, RESET at y 164.
TEST(ScreenDraw, TwoBankLayout) {
    FakeMachine m({0xFE, 0x0F});
    auto s = m.screen(spec());
    m.banks[0] = 0xF8;  // PAIR now matches no entry
    const auto c = draw(s);
    testsupport::ExpectPicture(c, 0x7921db3833c5d410ULL, "screen_two_banks");

    EXPECT_EQ(c.Get(14, 30), white);   // "SWA  (INA F8)"
    EXPECT_EQ(c.Get(14, 108), white);  // "SWB  (INB 0F)"
    // SWA switch 1 is ON: its lever in the upper half of the slot (sy = 42).
    for (int y = 44; y < 53; ++y) EXPECT_EQ(c.Get(22, y), lever) << y;
    for (int y = 53; y < 64; ++y) EXPECT_NE(c.Get(22, y), lever) << y;
    // SWB: "-" under positions 1 to 4, numbers 5 to 8 with levers down (bits 3 to 0 are 1).
    for (int j = 1; j <= 4; ++j) EXPECT_EQ(c.Get(12 * j + 12, 148 + 2), dim) << j;
    for (int j = 5; j <= 8; ++j) EXPECT_EQ(c.Get(12 * j + 10, 120 + 11), lever) << j;
    // "CHANGED" after the 13-character heading of SWA at 13 + 4 x 15.
    EXPECT_EQ(c.Get(73, 30), warning);
    // ONE is ON and warned; PAIR shows "?" in white at the right edge.
    const int onX = 136 + 236 - 7 - 4, qX = 136 + 236 - 3 - 4;
    EXPECT_EQ(c.Get(onX, 34 + 4), warning);
    EXPECT_EQ(c.Get(qX, 49 + 4), white);
    EXPECT_EQ(c.Get(qX + 3, 49 + 4), (canvas::RGBA{50, 70, 55, 255}));
    // The blinking line above RESET, which now stands at y 164.
    EXPECT_EQ(c.Get(14, 156), warning);
}

// Drawing into a canvas of another size clips to it: a smaller one holds the
// same pixels as the corner of a full one, a larger one keeps its margin.
TEST(ScreenDraw, ClipsToTheCanvas) {
    FakeMachine m({0xFE, 0x0F});
    auto s = m.screen(spec());
    s.Focus = 3;
    const auto full = draw(s);
    const auto small = draw(s, 150, 70);
    for (int y = 0; y < small.H; ++y)
        for (int x = 0; x < small.W; ++x) ASSERT_EQ(small.Get(x, y), full.Get(x, y)) << x << "," << y;
    const auto large = draw(s, 400, 230);
    EXPECT_EQ(large.Get(384, 0), (canvas::RGBA{0, 0, 0, 0}));
    EXPECT_EQ(large.Get(0, 216), (canvas::RGBA{0, 0, 0, 0}));
    EXPECT_EQ(large.Get(383, 215), background);
    canvas::Canvas none;
    s.Draw(none);
}

// With many fields the rows run off the bottom and the notes have no room.
TEST(ScreenDraw, ManyFieldsDoNotBreakTheLayout) {
    dipui::Spec many = diptest::twoBanks();
    many.Fields.resize(30, many.Fields[3]);
    FakeMachine m({0xFF, 0x0F});
    auto s = m.screen(many);
    s.Focus = 35;
    EXPECT_EQ(s.rowH(), 11);
    const auto c = draw(s);
    EXPECT_EQ(diptest::count(c, background) > 0, true);
}

}  // namespace
