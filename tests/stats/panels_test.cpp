/*
 * Checks number formatting, the side panels and the toast against exact strings, chosen pixels and
 * whole-picture hashes. The drawing tests fill a canvas with one flat colour, draw on it once and
 * then look for pixels that differ from that colour or match an expected one. Single pixels show
 * where a layout went wrong, and the hash catches changes between them. Each drawing starts from a
 * new canvas, so no result depends on an earlier one.
 */
#include "stats/panels.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

#include "support/picture.h"

namespace {

// Must differ from the colours the panels and the toast draw with, or a drawn pixel could pass for
// an untouched one.
constexpr canvas::RGBA background{40, 40, 40, 255};

canvas::Canvas blank(int w, int h) {
    canvas::Canvas c(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++) c.Set(x, y, background);
    return c;
}

struct Pixel {
    int x, y;
    canvas::RGBA want;
};

void expectPixels(const canvas::Canvas& c, std::initializer_list<Pixel> pixels) {
    for (const Pixel& p : pixels) EXPECT_EQ(c.Get(p.x, p.y), p.want) << "at (" << p.x << ", " << p.y << ")";
}

// The landscape view's game picture lies between the side areas; panels never touch it.
void expectMiddleUntouched(const canvas::Canvas& c) {
    // Columns 79 to 304, which assumes the canvas 384 pixels wide that the panel tests use. It
    // stops at the first stray pixel, as a misplaced panel could otherwise report thousands.
    for (int y = 0; y < c.H; y++)
        for (int x = 79; x < 305; x++)
            if (c.Get(x, y) != background) {
                ADD_FAILURE() << "panel pixel at (" << x << ", " << y << ")";
                return;
            }
}

TEST(Num, GroupsOfThree) {
    struct Case {
        int64_t v;
        const char* want;
    };
    // 999 and 1000 lie on either side of the first comma, and 1000000 must keep its inner zeros.
    // The smallest int64_t has no positive counterpart, so negating it to format the digits would
    // overflow.
    const Case cases[] = {
        {0, "0"},
        {12, "12"},
        {100, "100"},
        {999, "999"},
        {1000, "1,000"},
        {123456, "123,456"},
        {1234567, "1,234,567"},
        {1000000, "1,000,000"},
        {-1, "-1"},
        {-1234, "-1,234"},
        {std::numeric_limits<int64_t>::max(), "9,223,372,036,854,775,807"},
        {std::numeric_limits<int64_t>::min(), "-9,223,372,036,854,775,808"},
    };
    for (const Case& c : cases) EXPECT_EQ(stats::num(c.v), c.want) << c.v;
}

TEST(HitRate, TenthsOfAPercentTruncated) {
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    struct Case {
        int64_t kicks, foes;
        const char* want;
    };
    // The rate is foes per kick: 2 of 3 is 66.66...% and gives 66.6%, not 66.7%. No kicks or
    // negative counts give 0.0%, and more foes than kicks stop at 100.0%. With max, multiplying by
    // 1000 in 64 bits would overflow. As max is odd, max / 2 is just under half and shows 49.9%,
    // and one more shows 50.0%.
    const Case cases[] = {
        {0, 0, "0.0%"},  {0, 5, "0.0%"},          {-4, 2, "0.0%"},         {9, 3, "33.3%"},
        {3, 2, "66.6%"}, {3, 3, "100.0%"},        {3, 5, "100.0%"},        {1000, 1, "0.1%"},
        {7, -2, "0.0%"}, {max, max - 1, "99.9%"}, {max, max / 2, "49.9%"}, {max, max / 2 + 1, "50.0%"},
    };
    for (const Case& c : cases) {
        stats::Counts counts;
        counts.Kicks = c.kicks;
        counts.Foes = c.foes;
        EXPECT_EQ(stats::HitRate(counts), c.want) << c.foes << " foes for " << c.kicks << " kicks";
    }
}

TEST(Panels, FreshTracker) {
    canvas::Canvas c = blank(384, 216);
    stats::Tracker t;
    stats::DrawPanels(c, t);
    // Characters are 3 pixels wide with a gap of 1, so n of them take 4n - 1. Values are aligned
    // to the right: the four characters of 0.0% take 15 pixels and fill columns 59 to 73.
    expectPixels(c, {
                        {5, 42, stats::brandColour},  // T of TORVIK+
                        {5, 51, stats::mutedColour},  // I of INSERT COIN
                        {5, 60, stats::labelColour},  // K of KICKS
                        {71, 60, stats::white},       // the 0, ending at column 73
                        {73, 60, stats::white},
                        {74, 60, background},
                        {73, 81, stats::white},           // % of 0.0%
                        {59, 81, stats::white},           // its first column: 15 pixels wide
                        {309, 62, stats::headingColour},  // A of ALL TIME
                        {309, 71, stats::labelColour},    // G of GAMES
                        {375, 78, stats::headingColour},  // BEST's value
                        {377, 113, stats::white},         // BEST GAME's 0
                        {310, 120, stats::mutedColour},   // ( of (MOST FOES)
                    });
    expectMiddleUntouched(c);
    testsupport::ExpectPicture(c, 0x9cecde4230e57523ULL, "panels_fresh");
}

TEST(Panels, GameInProgress) {
    canvas::Canvas c = blank(384, 216);
    stats::Tracker t;
    t.Active = true;
    // Filled by position, so reordering the fields would move the numbers. The second is the kicks
    // and the fourth the foes: 3 of 9 gives the 33.3% looked for below.
    t.Game = {0, 9, 14, 3, 12400, 0};
    t.Life = {42, 1234567, 8910, 2345, 987650, 31};
    stats::DrawPanels(c, t);
    expectPixels(c,
                 {
                     {5, 51, stats::headingColour},  // T of THIS GAME
                     {73, 67, stats::white},         // 14 ends at column 73
                     {74 - 19, 81, stats::white},    // 33.3% starts 19 pixels left of 74
                     {378 - 34, 85, stats::white},  // 1,234,567 is 35 pixels wide; 1 lights its middle column
                     {375, 78, stats::headingColour},
                 });
    expectMiddleUntouched(c);
    testsupport::ExpectPicture(c, 0xbbccf092c29924bfULL, "panels_game");
}

TEST(Panels, AWideValueGrowsLeftUncut) {
    canvas::Canvas c = blank(384, 216);
    stats::Tracker t;
    // The 25 characters take 4 * 25 - 1 = 99 pixels and start at column 279. That lies inside the
    // middle area, so the check that it is untouched is left out here.
    t.Life.Kicks = std::numeric_limits<int64_t>::max();  // 25 characters, 99 pixels
    stats::DrawPanels(c, t);
    expectPixels(c, {{378 - 99, 85, stats::white}, {377, 85, stats::white}, {378 - 100, 85, background}});
}

// The band reaches 4 pixels beyond the text on both sides. TORVIK+ ON has 10 characters and is 39
// pixels wide, so it starts at (384 - 39) / 2 = 172 and the band covers 168 to 214. An empty text
// counts as 0 wide and still gets a band of 8 columns.
struct ToastCase {
    const char* name;
    int w, h;
    std::string text;
    int bandLeft, bandRight;  // inclusive columns of the band, clipped to the canvas
    uint64_t hash;
};

TEST(Toast, BandAndText) {
    const ToastCase cases[] = {
        {"toast_landscape", 384, 216, "TORVIK+ ON", 168, 214, 0x1546638e50b945d0ULL},
        {"toast_portrait", 224, 256, "MACHINE RESET", 82, 140, 0x9eb8fa078e4628d7ULL},
        {"toast_empty", 384, 216, "", 188, 195, 0x2a31bdbffe531150ULL},
        {"toast_too_wide", 224, 256, std::string(70, 'W'), 0, 223, 0x88bc9358fe3312d8ULL},
    };
    for (const ToastCase& tc : cases) {
        // Names the case in each failure, as the checks inside the helper would otherwise report
        // the same line for all of them.
        SCOPED_TRACE(tc.name);
        canvas::Canvas c = blank(tc.w, tc.h);
        stats::DrawToast(c, tc.text);
        // Both rows belong to the band, which is 11 rows high, and the text begins 3 rows below
        // its top.
        const int top = tc.h - 33, bottom = tc.h - 23;
        expectPixels(c, {
                            {tc.bandLeft, top, stats::black},
                            {tc.bandRight, top, stats::black},
                            {tc.bandLeft, bottom, stats::black},
                            {tc.bandRight, bottom, stats::black},
                            {tc.bandLeft, top - 1, background},
                            {tc.bandLeft, bottom + 1, background},
                        });
        // A band clipped at the canvas edge has no column beyond it to look at.
        if (tc.bandLeft > 0) expectPixels(c, {{tc.bandLeft - 1, top, background}});
        if (tc.bandRight < tc.w - 1) expectPixels(c, {{tc.bandRight + 1, top, background}});
        if (!tc.text.empty()) {
            // The first character's top left cell is lit for T, M and W.
            int x0 = (tc.w - (4 * static_cast<int>(tc.text.size()) - 1)) / 2;
            // The 70 characters of the widest text take 279 pixels on a canvas of 224, so x0 is
            // negative and the first character lies off the canvas.
            if (x0 >= 0) expectPixels(c, {{x0, tc.h - 30, stats::headingColour}});
        }
        testsupport::ExpectPicture(c, tc.hash, tc.name);
    }
}

}  // namespace
