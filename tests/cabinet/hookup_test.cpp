// The DIP screen inside the cabinet: opening and closing it from every
// device, driving it by keyboard, mouse, touch and pad, the machine without
// input meanwhile, the DIP button; the machine reset, the plus toggle, the
// toasts and the embedded mode's quit.
#include <gtest/gtest.h>

#include <string>

#include "rig.h"

namespace {

using cabtest::Click;
using cabtest::OneToOne;
using cabtest::Press;
using cabtest::Rig;
using cabtest::RigOptions;
using cabtest::Tap;
using platform::Button;
using platform::Key;

// Element indexes of the machine's DIP screen.
constexpr int livesRow = 22;  // setting row 2
// The last element. Moving back from element 0 wraps to it, and moving forward from it returns to
// 0.
constexpr int closeElement = 32;

// Picture positions (at scale 1 they are screen positions too).
constexpr double switch1X = 20, dipsw1Y = 50;  // DIPSW1 switch 1
constexpr double switch4X = 60, dipsw2Y = 95;  // DIPSW2 switch 4
constexpr double livesX = 140, livesY = 66;    // the LIVES row
// Well inside the button, which covers at least (3, 197) to (75, 212).
constexpr double buttonX = 10, buttonY = 200;  // the DIP button
constexpr double titleX = 20, titleY = 10;     // no element

// Where the video RAM starts in the cabinet's RAM order.
constexpr std::size_t videoRAM = 3072;

// Whether the machine restarted: its program fills the video RAM once at start.
struct RestartProbe {
    // A reference, so the rig must outlive the probe.
    Rig& r;
    std::array<uint8_t, 1024> filled;
    // Keeps a copy of the filled video RAM and then clears it. The program must have finished its
    // fill before this, so callers step the rig first; otherwise the copy would not match what a
    // restart writes.
    explicit RestartProbe(Rig& rig) : r(rig), filled(rig.B().VideoRAM) {
        for (std::size_t i = 0; i < filled.size(); ++i) r.cab->PokeRAM(videoRAM + i, 0);
    }
    // After the fill the program just copies input ports into work RAM, so the pattern can return
    // only by running from the start again. The machine needs time to complete the fill before
    // this is asked.
    bool Restarted() { return r.B().VideoRAM == filled; }
};

// The reset vector of the rigs' ROM set (EchoROMs).
uint16_t resetAddress(const Rig&) {
    // The vector is stored high byte first: bytes 0x80 and 0x12 would give 0x8012.
    const auto roms = cabtest::EchoROMs();
    return static_cast<uint16_t>(roms->Main[0xFFFE] << 8 | roms->Main[0xFFFF]);
}

// An open DIP screen takes Escape for itself. With it closed, the key ends the run, except in
// embedded mode during a game, where it restarts the machine instead.
TEST(CabinetDips, EscapeClosesTheScreenOrQuits) {
    struct Case {
        bool embedded, open, game;
        bool quits, restarts;
    };
    const Case cases[] = {
        {false, false, false, true, false}, {false, false, true, true, false},
        {false, true, false, false, false}, {true, false, false, true, false},
        {true, false, true, false, true},   {true, true, true, false, false},
    };
    for (const Case& c : cases) {
        const std::string what = std::string(c.embedded ? "embedded" : "standalone") +
                                 (c.open ? ", open" : ", closed") + (c.game ? ", game" : "");
        Rig r(RigOptions{.embedded = c.embedded});
        // Set before stepping, because the statistics notice a game after a machine frame has run.
        if (c.game) cabtest::SetGameInProgress(*r.cab, true);
        if (c.open) Press(r, Key::Tab);
        ASSERT_TRUE(r.Step(2).IsOk());
        ASSERT_EQ(r.cab->Look().Dips.Open, c.open) << what;
        ASSERT_EQ(r.cab->Look().Stats.Active, c.game) << what;
        const uint64_t frames = r.B().Frames;

        r.win.Hold(Key::Escape);
        const platform::Status st = r.Step();
        EXPECT_EQ(st.IsTerminate(), c.quits) << what;
        EXPECT_FALSE(r.cab->Look().Dips.Open) << what;
        // The run has ended, so the checks below, which step further, do not apply.
        if (c.quits) continue;
        // The program counter still stands at the reset address only when the reset came in this
        // update and no frame ran after it.
        EXPECT_EQ(r.B().CPU.PC == resetAddress(r), c.restarts) << what;
        if (c.restarts) {
            EXPECT_EQ(r.B().Frames, frames) << "nothing else ran in the quitting update";
            EXPECT_FALSE(r.cab->Look().Stats.Active) << what;
            // The reset ended the tracked game but left the RAM flag set, so the next frame starts
            // a second one.
            ASSERT_TRUE(r.Step().IsOk());
            EXPECT_EQ(r.cab->Look().Stats.Life.Games, 2) << "the game still running in RAM counts as a new one";
        }
        // Escape is still held here. If a held key acted again, the standalone case that just
        // closed its screen would now quit.
        ASSERT_TRUE(r.Step(3).IsOk()) << what << ": the run goes on";
    }
}

// Opening the screen takes one update and the chord must be held for 60, which makes 61.
TEST(CabinetDips, TheQuitChordEndsTheRunWhileTheScreenIsOpen) {
    Rig r;
    Press(r, Key::Tab);
    ASSERT_TRUE(r.cab->Look().Dips.Open);
    r.win.HoldButton(0, Button::Select);
    r.win.HoldButton(0, Button::Start);
    // Stops the run if the chord has no effect, so that a failure ends the test instead of hanging
    // it.
    r.win.SetRunLimit(100);
    EXPECT_TRUE(r.win.Run(*r.cab).IsTerminate());
    EXPECT_EQ(r.win.Updates(), 61);
}

TEST(CabinetDips, F3AndTheRightStickResetTheMachineOpenOrNot) {
    struct Case {
        bool open, pad;
    };
    for (const Case c : {Case{false, false}, Case{true, false}, Case{false, true}}) {
        Rig r;
        if (c.open) Press(r, Key::Tab);
        // Gives the program time to fill the video RAM, which the probe below relies on.
        ASSERT_TRUE(r.Step(2).IsOk());
        r.cab->SetBanks({r.B().DSW1, 0x59, r.B().DSW3});  // a change since the start
        ASSERT_TRUE(r.cab->Look().Dips.Pending());
        RestartProbe probe(r);
        if (c.pad) {
            Tap(r, Button::RightStick);
        } else {
            Press(r, Key::F3);
        }
        // Checked in the same update as the press, so the reset must come before that update's
        // machine frame.
        EXPECT_TRUE(probe.Restarted()) << c.open << c.pad;
        EXPECT_EQ(r.cab->Look().Toast, "MACHINE RESET");
        EXPECT_EQ(r.cab->Look().ToastLeft, 119) << "counted down once in the same update";
        EXPECT_FALSE(r.cab->Look().Dips.Pending()) << "the restarted machine read the switches";
        EXPECT_EQ(r.cab->Look().Dips.Open, c.open);
        // The toast lasts 120 updates including the one that raised it: 119 are left, 118 more
        // leave 1, and the next ends it.
        ASSERT_TRUE(r.Step(118).IsOk());
        EXPECT_EQ(r.cab->Look().ToastLeft, 1);
        ASSERT_TRUE(r.Step().IsOk());
        EXPECT_EQ(r.cab->Look().ToastLeft, 0);
    }
}

// A pad has no pointer, so opening with the stick focuses element 0 at once. Tab opens with no
// focus, which is -1.
TEST(CabinetDips, TheLeftStickOpensWithTheFirstElementAndCloses) {
    Rig r;
    Tap(r, Button::LeftStick);
    EXPECT_TRUE(r.cab->Look().Dips.Open);
    EXPECT_EQ(r.cab->Look().Dips.Focus, 0);
    // The button must be seen up for one update, or the next tap would not count as a new press.
    ASSERT_TRUE(r.Step().IsOk());  // released
    Tap(r, Button::LeftStick);
    EXPECT_FALSE(r.cab->Look().Dips.Open);

    Press(r, Key::Tab);
    EXPECT_TRUE(r.cab->Look().Dips.Open);
    EXPECT_EQ(r.cab->Look().Dips.Focus, -1);
    ASSERT_TRUE(r.Step().IsOk());  // released
    Press(r, Key::Tab);
    EXPECT_FALSE(r.cab->Look().Dips.Open);
    ASSERT_TRUE(r.Step().IsOk());  // released

    r.win.Hold(Key::Tab);
    Tap(r, Button::LeftStick);
    EXPECT_EQ(r.cab->Look().Dips.Focus, 0) << "the pad wins over Tab";
}

TEST(CabinetDips, TheBackButtonHeldClosesTheScreen) {
    Rig r;
    r.win.HoldButton(0, Button::East);
    Tap(r, Button::LeftStick);
    EXPECT_TRUE(r.cab->Look().Dips.Open) << "opened with back held";
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_FALSE(r.cab->Look().Dips.Open) << "closed on the next update, back being a held state";
    r.win.HoldButton(0, Button::East, false);

    Press(r, Key::Tab);
    // Without the back button the screen stays open, so the close below is due to the button
    // alone.
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_TRUE(r.cab->Look().Dips.Open);
    r.win.HoldButton(0, Button::East);
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_FALSE(r.cab->Look().Dips.Open);
}

TEST(CabinetDips, ARestingMouseDoesNotUndoKeyboardFocus) {
    OneToOne r;
    // Puts the cursor on the LIVES row before the screen opens, where a check of position alone
    // would take the focus.
    r.win.MoveCursor(livesX, livesY);
    ASSERT_TRUE(r.Step().IsOk());
    Press(r, Key::Tab);
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_EQ(r.cab->Look().Dips.Focus, -1) << "the cursor has not moved since the screen opened";
    // From no focus, down goes to element 0 and right then to element 1.
    Press(r, Key::ArrowDown);
    Press(r, Key::ArrowRight);
    ASSERT_TRUE(r.Step(5).IsOk());
    EXPECT_EQ(r.cab->Look().Dips.Focus, 1);

    // A single pixel of movement is enough, though the cursor stays on the same row.
    r.win.MoveCursor(livesX + 1, livesY);
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_EQ(r.cab->Look().Dips.Focus, livesRow) << "a moving cursor takes the focus";
    r.win.MoveCursor(titleX, titleY);
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_EQ(r.cab->Look().Dips.Focus, livesRow) << "empty space keeps it";
    Press(r, Key::ArrowUp);
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_EQ(r.cab->Look().Dips.Focus, livesRow - 1);
}

TEST(CabinetDips, ClicksActAndFocusTouchesOnlyAct) {
    OneToOne r;
    Press(r, Key::Tab);
    Press(r, Key::ArrowDown);
    ASSERT_EQ(r.cab->Look().Dips.Focus, 0);

    // Two touches arrive in one update. The one on the title hits no element and must not hinder
    // the other.
    r.win.Touch(switch4X, dipsw2Y);
    r.win.Touch(titleX, titleY);
    ASSERT_TRUE(r.Step().IsOk());
    // Switch 4 is bit 3, so 0x5A becomes 0x52.
    EXPECT_EQ(r.B().DSW2, 0x52) << "switch 4 of DIPSW2 turned";
    EXPECT_EQ(r.cab->Look().Dips.Focus, 0) << "a touch does not move the focus";

    Click(r, livesX, livesY);
    // LIVES uses the two lowest bits: 0x52 to 0x51 turns them from 10 to 01 and leaves the others
    // alone.
    EXPECT_EQ(r.B().DSW2, 0x51) << "LIVES stepped from 3 to 5";
    EXPECT_EQ(r.cab->Look().Dips.Focus, livesRow);

    ASSERT_TRUE(r.Step().IsOk());  // released
    Click(r, titleX, titleY);
    EXPECT_EQ(r.cab->Look().Dips.Focus, livesRow);
    EXPECT_TRUE(r.cab->Look().Dips.Open);
}

TEST(CabinetDips, ArrowsAndPadMoveAndActivateOnNewPressesOnly) {
    Rig r;
    // Pressed before the screen opens, so both are already down at its first update and must not
    // count as new.
    r.win.HoldButton(0, Button::DpadDown);
    r.win.HoldButton(0, Button::South);
    Tap(r, Button::LeftStick);
    ASSERT_EQ(r.cab->Look().Dips.Focus, 0);
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_EQ(r.cab->Look().Dips.Focus, 0) << "buttons held while opening do nothing";
    EXPECT_EQ(r.B().DSW1, 0xFF);
    r.win.HoldButton(0, Button::DpadDown, false);
    r.win.HoldButton(0, Button::South, false);
    ASSERT_TRUE(r.Step().IsOk());

    Tap(r, Button::DpadDown);
    Tap(r, Button::DpadRight);
    EXPECT_EQ(r.cab->Look().Dips.Focus, 2);
    Tap(r, Button::DpadLeft);
    r.win.SetAxis(0, 1, -0.9f);  // the stick up
    // Four updates with the stick held up move the focus once, from 1 to 0. Repeated moves would
    // wrap round to the end of the list.
    ASSERT_TRUE(r.Step(4).IsOk());
    r.win.SetAxis(0, 1, 0);
    EXPECT_EQ(r.cab->Look().Dips.Focus, 0);

    // Both directions are new in the same update. Going back from element 0 wraps to the last one.
    r.win.Hold(Key::ArrowUp);
    r.win.Hold(Key::ArrowDown);
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_EQ(r.cab->Look().Dips.Focus, closeElement) << "backward wins";
    r.win.Release(Key::ArrowUp);
    r.win.Release(Key::ArrowDown);
    Press(r, Key::ArrowRight);
    ASSERT_EQ(r.cab->Look().Dips.Focus, 0);

    Tap(r, Button::South);
    // Element 0 is switch 1 of DIPSW1, held in bit 0, so turning it changes 0xFF to 0xFE.
    EXPECT_EQ(r.B().DSW1, 0xFE);
    ASSERT_TRUE(r.Step().IsOk());  // released
    r.win.HoldButton(0, Button::South);
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_EQ(r.B().DSW1, 0xFF) << "one activation per press";
    r.win.HoldButton(0, Button::South, false);
    Press(r, Key::Enter);
    EXPECT_EQ(r.B().DSW1, 0xFE);
    Press(r, Key::Space);
    EXPECT_EQ(r.B().DSW1, 0xFF);
}

// Reads the input as the machine saw it: the echo program copies the System, P1 and P2 ports to
// the first three bytes of sprite RAM. Inputs are active low, so 0xFF means nothing pressed.
TEST(CabinetDips, TheMachineGetsNoInputWhileTheScreenIsOpen) {
    Rig r;
    r.win.Hold(Key::ArrowLeft);
    r.win.Hold(Key::KeyZ);
    r.win.Hold(Key::Digit1);
    ASSERT_TRUE(r.Step().IsOk());
    // Left clears bit 0 and Z clears bit 4, which turns 0xFF into 0xEE.
    EXPECT_EQ(r.B().SpriteRAM[0][1], 0xEE);

    Press(r, Key::Tab);
    EXPECT_TRUE(r.cab->Look().Dips.Open);
    EXPECT_EQ(r.B().SpriteRAM[0][1], 0xEE) << "the opening update still plays";
    // Longer than the time after which a resting cursor counts as idle, so the checks below also
    // show that idling does not build up while the screen is open.
    ASSERT_TRUE(r.Step(130).IsOk());
    EXPECT_EQ(r.B().SpriteRAM[0][0], 0xFF);
    EXPECT_EQ(r.B().SpriteRAM[0][1], 0xFF);
    EXPECT_EQ(r.B().SpriteRAM[0][2], 0xFF);
    // The remembered directions are cleared too, otherwise the keys still held would not count as
    // new after closing.
    EXPECT_EQ(r.cab->Look().Controls.lastDir, 0);
    EXPECT_EQ(r.cab->Look().Controls.prevDirs, 0);
    EXPECT_EQ(r.cab->Look().Idle, 0);
    EXPECT_FALSE(r.win.CursorHidden());
    // One update before opening, one that opened the screen and 130 with it open.
    EXPECT_EQ(r.B().Frames, 132u) << "the machine runs on";

    Press(r, Key::Tab);
    EXPECT_FALSE(r.cab->Look().Dips.Open);
    EXPECT_EQ(r.B().SpriteRAM[0][1], 0xFF) << "the closing update gives no input";
    // Had the machine's directions been kept, up would be the one new press.
    r.win.Hold(Key::ArrowUp);
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_EQ(r.B().SpriteRAM[0][1], 0xEE) << "left counts as new again, and wins over up by order";
}

// The points lie just inside and just outside the button's edges. It also has to be dead during a
// game and in the classic view.
TEST(CabinetDips, TheDipButton) {
    struct Case {
        const char* what;
        bool classic, game;
        double x, y;
        bool hover, opens;
    };
    const Case cases[] = {
        {"landscape", false, false, buttonX, buttonY, true, true},
        {"top left corner", false, false, 3, 197, true, true},
        {"bottom right corner", false, false, 75, 212, true, true},
        {"left of it", false, false, 2, 200, false, false},
        {"below it", false, false, 40, 213, false, false},
        {"during a game", false, true, buttonX, buttonY, false, false},
        {"classic view", true, false, buttonX, buttonY, false, false},
    };
    for (const Case& c : cases) {
        OneToOne r(RigOptions{.classic = c.classic});
        if (c.game) cabtest::SetGameInProgress(*r.cab, true);
        r.win.MoveCursor(c.x, c.y);
        // The tracker sees a game after the update's machine frame, the button before it.
        ASSERT_TRUE(r.Step(2).IsOk());
        EXPECT_EQ(r.cab->Look().ButtonHover, c.hover) << c.what;
        Click(r, c.x, c.y);
        EXPECT_EQ(r.cab->Look().Dips.Open, c.opens) << c.what;
        if (c.opens) {
            // Opened by mouse, the screen starts without a focused element, as with Tab.
            EXPECT_EQ(r.cab->Look().Dips.Focus, -1) << c.what;
        }
    }

    OneToOne r;
    r.win.MoveCursor(buttonX, buttonY);
    // Rests the cursor on the button until it counts as idle. Idling removes the highlight but
    // must not disable the click.
    ASSERT_TRUE(r.Step(121).IsOk());
    EXPECT_FALSE(r.cab->Look().ButtonHover) << "an idle cursor highlights nothing";
    Click(r, buttonX, buttonY);
    EXPECT_TRUE(r.cab->Look().Dips.Open) << "yet the button is live";
}

TEST(CabinetDips, ASwitchChangeIsSavedAtOnceAndPendingUntilAReset) {
    OneToOne r;
    Press(r, Key::Tab);
    Click(r, switch1X, dipsw1Y);
    EXPECT_EQ(r.B().DSW1, 0xFE);
    // The file is read straight after the click, with the cabinet still open and no reset done.
    EXPECT_EQ(cabtest::ReadText(r.config->Settings()),
              "{\n \"View\": 0,\n \"Plus\": true,\n \"DSW1\": 254,\n \"DSW2\": 90,\n \"DSW3\": 255\n}");
    // The board holds the new value at once, but the change stays pending however long the machine
    // runs, because the game reads its switches at start.
    ASSERT_TRUE(r.Step(10).IsOk());
    EXPECT_TRUE(r.cab->Look().Dips.Pending());
    Press(r, Key::F3);
    EXPECT_FALSE(r.cab->Look().Dips.Pending());
    EXPECT_EQ(r.B().DSW1, 0xFE);
}

TEST(CabinetPlus, PFlipsPlusModeWithItsToast) {
    Rig r;
    ASSERT_TRUE(r.cab->Plus());
    Press(r, Key::KeyP);
    EXPECT_FALSE(r.cab->Plus());
    EXPECT_EQ(r.cab->Look().Toast, "TORVIK+ OFF");
    EXPECT_EQ(r.cab->Look().ToastLeft, 119);
    r.win.HoldButton(0, Button::LeftShoulder);
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_TRUE(r.cab->Plus());
    EXPECT_EQ(r.cab->Look().Toast, "TORVIK+ ON");

    Press(r, Key::Tab);
    // With the screen open the key must be ignored, so plus mode stays on from the step before.
    Press(r, Key::KeyP);
    EXPECT_TRUE(r.cab->Plus()) << "not while the DIP screen is open";
}

TEST(CabinetPlus, InTheClassicViewOnlyTheToastShows) {
    // Plus mode is off in this rig, so the press below turns it on.
    Rig r(true);
    ASSERT_TRUE(r.Step(3).IsOk());
    // A copy from before the press. The echo program leaves its picture unchanged after the fill,
    // so a later difference comes from the cabinet's own drawing.
    const canvas::Canvas before = r.win.Frame().Picture();
    Press(r, Key::KeyP);
    EXPECT_TRUE(r.cab->Plus());
    EXPECT_EQ(r.cab->Look().Toast, "TORVIK+ ON");
    EXPECT_NE(r.win.Frame().Picture().Pix, before.Pix) << "the toast is drawn";
    // Runs out the 119 updates left of the toast. The picture must then match exactly, although
    // plus mode is still on.
    ASSERT_TRUE(r.Step(119).IsOk());
    EXPECT_EQ(r.win.Frame().Picture().Pix, before.Pix);
}

TEST(CabinetEmbedded, RunsOnTheHostsAudioAndEndsTheRunOutsideAGame) {
    // Declared before the rig, so the host's audio outlives the cabinet that plays on it.
    platform::headless::AudioContext host(44100);
    Rig r(RigOptions{.embedded = true, .ctx = &host});
    ASSERT_TRUE(r.cab);
    EXPECT_TRUE(r.cab->Look().Embedded);
    // The window must not open an audio context of its own. The one player belongs to the host's
    // context.
    EXPECT_TRUE(r.win.Audio().ContextRates.empty());
    ASSERT_EQ(host.Log().Players.size(), 1u);
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_FALSE(host.Log().Pull(0, 4 * 700).empty());

    r.win.HoldButton(0, Button::Select);
    r.win.HoldButton(0, Button::Start);
    // Stops two updates short of the 60 the chord needs. The next lets the statistics notice the
    // game, so the chord completes during a game and restarts instead of quitting.
    ASSERT_TRUE(r.Step(58).IsOk());
    cabtest::SetGameInProgress(*r.cab, true);
    ASSERT_TRUE(r.Step().IsOk());
    ASSERT_TRUE(r.cab->Look().Stats.Active);
    r.cab->SetBanks({0x7F, r.B().DSW2, r.B().DSW3});
    ASSERT_TRUE(r.cab->Look().Dips.Pending());
    EXPECT_TRUE(r.Step().IsOk()) << "the chord during a game restarts the machine";
    EXPECT_EQ(r.B().CPU.PC, resetAddress(r));
    // Breaks the chord, so that it cannot end the run in the updates that follow.
    r.win.HoldButton(0, Button::Start, false);
    cabtest::SetGameInProgress(*r.cab, false);
    ASSERT_TRUE(r.Step().IsOk());

    Press(r, Key::Tab);  // the restart took the switches as they are
    EXPECT_FALSE(r.cab->Look().Dips.Pending());
    // The first Escape closes the screen. The second, with no game running, ends the run.
    Press(r, Key::Escape);
    ASSERT_TRUE(r.Step().IsOk());  // released
    r.win.Hold(Key::Escape);
    EXPECT_TRUE(r.Step().IsTerminate());
    r.cab->Close();
    // Closing the cabinet must release its player, as the host's context lives on.
    EXPECT_TRUE(host.Log().Players[0]->Closed);
}

}  // namespace
