/*
 * Drives the DIP switch screen against a fake machine that holds the bank bytes and records each
 * callback. Clicks, focus moves and activation go through the list from Hits, whose order fixes
 * the index numbers used here. A click on a switch or a row writes the changed bank byte through
 * the machine and then reports it. Boot holds the values the machine was last started with, and
 * Pending compares the present bytes with it.
 */
#include "dipui/screen.h"

#include <gtest/gtest.h>

#include "fake_machine.h"
#include "fixture_spec.h"

namespace {

using diptest::FakeMachine;
using Bytes = std::vector<uint8_t>;

const dipui::Spec& spec() {
    // The screen keeps a pointer to its description, so that must outlive the screen. The static
    // does, and it gives one address to compare with.
    static const dipui::Spec s = diptest::twoBanks();
    return s;
}

dipui::Spec withFields(int m) {
    dipui::Spec s = diptest::twoBanks();
    // Cuts the list to m fields or pads it with copies of the first one, so only the count matters
    // to the layout.
    s.Fields.resize(size_t(m), s.Fields[0]);
    return s;
}

dipui::Spec withBanks(int n) {
    dipui::Spec s = diptest::twoBanks();
    // The fields stay as they are: with one bank, REVERSED still names bank 1, which is then
    // outside the description.
    s.Banks.resize(size_t(n), s.Banks[0]);
    return s;
}

TEST(Screen, NewStartsClosedUnfocusedWithBootFromTheMachine) {
    FakeMachine m({0x12, 0x34});
    const auto s = m.screen(spec(), false);
    EXPECT_EQ(s.Spec, &spec());
    EXPECT_FALSE(s.Open);
    EXPECT_EQ(s.Focus, -1);
    EXPECT_EQ(s.Frames, 0);
    // Boot comes from the machine's own bytes, not from the factory values FF and 0F.
    EXPECT_EQ(s.Boot, (Bytes{0x12, 0x34}));
    EXPECT_FALSE(s.OnReset || s.Changed || s.Say);
    EXPECT_TRUE(m.writes.empty());
}

TEST(Screen, LayoutDependsOnBankAndFieldCounts) {
    struct Case {
        int banks, fields;
        int bankY1, bankY2, body, rowH, resetY;
    };
    // One or two banks stand 78 apart (34, 112, 190), three only 45 (34, 79, 124). Rows are 15
    // high up to ten fields, then shrink to 11 and stay there, even with 40 fields.
    const Case cases[] = {
        {1, 4, 112, 190, 30, 15, 164},  {2, 10, 112, 190, 30, 15, 164}, {3, 4, 79, 124, 26, 15, 172},
        {2, 11, 112, 190, 30, 13, 164}, {2, 12, 112, 190, 30, 12, 164}, {2, 13, 112, 190, 30, 11, 164},
        {2, 14, 112, 190, 30, 11, 164}, {2, 40, 112, 190, 30, 11, 164},
    };
    for (const auto& tc : cases) {
        dipui::Spec sp = withFields(tc.fields);
        // withFields leaves two banks, so the count is set here, and the machine below gets as
        // many bytes.
        sp.Banks.resize(size_t(tc.banks), sp.Banks[0]);
        FakeMachine m(Bytes(size_t(tc.banks), 0xFF));
        const auto s = m.screen(sp);
        EXPECT_EQ(s.bankY(0), 34);
        EXPECT_EQ(s.bankY(1), tc.bankY1) << tc.banks;
        EXPECT_EQ(s.bankY(2), tc.bankY2) << tc.banks;
        EXPECT_EQ(s.bankBodyH(), tc.body) << tc.banks;
        EXPECT_EQ(s.rowH(), tc.rowH) << tc.fields;
        EXPECT_EQ(s.resetY(), tc.resetY) << tc.banks;
    }
}

TEST(Screen, HitsListWiredSwitchesThenRowsThenButtons) {
    FakeMachine m({0xFF, 0x0F});
    const auto s = m.screen(spec());
    const auto hits = s.Hits();
    // Indices 0 to 7 are SWA's switches, 8 to 11 SWB's four wired ones, 12 to 15 the rows, 16
    // RESET, 17 the factory settings and 18 CLOSE. Later tests use these numbers directly, so a
    // change in the order breaks them as well.
    ASSERT_EQ(hits.size(), 8u + 4u + 4u + 3u);
    // SWB carries switches 5 to 8 on bits 3 down to 0; positions 1 to 4 have none.
    const int bits[] = {3, 2, 1, 0};
    // Positions are 12 pixels apart and the unwired ones keep their space, so switch 5 is at 67
    // and not at the left end.
    const int xs[] = {67, 79, 91, 103};
    for (int e = 8; e < 12; ++e) {
        EXPECT_EQ(hits[e].kind, dipui::hitSwitch);
        EXPECT_EQ(hits[e].bank, 1);
        EXPECT_EQ(hits[e].bit, bits[e - 8]);
        EXPECT_EQ(hits[e].R.X, xs[e - 8]);
        EXPECT_EQ(hits[e].R.Y, 116);
        EXPECT_EQ(hits[e].R.H, 40);
    }
    for (int f = 0; f < 4; ++f) {
        const auto& h = hits[12 + f];
        EXPECT_EQ(h.kind, dipui::hitSetting);
        EXPECT_EQ(h.fld, f);
        // Zero even for the last row, whose field lives in bank 1: a row is identified by fld, and
        // the bank must be looked up from the field.
        EXPECT_EQ(h.bank, 0);
        EXPECT_EQ(h.R.Y, 34 + 15 * f);
    }
    EXPECT_EQ(hits[16].kind, dipui::hitReset);
    EXPECT_EQ(hits[16].R.Y, 164);
    EXPECT_EQ(hits[17].kind, dipui::hitDefaults);
    EXPECT_EQ(hits[17].R.Y, 188);
    EXPECT_EQ(hits[18].kind, dipui::hitClose);
    EXPECT_EQ(hits[18].R.X, 72);
}

TEST(Screen, SwitchRangeNamesTheExtremeSwitches) {
    FakeMachine m({0xFF, 0x0F});
    const auto s = m.screen(spec());
    struct Case {
        int bank;
        uint8_t mask;
        std::string_view want;
    };
    // Two neighbours are joined by a comma, anything wider by dots. B0 has bits 4, 5 and 7,
    // switches 5, 6 and 8, and prints as 5..8. In SWB bits 0 and 1 are switches 8 and 7, yet the
    // smaller number comes first.
    const Case cases[] = {
        {0, 0x01, "SWA-1"},    {0, 0x80, "SWA-8"},    {0, 0x06, "SWA-2,3"}, {0, 0x05, "SWA-1..3"},
        {0, 0xB0, "SWA-5..8"},  // a gap still prints one range
        {0, 0x0F, "SWA-1..4"}, {1, 0x0F, "SWB-5..8"}, {1, 0x03, "SWB-7,8"}, {1, 0x04, "SWB-6"},
    };
    for (const auto& tc : cases) {
        dipui::Field f{tc.bank, tc.mask, "F", {{0, "Z"}}, ""};
        EXPECT_EQ(s.switchRange(f), tc.want) << int(tc.mask);
    }
}

TEST(Screen, MoveStartsAtTheFirstSwitchAndWraps) {
    FakeMachine m({0xFF, 0x0F});
    auto s = m.screen(spec());
    const int last = int(s.Hits().size()) - 1;
    struct Case {
        int from, d, to;
    };
    // A negative focus goes to 0 in either direction. Otherwise the sum wraps over the 19
    // elements: 21 + 1 = 22 gives 3, and a step of 38 is two full turns and ends where it began.
    const Case cases[] = {
        {-1, -1, 0}, {-1, 1, 0},       {-7, 1, 0},
        {0, 1, 1},   {0, -1, last},    {last, 1, 0},
        {5, -1, 4},  {last + 3, 1, 3}, {2, 2 * (last + 1), 2},
    };
    for (const auto& tc : cases) {
        s.Focus = tc.from;
        s.Move(tc.d);
        EXPECT_EQ(s.Focus, tc.to) << tc.from << " by " << tc.d;
    }
}

TEST(Screen, ClickingASwitchFlipsItsBitAndReportsTheChange) {
    FakeMachine m({0xFF, 0x0F});
    auto s = m.screen(spec());
    // Switch 8 starts at x 103 and its area runs from y 116 to 155, so the point is inside element
    // 11.
    ASSERT_TRUE(s.ClickAt(110, 120));  // SWB switch 8, bit 0
    EXPECT_EQ(s.Focus, 11);
    EXPECT_EQ(m.writes, (std::vector<std::pair<int, uint8_t>>{{1, 0x0E}}));
    EXPECT_EQ(m.changed, 1);
    EXPECT_TRUE(m.said.empty());
    ASSERT_TRUE(s.ClickAt(110, 120));
    EXPECT_EQ(m.banks[1], 0x0F);
    EXPECT_EQ(m.changed, 2);
}

TEST(Screen, ClickingARowStepsThroughItsSettings) {
    struct Case {
        int field;
        uint8_t before, after;
    };
    // For PAIR, FF holds 06 under the mask, which is A; the next entry B is 04, so the byte
    // becomes FD. GAP in 4F reads 00, which is Y, and wraps to X: 4F with B0 set is FF. In 1F it
    // reads 10, which is not listed, so it goes to X: 0F with B0 set is BF.
    const Case cases[] = {
        {0, 0xFF, 0xFE}, {0, 0xFE, 0xFF},                   // two values
        {1, 0xFF, 0xFD}, {1, 0xFD, 0xFB}, {1, 0xFB, 0xFF},  // A, B, C, back to A
        {1, 0xF9, 0xFF},                                    // unlisted bits jump to the first entry
        {2, 0x4F, 0xFF},                                    // bits outside the mask keep their state
        {2, 0x1F, 0xBF},                                    // Other does not count as an entry
    };
    for (const auto& tc : cases) {
        FakeMachine m({tc.before, 0x0F});
        auto s = m.screen(spec());
        s.Click(s.Hits()[12 + tc.field]);
        EXPECT_EQ(m.banks[0], tc.after) << tc.field << " from " << int(tc.before);
        EXPECT_EQ(m.changed, 1);
    }
}

TEST(Screen, DefaultsWritesEveryBankAndReportsOnce) {
    for (bool hooks : {true, false}) {
        FakeMachine m({0x00, 0x0F});
        auto s = m.screen(spec(), hooks);
        s.Click(s.Hits()[17]);
        // Bank 1 is written although it already holds its factory value, and the two writes make a
        // single Changed call.
        EXPECT_EQ(m.writes, (std::vector<std::pair<int, uint8_t>>{{0, 0xFF}, {1, 0x0F}})) << hooks;
        EXPECT_EQ(m.changed, hooks ? 1 : 0);
        EXPECT_EQ(m.said, hooks ? std::vector<std::string>{"FACTORY SETTINGS"} : std::vector<std::string>{});
        EXPECT_EQ(s.Boot, (Bytes{0x00, 0x0F}));  // untouched: the machine still runs the old values
        EXPECT_TRUE(s.Pending());
        EXPECT_TRUE(s.AtDefaults());
    }
}

TEST(Screen, ResetRestartsTheMachineThenTakesItsValues) {
    FakeMachine m({0xFF, 0x0F});
    auto s = m.screen(spec());
    // Changed behind the screen's back, so Boot still holds FF and 0F and a restart is pending.
    m.banks = {0x01, 0x02};
    m.afterReset = {0x03, 0x04};  // what the restarted machine holds
    ASSERT_TRUE(s.Pending());
    s.Focus = 16;
    s.Activate();
    EXPECT_EQ(m.resets, 1);
    // These are the bytes from after the restart. If the screen read the banks before calling
    // OnReset, Boot would be 01 and 02 and Pending would stay true.
    EXPECT_EQ(s.Boot, (Bytes{0x03, 0x04}));
    EXPECT_FALSE(s.Pending());
    EXPECT_EQ(m.said, std::vector<std::string>{"MACHINE RESET"});
    EXPECT_TRUE(m.writes.empty());
    EXPECT_EQ(m.changed, 0);
}

TEST(Screen, ResetWithoutCallbacksStillRenewsBoot) {
    FakeMachine m({0xFF, 0x0F});
    auto s = m.screen(spec(), false);
    m.banks = {0x10, 0x20};
    // The hooks are unset here, so Reset has to skip them and still read the banks again.
    s.Reset();
    EXPECT_EQ(s.Boot, (Bytes{0x10, 0x20}));
    EXPECT_FALSE(s.Pending());
}

TEST(Screen, PendingComparesWithBootAndAtDefaultsWithTheFactory) {
    struct Case {
        Bytes boot, now;
        bool pending, atDefaults;
    };
    // AtDefaults looks only at the present bytes, so it can be true while a restart is pending, as
    // in the third case. A Boot shorter than the bank list counts as different and must not be
    // read past its end.
    const Case cases[] = {
        {{0xFF, 0x0F}, {0xFF, 0x0F}, false, true}, {{0xFF, 0x0F}, {0xFF, 0x0E}, true, false},
        {{0x00, 0x00}, {0xFF, 0x0F}, true, true},  {{0x00, 0x00}, {0x00, 0x00}, false, false},
        {{0xFF}, {0xFF, 0x0F}, true, true},  // a Boot cut short by the host
    };
    for (const auto& tc : cases) {
        FakeMachine m(tc.now);
        auto s = m.screen(spec());
        s.Boot = tc.boot;
        EXPECT_EQ(s.Pending(), tc.pending);
        EXPECT_EQ(s.AtDefaults(), tc.atDefaults);
    }
}

TEST(Screen, ActivateActsOnlyOnAFocusInTheList) {
    FakeMachine m({0xFF, 0x0F});
    auto s = m.screen(spec());
    s.Open = true;
    // No focus, the first index past the end of the 19 elements, and one far beyond it.
    for (int focus : {-1, 19, 1000}) {
        s.Focus = focus;
        s.Activate();
    }
    EXPECT_TRUE(m.writes.empty());
    EXPECT_TRUE(s.Open);
    s.Focus = 0;
    s.Activate();
    EXPECT_EQ(m.banks[0], 0xFE);
    s.Focus = 18;
    s.Activate();
    EXPECT_FALSE(s.Open);
}

TEST(Screen, ClickAtFocusesWhatItHitsAndNothingElse) {
    FakeMachine m({0xFF, 0x0F});
    auto s = m.screen(spec());
    s.Open = true;
    s.Focus = 5;
    EXPECT_FALSE(s.ClickAt(20, 10));  // the title
    EXPECT_FALSE(s.ClickAt(-1, -1));
    EXPECT_EQ(s.Focus, 5);
    // The top left pixel belongs to the button. The click closes the screen and also moves the
    // focus there.
    EXPECT_TRUE(s.ClickAt(72, 188));  // CLOSE's top left pixel
    EXPECT_FALSE(s.Open);
    EXPECT_EQ(s.Focus, 18);
    EXPECT_TRUE(m.writes.empty());
}

TEST(Screen, HoverMovesFocusOnlyOntoElements) {
    FakeMachine m({0xFF, 0x0F});
    auto s = m.screen(spec());
    // Row 1 starts at y 34 + 15 = 49, and the rows begin at index 12, so the focus becomes 13.
    s.Hover(140, 50);  // row 1
    EXPECT_EQ(s.Focus, 13);
    s.Hover(130, 50);  // between the banks and the rows
    // Leaving an element keeps the focus where it was instead of clearing it.
    EXPECT_EQ(s.Focus, 13);
    EXPECT_EQ(s.At(130, 50), -1);
    EXPECT_TRUE(m.writes.empty());
}

// Hits built by the host may name things the spec lacks: they must never
// reach Get or Set with a foreign bank index (the fake would throw).
TEST(Screen, ClickIgnoresHitsOutsideTheSpec) {
    FakeMachine m({0xFF, 0x0F});
    auto s = m.screen(spec());
    // The numbers after the kind are bank, bit and field. Each entry has one bad part: banks 2 and
    // -1, bit 8 of a byte, fields 4 and -1 where 0 to 3 exist, and a kind of 9.
    const dipui::Hit bad[] = {
        {{}, dipui::hitSwitch, 2, 0, 0},  {{}, dipui::hitSwitch, -1, 0, 0},  {{}, dipui::hitSwitch, 0, 8, 0},
        {{}, dipui::hitSetting, 0, 0, 4}, {{}, dipui::hitSetting, 0, 0, -1}, {{}, 9, 0, 0, 0},
    };
    for (const auto& h : bad) EXPECT_NO_THROW(s.Click(h));
    EXPECT_TRUE(m.writes.empty());
    EXPECT_EQ(m.changed, 0);
}

TEST(Screen, OneBankLayoutStillPlacesTheButtonsLast) {
    const auto one = withBanks(1);
    FakeMachine m({0xFF});
    auto s = m.screen(one);
    const auto hits = s.Hits();
    // With 15 elements CLOSE is at index 14, not 18, so code that needs it must look at the kind
    // or the end of the list. The fake machine has one byte and would throw if the REVERSED row
    // made the screen read bank 1.
    ASSERT_EQ(hits.size(), 8u + 4u + 3u);
    EXPECT_EQ(hits.back().kind, dipui::hitClose);
}

}  // namespace
