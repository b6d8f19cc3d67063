/*
 * Checks the board's DIP switch table first as plain data, then through a dipui::Screen built over
 * it, and last as pixels. Each screen test makes a FakeMachine from three bank bytes and asks it
 * for the screen, so clicks land in the machine's banks and records, where the test reads them
 * back. Elements share one index order between Hits() and Focus, which is why focus numbers such
 * as 9, 24 and 30 mean something here. Picture tests draw into a new canvas, then probe single
 * pixels and count colours in rectangles.
 */
#include "board/dips.h"

#include <gtest/gtest.h>

#include <array>
#include <bit>

#include "canvas/png.h"
#include "dipui/fake_machine.h"
#include "dipui/screen.h"
#include "support/picture.h"

namespace {

using board::Dips;
using Bytes = std::vector<uint8_t>;

// ---- The table ----

TEST(Dips, BanksNamePortsDefaultsAndSwitches) {
    const auto& s = Dips();
    EXPECT_EQ(s.Title, "TORVIK DIP SWITCHES");
    ASSERT_EQ(s.Banks.size(), 3u);
    // Position is the bit and the value is the switch number at that bit; 0 marks a bit with no
    // switch. The third bank uses the short list.
    const std::array<int, 8> all{1, 2, 3, 4, 5, 6, 7, 8}, four{1, 2, 3, 4, 0, 0, 0, 0};
    const char* names[] = {"DIPSW1", "DIPSW2", "DIPSW3"};
    const char* ports[] = {"DSW1", "DSW2", "DSW3"};
    const uint8_t defaults[] = {0xFF, 0x5A, 0xFF};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(s.Banks[i].Name, names[i]);
        EXPECT_EQ(s.Banks[i].Port, ports[i]);
        EXPECT_EQ(s.Banks[i].Default, defaults[i]);
        EXPECT_EQ(s.Banks[i].Switch, i == 2 ? four : all);
    }
    // Numbers that the third bank doesn't carry must give -1, not a bit position. In the first
    // bank switch n sits at bit n - 1, so switch 8 is bit 7.
    for (int n = 5; n <= 8; ++n) EXPECT_EQ(s.Banks[2].bitFor(n), -1) << n;
    for (int n = 1; n <= 8; ++n) EXPECT_EQ(s.Banks[0].bitFor(n), n - 1) << n;
    EXPECT_EQ(s.Notes, (std::vector<std::string>{
                           "SETTINGS AS LISTED FOR THE VALDRINE BOARD. SAVED WITH YOUR SETTINGS.",
                           "F3 OR RIGHT STICK CLICK RESETS ANY TIME.",
                       }));
}

TEST(Dips, DefaultsAreAFreshListThatLeavesTheTableAlone) {
    auto d = Dips().Defaults();
    EXPECT_EQ(d, (Bytes{0xFF, 0x5A, 0xFF}));
    // Only the local list changes here; a second call must still give 0x5A.
    d[1] = 0;
    EXPECT_EQ(Dips().Defaults(), (Bytes{0xFF, 0x5A, 0xFF}));
    // Both calls must return the same object, so references taken from Dips() in separate
    // statements look into one table.
    EXPECT_EQ(&Dips(), &Dips());
}

TEST(Dips, CoinFieldsShareOneListOfFifteen) {
    const char* names[] = {
        "1 COIN 1 CREDIT",   "1 COIN 2 CREDITS",  "1 COIN 3 CREDITS",  "1 COIN 4 CREDITS",
        "1 COIN 5 CREDITS",  "1 COIN 6 CREDITS",  "1 COIN 7 CREDITS",  "2 COINS 1 CREDIT",
        "2 COINS 3 CREDITS", "2 COINS 5 CREDITS", "3 COINS 1 CREDIT",  "3 COINS 2 CREDITS",
        "3 COINS 4 CREDITS", "4 COINS 1 CREDIT",  "4 COINS 3 CREDITS",
    };
    const auto& a = Dips().Fields[0].Settings;
    const auto& b = Dips().Fields[1].Settings;
    ASSERT_EQ(a.size(), 16u);
    ASSERT_EQ(b.size(), 16u);
    // Values count down from 15 while the names run in list order. COIN B holds the same number in
    // the high nibble: at i = 7, "2 COINS 1 CREDIT" is 8 for COIN A and 0x80 for COIN B.
    for (int i = 0; i < 15; ++i) {
        EXPECT_EQ(a[i].Name, names[i]);
        EXPECT_EQ(a[i].Value, 15 - i);
        EXPECT_FALSE(a[i].Warn);
        EXPECT_EQ(b[i].Name, names[i]);
        EXPECT_EQ(b[i].Value, (15 - i) * 16);
        EXPECT_FALSE(b[i].Warn);
    }
    EXPECT_EQ(a[15].Name, "FREE PLAY");
    EXPECT_EQ(a[15].Value, 0);
    EXPECT_FALSE(a[15].Warn);
    // Value 0 is where the two lists part: COIN A has a normal setting there, COIN B a warned one.
    EXPECT_EQ(b[15].Name, "INVALID");
    EXPECT_EQ(b[15].Value, 0);
    EXPECT_TRUE(b[15].Warn);
}

TEST(Dips, FieldsInRowOrder) {
    struct Row {
        int bank;
        uint8_t mask;
        std::string_view name, switches;
        std::vector<std::pair<uint8_t, std::string_view>> settings;  // empty: the coin lists
        uint8_t warned;                                              // the value shown as a warning, or 0xFF
    };
    const Row rows[] = {
        {0, 0x0F, "COIN A", "DIPSW1-1..4", {}, 0xFF},
        {0, 0xF0, "COIN B", "DIPSW1-5..8", {}, 0x00},
        {1, 0x03, "LIVES", "DIPSW2-1,2", {{0x03, "2"}, {0x02, "3"}, {0x01, "5"}, {0x00, "7"}}, 0xFF},
        {1, 0x04, "CABINET", "DIPSW2-3", {{0x00, "UPRIGHT"}, {0x04, "COCKTAIL"}}, 0xFF},
        {1,
         0x18,
         "BONUS LIFE",
         "DIPSW2-4,5",
         {{0x18, "30K AND EVERY 70K"}, {0x10, "40K AND EVERY 80K"}, {0x08, "40K"}, {0x00, "50K"}},
         0xFF},
        {1,
         0x60,
         "DIFFICULTY",
         "DIPSW2-6,7",
         {{0x60, "EASY"}, {0x40, "MEDIUM"}, {0x20, "HARD"}, {0x00, "HARDEST"}},
         0xFF},
        {1, 0x80, "DEMO SOUNDS", "DIPSW2-8", {{0x00, "ON"}, {0x80, "OFF"}}, 0xFF},
        {2, 0x01, "FLIP SCREEN", "DIPSW3-1", {{0x01, "OFF"}, {0x00, "ON"}}, 0x00},
        {2, 0x02, "UPRIGHT CONTROLS", "DIPSW3-2", {{0x02, "SINGLE"}, {0x00, "DUAL"}}, 0xFF},
        {2, 0x04, "SERVICE MODE", "DIPSW3-3", {{0x04, "OFF"}, {0x00, "ON"}}, 0x00},
    };
    const auto& s = Dips();
    // Stops the test on a wrong count, because the loop below indexes both lists with the same r.
    ASSERT_EQ(s.Fields.size(), std::size(rows));
    // The bank bytes play no part in the checks; the machine is here because switchRange belongs
    // to the screen.
    diptest::FakeMachine m({0xFF, 0x5A, 0xFF});
    const auto screen = m.screen(s);
    for (size_t r = 0; r < std::size(rows); ++r) {
        const auto& f = s.Fields[r];
        const auto& want = rows[r];
        SCOPED_TRACE(f.Name);
        EXPECT_EQ(f.Bank, want.bank);
        EXPECT_EQ(f.Mask, want.mask);
        EXPECT_EQ(f.Name, want.name);
        EXPECT_EQ(f.Other, "");
        EXPECT_EQ(screen.switchRange(f), want.switches);
        if (!want.settings.empty()) {
            ASSERT_EQ(f.Settings.size(), want.settings.size());
            for (size_t i = 0; i < f.Settings.size(); ++i) {
                EXPECT_EQ(f.Settings[i].Value, want.settings[i].first);
                EXPECT_EQ(f.Settings[i].Name, want.settings[i].second);
            }
        }
        // 0xFF can stand for "no warning" because no mask in the rows covers all eight bits, so no
        // setting has that value. With 0x00, exactly the setting of value 0 must warn, such as ON
        // for SERVICE MODE.
        for (const auto& set : f.Settings) EXPECT_EQ(set.Warn, set.Value == want.warned) << set.Name;
    }
}

// Every combination of a field's bits has a name, and a setting's value
// never leaves its field.
TEST(Dips, EveryValueOfEveryFieldIsNamed) {
    for (const auto& f : Dips().Fields) {
        // A mask of n bits needs 2^n settings: 0x0F needs 16, 0x18 needs 4 and 0x80 needs 2.
        EXPECT_EQ(f.Settings.size(), size_t(1) << std::popcount(f.Mask)) << f.Name;
        for (const auto& set : f.Settings) EXPECT_EQ(set.Value & ~f.Mask, 0) << f.Name << " " << set.Name;
        // Runs through whole bytes, not just values inside the mask, so Describe must drop the
        // other bits before it looks for a name.
        for (int v = 0; v < 256; ++v) EXPECT_NE(f.Describe(uint8_t(v)), "?") << f.Name << " " << v;
    }
}

TEST(Dips, DefaultsReadAsTheFactorySettings) {
    // 0x5A splits into 0x02 for LIVES, 0x00 for CABINET, 0x18 for BONUS LIFE, 0x40 for DIFFICULTY
    // and 0x00 for DEMO SOUNDS, which gives the third to seventh names below.
    const uint8_t bank[] = {0xFF, 0x5A, 0xFF};
    const char* want[] = {"1 COIN 1 CREDIT",
                          "1 COIN 1 CREDIT",
                          "3",
                          "UPRIGHT",
                          "30K AND EVERY 70K",
                          "MEDIUM",
                          "ON",
                          "OFF",
                          "SINGLE",
                          "OFF"};
    const auto& fields = Dips().Fields;
    for (size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields[i].Describe(bank[fields[i].Bank]), want[i]);
    // Bits outside a field's mask never matter.
    EXPECT_EQ(fields[2].Describe(0xFE), "3");
    // 0xF0 leaves 0 under COIN A's mask 0x0F, and 0x0F leaves 0 under COIN B's mask 0xF0.
    EXPECT_EQ(fields[0].Describe(0xF0), "FREE PLAY");
    EXPECT_EQ(fields[1].Describe(0x0F), "INVALID");
}

// ---- The screen over the machine's table ----

TEST(DipsScreen, ThirtyThreeElementsAtTheirPlaces) {
    diptest::FakeMachine m({0xFF, 0x5A, 0xFF});
    const auto s = m.screen(Dips());
    const auto hits = s.Hits();
    // 8 + 8 + 4 switches take indexes 0 to 19, the ten setting rows 20 to 29, and the three
    // buttons 30 to 32. The checks below walk the list in that order with one running index e.
    ASSERT_EQ(hits.size(), 33u);
    const int bankTop[] = {38, 83, 128};
    const int bankSwitches[] = {8, 8, 4};
    int e = 0;
    for (int b = 0; b < 3; ++b) {
        int x = 14;  // the switches of a bank tile x 14 to 119
        for (int j = 1; j <= bankSwitches[b]; ++j, ++e) {
            const auto& h = hits[e];
            EXPECT_EQ(h.kind, dipui::hitSwitch) << e;
            EXPECT_EQ(h.bank, b) << e;
            EXPECT_EQ(h.bit, j - 1) << e;
            EXPECT_EQ(h.R.X, x) << e;
            EXPECT_EQ(h.R.Y, bankTop[b]) << e;
            EXPECT_EQ(h.R.H, 36) << e;
            // Steps by the width the screen reports, so a gap or an overlap shows up as a wrong X
            // at the next switch. Eight switches cover 106 pixels, which 8 does not divide, so
            // their widths can't all be equal.
            x += h.R.W;
        }
        // The third bank stops after four switches, so the right edge at 120 applies to the first
        // two only.
        if (b < 2) {
            EXPECT_EQ(x, 120);
        }
    }
    for (int f = 0; f < 10; ++f, ++e) {
        EXPECT_EQ(hits[e].kind, dipui::hitSetting);
        EXPECT_EQ(hits[e].fld, f);
        // Rows are 13 high at a pitch of 15, leaving two pixels between them; row 4 starts at y
        // 94.
        const dipui::Rect want{136, 34 + 15 * f, 236, 13};
        EXPECT_TRUE(hits[e].R.X == want.X && hits[e].R.Y == want.Y && hits[e].R.W == want.W &&
                    hits[e].R.H == want.H)
            << e;
    }
    struct Button {
        int kind;
        dipui::Rect r;
    };
    const Button buttons[] = {{dipui::hitReset, {14, 172, 112, 18}},
                              {dipui::hitDefaults, {14, 196, 54, 14}},
                              {dipui::hitClose, {72, 196, 54, 14}}};
    for (const auto& b : buttons) {
        const auto& h = hits[e++];
        EXPECT_EQ(h.kind, b.kind);
        EXPECT_TRUE(h.R.X == b.r.X && h.R.Y == b.r.Y && h.R.W == b.r.W && h.R.H == b.r.H) << h.kind;
        // The OR is zero only if all three are zero: a button carries no bank, bit or field.
        EXPECT_EQ(h.bank | h.bit | h.fld, 0);
    }
}

TEST(DipsScreen, ClickOnSwitchOneOfTheFirstBank) {
    diptest::FakeMachine m({0xFF, 0x5A, 0xFF});
    auto s = m.screen(Dips());
    // The point lies in the first element, x from 14 and y 38 to 73. The click flips bit 0, so
    // 0xFF becomes 0xFE with one write and one change notice.
    ASSERT_TRUE(s.ClickAt(20, 50));
    EXPECT_EQ(s.Focus, 0);
    EXPECT_EQ(m.writes, (std::vector<std::pair<int, uint8_t>>{{0, 0xFE}}));
    EXPECT_EQ(m.changed, 1);
    EXPECT_TRUE(m.said.empty());
}

TEST(DipsScreen, RowClicksCycleInListOrder) {
    struct Case {
        int row;
        Bytes start;
        std::vector<uint8_t> after;  // the bank byte after each click
    };
    const Case cases[] = {
        {2, {0xFF, 0x5A, 0xFF}, {0x59, 0x58, 0x5B, 0x5A}},  // LIVES 3, 5, 7, 2, 3
        {0, {0xF1, 0x5A, 0xFF}, {0xF0, 0xFF}},              // COIN A passes FREE PLAY
        {1, {0x1F, 0x5A, 0xFF}, {0x0F, 0xFF}},              // COIN B passes INVALID
    };
    for (const auto& tc : cases) {
        // A machine and screen per case, so no clicks or focus carry over from the row before.
        diptest::FakeMachine m(tc.start);
        auto s = m.screen(Dips());
        const int bank = Dips().Fields[tc.row].Bank;
        for (uint8_t want : tc.after) {
            // Five pixels below the row's top, inside its height of 13. Each click writes the next
            // setting's value into the field and keeps the rest of the byte: LIVES goes from 0x5A
            // to 0x59, and after 0x58 wraps to the head of the list with 0x5B.
            ASSERT_TRUE(s.ClickAt(140, 34 + 15 * tc.row + 5));
            EXPECT_EQ(m.banks[bank], want) << Dips().Fields[tc.row].Name;
        }
        // Rows follow the 20 switches in the element order, so a click on LIVES, row 2, leaves the
        // focus at 22.
        EXPECT_EQ(s.Focus, 20 + tc.row);
    }
}

TEST(DipsScreen, FocusWrapsBetweenCloseAndTheFirstSwitch) {
    diptest::FakeMachine m({0xFF, 0x5A, 0xFF});
    auto s = m.screen(Dips());
    // On a new screen the first step back lands on element 0; only the next one wraps to 32, the
    // CLOSE button.
    s.Move(-1);
    EXPECT_EQ(s.Focus, 0);
    s.Move(-1);
    EXPECT_EQ(s.Focus, 32);
    s.Move(1);
    EXPECT_EQ(s.Focus, 0);
}

// ---- The screen's picture ----

constexpr canvas::RGBA white{255, 255, 255, 255};
// The tests compare these colours exactly, so a changed shade in the drawing has to be changed
// here too.
constexpr canvas::RGBA lever{245, 245, 235, 255};
constexpr canvas::RGBA dim{120, 130, 120, 255};
constexpr canvas::RGBA focus{255, 220, 60, 255};
constexpr canvas::RGBA warning{235, 60, 50, 255};
constexpr canvas::RGBA slot{70, 10, 10, 255};
constexpr canvas::RGBA rowFill{50, 70, 55, 255};
constexpr canvas::RGBA resetFill{170, 25, 25, 255};

canvas::Canvas draw(const dipui::Screen& s) {
    canvas::Canvas c(384, 216);
    s.Draw(c);
    return c;
}

// Counts the pixels of exactly this colour. The right and bottom edges are excluded, so {14, y -
// 1, 100, 1} is a single row from x 14 to 113.
int countIn(const canvas::Canvas& c, dipui::Rect r, canvas::RGBA colour) {
    int n = 0;
    for (int y = r.Y; y < r.Y + r.H; ++y)
        for (int x = r.X; x < r.X + r.W; ++x) n += c.Get(x, y) == colour;
    return n;
}

TEST(DipsPicture, DefaultBanks) {
    diptest::FakeMachine m({0xFF, 0x5A, 0xFF});
    const auto s = m.screen(Dips());
    const auto c = draw(s);
    testsupport::ExpectPicture(c, 0x74d82684cad159a4ULL, "dips_default");

    // Bank headings: the top row of their D stands at y 30, 75 and 120.
    for (int y : {30, 75, 120}) {
        EXPECT_EQ(c.Get(14, y), white) << y;
        // No white in the row above proves that y is the top of the heading and not a row further
        // down the letters.
        EXPECT_EQ(countIn(c, {14, y - 1, 100, 1}, white), 0) << y;
    }
    // The switch numbers stand at y 66, 111 and 156 ("1" has its stem at x 25).
    for (int y : {66, 111, 156}) EXPECT_EQ(c.Get(25, y), white) << y;
    // Slots of DIPSW1 from x 20 to 113; DIPSW3 has "-" and no lever at 5 to 8.
    EXPECT_EQ(c.Get(20, 44), slot);
    EXPECT_EQ(c.Get(113, 44), slot);
    for (int j = 5; j <= 8; ++j) {
        // The slot area is 10 by 22, so 220 slot-coloured pixels mean nothing is drawn over it.
        EXPECT_EQ(countIn(c, {12 * j + 8, 130, 10, 22}, slot), 220) << j;
        EXPECT_EQ(c.Get(12 * j + 12, 158), dim) << j;
    }
    // DIPSW2 0x5A: switch 1 ON (lever up), switch 2 OFF (lever down).
    EXPECT_EQ(countIn(c, {22, 87, 6, 9}, lever), 54);
    // A lever is 6 by 9, or 54 pixels. A clear bit is ON: 0x5A has bit 0 clear and bit 1 set, so
    // switch 1's lever starts at y 87 and switch 2's at y 96.
    EXPECT_EQ(countIn(c, {34, 96, 6, 9}, lever), 54);
    // Rows: names at x 140, switch references at 213, values right-aligned.
    const int bonusY = 34 + 15 * 4 + 4;
    EXPECT_EQ(c.Get(140, bonusY), canvas::RGBA(120, 220, 90, 255));
    EXPECT_EQ(c.Get(213, bonusY), dim);
    EXPECT_EQ(c.Get(301, bonusY), white);  // "30K AND EVERY 70K"
    // The row colour just left of the white pixel fixes the column where the value begins.
    EXPECT_EQ(c.Get(300, bonusY), rowFill);
    // Buttons.
    EXPECT_EQ(c.Get(51, 176), lever);  // "RESET"
    EXPECT_EQ(c.Get(50, 176), resetFill);
    EXPECT_EQ(c.Get(25, 200), white);  // "DEFAULTS"
    EXPECT_EQ(c.Get(89, 200), white);  // "CLOSE"
    // Nothing is pending: no "CHANGED", no blinking line.
    EXPECT_EQ(countIn(c, {0, 0, 384, 216}, warning), 0);
    // The title shares its colour with the focus outline; equal counts mean that none of it
    // appears from y 20 down.
    EXPECT_EQ(countIn(c, {0, 0, 384, 216}, focus), countIn(c, {0, 0, 384, 20}, focus));  // the title only
}

TEST(DipsPicture, NotesWrapAndStopAboveTheBottom) {
    diptest::FakeMachine m({0xFF, 0x5A, 0xFF});
    const auto c = draw(m.screen(Dips()));
    // "SETTINGS" opens the first two pieces at y 188 and 196, "F3" the third at 204.
    for (int y : {188, 196, 204}) EXPECT_EQ(c.Get(136, y), dim) << y;
    EXPECT_EQ(countIn(c, {136, 188, 240, 5}, dim) > 0, true);
    // The help line would start at y 212: it is not drawn.
    EXPECT_EQ(countIn(c, {130, 209, 254, 7}, dim), 0);
}

TEST(DipsPicture, FocusedElements) {
    diptest::FakeMachine m({0xFF, 0x5A, 0xFF});
    auto s = m.screen(Dips());
    const auto none = draw(s);
    // Index 8 is the second bank's first switch, so 9 is its second.
    s.Focus = 9;  // DIPSW2 switch 2
    const auto sw = draw(s);
    testsupport::ExpectPicture(sw, 0xf8e95e6c3ee6d8d4ULL, "dips_focus_switch");
    // A one-pixel outline of a 12 by 24 box: two full edges of 12 and two sides of 22 without the
    // corners, 68 pixels in all.
    EXPECT_EQ(countIn(sw, {31, 84, 12, 24}, focus), 2 * 12 + 2 * 22);
    s.Focus = 24;  // BONUS LIFE
    const auto row = draw(s);
    testsupport::ExpectPicture(row, 0x3fd7cd63e93d3fccULL, "dips_focus_row");
    EXPECT_EQ(countIn(row, {136, 94, 236, 13}, focus), 2 * 236 + 2 * 11);
    s.Focus = 30;  // RESET
    EXPECT_EQ(countIn(draw(s), {14, 172, 112, 18}, focus), 2 * 112 + 2 * 16);
    // An index outside 0 to 32 must draw the same picture as a new screen, with no outline and no
    // failure; 33 is the first past the end.
    for (int f : {-1, 33, 1000}) {
        s.Focus = f;
        EXPECT_EQ(canvas::Hash(draw(s)), canvas::Hash(none)) << f;
    }
}

TEST(DipsPicture, PendingChangesBlink) {
    diptest::FakeMachine m({0xFF, 0x5A, 0xFF});
    auto s = m.screen(Dips());
    // Set behind the screen's back, with no click. The screen still holds the earlier bytes in
    // Boot, so the first and third banks now count as changed.
    m.banks = {0xF0, 0x5A, 0xFB};  // FREE PLAY, service mode ON
    s.Frames = 0;
    const auto shown = draw(s);
    testsupport::ExpectPicture(shown, 0x293fc13a72727a3bULL, "dips_pending_shown");
    s.Frames = 20;
    const auto hidden = draw(s);
    testsupport::ExpectPicture(hidden, 0xd450997f40f99b4aULL, "dips_pending_hidden");

    const dipui::Rect line{14, 164, 112, 5};
    EXPECT_GT(countIn(shown, line, warning), 0);
    EXPECT_EQ(countIn(hidden, line, warning), 0);
    // "CHANGED" two character places after "DIPSW1  (DSW1 F0)" (17 characters): x 89.
    EXPECT_EQ(shown.Get(89, 30), warning);
    EXPECT_EQ(countIn(shown, {80, 75, 100, 5}, warning), 0);  // DIPSW2 is unchanged
    EXPECT_GT(countIn(shown, {80, 120, 100, 5}, warning), 0);
    // The service mode value is warned.
    EXPECT_GT(countIn(shown, {300, 34 + 15 * 9, 72, 13}, warning), 0);

    struct Case {
        int frames;
        bool shown;
    };
    // Shown for 20 frames, then hidden for 20. The cases sit on both sides of the switches at 40
    // and 60, and at 19 and 39 just before the others.
    const Case cases[] = {{19, true}, {39, false}, {40, true}, {59, true}, {60, false}};
    for (const auto& tc : cases) {
        s.Frames = tc.frames;
        EXPECT_EQ(countIn(draw(s), line, warning) > 0, tc.shown) << tc.frames;
    }

    // A reset takes the new values: every marker is gone.
    s.Reset();
    // Frame 0 is in the shown half of the blink, so a missing line after the reset can't be put
    // down to the blink.
    s.Frames = 0;
    const auto after = draw(s);
    // Stops at y 164, above the SERVICE MODE row that starts at 169, whose value keeps the warning
    // colour.
    EXPECT_EQ(countIn(after, {0, 0, 384, 165}, warning), 0);
    EXPECT_EQ(countIn(after, line, warning), 0);
    // The reset accepts the current banks and doesn't restore defaults, so service mode stays ON.
    EXPECT_GT(countIn(after, {300, 34 + 15 * 9, 72, 13}, warning), 0);  // still a warned value
}

TEST(DipsPicture, DrawingOnlyReads) {
    // Zero bytes select INVALID, FLIP SCREEN ON and SERVICE MODE ON, so the drawing meets its
    // warned settings in this test.
    diptest::FakeMachine m({0x00, 0x00, 0x00});
    auto s = m.screen(Dips());
    s.Focus = 3;
    s.Frames = 7;
    const Bytes boot = s.Boot;
    canvas::Canvas c(384, 216);
    s.Draw(c);
    s.DrawButton(c, {3, 197, 73, 16}, true, false);
    EXPECT_TRUE(m.writes.empty());
    // Adding the two counters checks both in one line.
    EXPECT_EQ(m.changed + m.resets, 0);
    EXPECT_TRUE(m.said.empty());
    EXPECT_EQ(s.Focus, 3);
    EXPECT_EQ(s.Boot, boot);
}

// ---- The DIP button ----

canvas::Canvas button(const dipui::Screen& s, bool hover, bool busy) {
    // Just wide enough for the button, which covers x 3 to 75 and y 197 to 212.
    canvas::Canvas c(80, 216);
    s.DrawButton(c, {3, 197, 73, 16}, hover, busy);
    return c;
}

TEST(DipsButton, ThreeStates) {
    diptest::FakeMachine m({0xFF, 0x5A, 0xFF});
    const auto s = m.screen(Dips());
    const auto idle = button(s, false, false), hover = button(s, true, false), busy = button(s, true, true);
    testsupport::ExpectPicture(idle, 0x28ff9f8e4b3b0e9dULL, "dips_button_idle");
    testsupport::ExpectPicture(hover, 0x700aa38723950a2dULL, "dips_button_hover");
    testsupport::ExpectPicture(busy, 0x5e7db5de2bebe95fULL, "dips_button_busy");
    // "DIP SWITCHES" is 47 pixels wide: it starts at x 16, y 202.
    EXPECT_EQ(idle.Get(16, 202), white);
    // (3, 197) is the corner of the border and (4, 198), used below, the first pixel of the fill.
    // Hover turns the border to the focus colour.
    EXPECT_EQ(idle.Get(3, 197), canvas::RGBA(80, 110, 85, 255));
    EXPECT_EQ(hover.Get(3, 197), focus);
    EXPECT_EQ(busy.Get(3, 197), canvas::RGBA(45, 52, 45, 255));
    EXPECT_EQ(busy.Get(16, 202), canvas::RGBA(70, 78, 70, 255));
    EXPECT_EQ(busy.Get(4, 198), canvas::RGBA(22, 26, 22, 255));
    EXPECT_EQ(canvas::Hash(busy), canvas::Hash(button(s, false, true)));  // hover ignored while busy
}

TEST(DipsButton, StarMarksSwitchesAwayFromTheFactory) {
    diptest::FakeMachine m({0xFF, 0x5A, 0xFF});
    auto s = m.screen(Dips());
    const auto plain = button(s, false, false);
    // Clears one switch bit against the default 0xFF, which is enough for the star.
    m.banks[2] = 0xFB;
    const auto starred = button(s, false, false);
    // "DIP SWITCHES *" is 55 pixels wide: it starts at x 12, its star at x 64.
    EXPECT_EQ(starred.Get(12, 202), white);
    EXPECT_EQ(starred.Get(64, 203), white);
    // The plain label ends at x 62, so x 64 is white only when the star is there.
    EXPECT_NE(plain.Get(64, 203), white);
    // Back at the factory values, the star goes even though a reset is still due.
    m.banks[2] = 0xFF;
    // Pending() compares the banks with Boot, while the star compares them with the table's
    // defaults. This sets the two apart: a reset is due, yet the button must look plain.
    s.Boot = {0x00, 0x00, 0x00};
    ASSERT_TRUE(s.Pending());
    EXPECT_EQ(canvas::Hash(button(s, false, false)), canvas::Hash(plain));
}

}  // namespace
