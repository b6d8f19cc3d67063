// Whole sessions of the cabinet: a switch changed on the DIP screen outlives
// the program; and the pictures the hook-up adds, compared by hash.
#include <gtest/gtest.h>

#include "board/dips.h"
#include "rig.h"
#include "stats/tracker.h"
#include "support/picture.h"

namespace {

using cabtest::Click;
using cabtest::ConfigHome;
using cabtest::OneToOne;
using cabtest::Press;
using cabtest::RigOptions;
using platform::Key;

// Index of the LIVES switch among the fields of board::Dips(), the row that the first test clicks.
constexpr int livesField = 2;

// Runs two cabinets one after the other on one config folder; the first is destroyed before the
// second reads the settings.
TEST(CabinetSession, ASwitchChangedOnTheScreenOutlivesTheProgram) {
    ConfigHome home;
    {
        OneToOne r(RigOptions{.config = &home});
        Press(r, Key::Tab);
        Click(r, 140, 66);  // the LIVES row: 3 becomes 5
        ASSERT_EQ(r.B().DSW2, 0x59);
        // A changed switch stays pending until the machine is reset, which F3 does.
        Press(r, Key::F3);
        EXPECT_FALSE(r.cab->Look().Dips.Pending());
        Press(r, Key::Escape);
        EXPECT_FALSE(r.cab->Look().Dips.Open);
        ASSERT_TRUE(r.Step().IsOk());  // released
        // The first Escape only closed the DIP screen, so the key had to be up for an update
        // before it can end the program. It is held by hand here because the result of that very
        // update is checked.
        r.win.Hold(Key::Escape);
        ASSERT_TRUE(r.Step().IsTerminate());
        r.cab->Close();
    }
    // The file has the banks in decimal: 89 is 0x59.
    EXPECT_EQ(cabtest::ReadText(home.Settings()),
              "{\n \"View\": 0,\n \"Plus\": true,\n \"DSW1\": 255,\n \"DSW2\": 89,\n \"DSW3\": 255\n}");

    OneToOne r(RigOptions{.config = &home});
    EXPECT_EQ(r.B().DSW2, 0x59);
    Press(r, Key::Tab);
    ASSERT_TRUE(r.cab->Look().Dips.Open);
    // Banks count from 0, so 1 is DSW2.
    EXPECT_EQ(board::Dips().Fields[livesField].Describe(r.cab->Look().Dips.Get(1)), "5");
    EXPECT_EQ(r.cab->Look().Dips.Boot, (std::vector<uint8_t>{0xFF, 0x59, 0xFF})) << "the machine started with it";
    EXPECT_FALSE(r.cab->Look().Dips.Pending());
    ASSERT_EQ(r.cab->Look().Showing, cabinet::Shows::Dips);
    testsupport::ExpectPicture(r.win.Frame().Picture(), 0xa4943221d6b98d44ULL, "session_dips");
}

TEST(CabinetPictures, TheDipScreenWithAChangeAndAToast) {
    OneToOne r;
    Press(r, Key::Tab);
    Click(r, 20, 140);  // DIPSW3 switch 1: FLIP SCREEN on
    // A switch that is on reads as a 0 bit: switch 1 is bit 0, so 0xFF becomes 0xFE.
    ASSERT_EQ(r.B().DSW3, 0xFE);
    ASSERT_TRUE(r.Step(5).IsOk());
    testsupport::ExpectPicture(r.win.Frame().Picture(), 0x86de3bef3255fc1cULL, "dips_changed");

    Press(r, Key::F3);
    ASSERT_TRUE(r.cab->Look().Dips.Open);
    ASSERT_EQ(r.cab->Look().Toast, "MACHINE RESET");
    testsupport::ExpectPicture(r.win.Frame().Picture(), 0x9402f951a6b9a291ULL, "dips_toast");
}

TEST(CabinetPictures, TheLandscapeViewWithPanelsAndTheButton) {
    ConfigHome home;
    // Has to be there before the cabinet is built, so that the stored totals can show in the
    // panels.
    cabtest::WriteText(home.Stats(), stats::Encode({12, 345, 67, 89, 123400, 27}));
    OneToOne r(RigOptions{.config = &home});
    // A short game between the two calls gives the panels some play beside the stored totals.
    cabtest::SetGameInProgress(*r.cab, true);
    ASSERT_TRUE(r.Step().IsOk());
    Press(r, Key::KeyZ);
    Press(r, Key::KeyX);
    Press(r, Key::KeyZ);
    cabtest::SetGameInProgress(*r.cab, false);
    r.cab->SetBanks({0x7F, r.B().DSW2, r.B().DSW3});  // away from the factory values: the button's star
    r.win.MoveCursor(20, 205);
    ASSERT_TRUE(r.Step(2).IsOk());  // the tracker sees the game's end after the first
    ASSERT_TRUE(r.cab->Look().ButtonHover);
    ASSERT_EQ(r.cab->Look().Showing, cabinet::Shows::Landscape);
    testsupport::ExpectPicture(r.win.Frame().Picture(), 0xb592d7784bb61215ULL, "landscape_plus");
}

}  // namespace
