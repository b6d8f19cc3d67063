// Pause and single steps, fast-forward, rewind and screenshots on the
// in-memory platform; and statistics that a jump of the machine's state
// neither counts twice nor lowers.
#include <gtest/gtest.h>
#ifndef _WIN32  // POSIX modes
#include <sys/stat.h>
#endif

#include <cctype>
#include <filesystem>
#include <string>
#include <vector>

#include "cabinet/padlogic.h"
#include "canvas/png.h"
#include "support/zipfixture.h"
#include "timeline.h"

namespace {

namespace fs = std::filesystem;
using cabtest::ConfigHome;
using cabtest::Press;
using cabtest::Rig;
using cabtest::RigOptions;
using cabtest::StateOf;
using platform::Key;

// Keeps a copy of the machine's state and its frame count, then measures each key against them:
// the pause adds nothing, each F10 one frame, the resuming F9 one more.
TEST(Pause, TheMachineStandsStillAndF10StepsOneFrame) {
    Rig r(false, false, cabtest::BusyROMs());
    ASSERT_TRUE(r.Step(5).IsOk());
    Press(r, Key::F9);
    ASSERT_TRUE(r.cab->Look().Paused);
    // Empties the sound queue, so that SoundFrames counts only what comes after.
    cabtest::PullSound(r);
    const std::vector<uint8_t> still = StateOf(r.B());
    const uint64_t frame = r.B().Frames;
    for (int i = 0; i < 130; ++i) {       // longer than a toast
        r.win.Hold(Key::Digit5, i == 3);  // a coin is no input while paused
        ASSERT_TRUE(r.Step().IsOk());
        ASSERT_EQ(r.cab->Look().Toast, "PAUSED") << i;
        ASSERT_GT(r.cab->Look().ToastLeft, 0) << i;
    }
    EXPECT_EQ(StateOf(r.B()), still);
    EXPECT_EQ(r.cab->Look().Controls.coin, 0);
    EXPECT_EQ(r.cab->SoundFrames(), 0u) << "no sound while paused";

    // F10: one machine frame with this update's input, silent.
    r.win.Hold(Key::ArrowLeft);
    Press(r, Key::F10);
    EXPECT_EQ(r.B().Frames, frame + 1);
    // Inputs read 0 while pressed, so a clear bit means that left is held.
    EXPECT_EQ(r.B().P1 & cabinet::dirLeft, 0) << "left held in that frame";
    // Updates without a new press of F10 run nothing.
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_EQ(r.B().Frames, frame + 1);
    Press(r, Key::F10);
    EXPECT_EQ(r.B().Frames, frame + 2);
    EXPECT_EQ(r.cab->SoundFrames(), 0u);

    // A toast of its own shows over the pause, which comes back after it.
    Press(r, Key::F6);
    EXPECT_EQ(r.cab->Look().Toast, "STATE 1");
    ASSERT_TRUE(r.Step(cabinet::toastUpdates).IsOk());
    EXPECT_EQ(r.cab->Look().Toast, "PAUSED");

    Press(r, Key::F9);
    EXPECT_FALSE(r.cab->Look().Paused);
    // Two frames by F10 and one by this update, so F9 is acted on before the machine's turn comes.
    EXPECT_EQ(r.B().Frames, frame + 3) << "the update that resumes runs its frame";
    EXPECT_EQ(r.cab->Look().ToastLeft, 0) << "the pause's toast goes with it";
    EXPECT_GT(r.cab->SoundFrames(), 0u);
}

TEST(FastForward, RunsSeveralSilentFramesPerUpdateAndTheStatisticsCount) {
    Rig r;
    r.cab->SetFastFrames(5);
    // The game has to be seen to begin before Z goes down, so that the kick falls within it.
    cabtest::SetGameInProgress(*r.cab, true);
    ASSERT_TRUE(r.Step().IsOk());
    ASSERT_EQ(r.cab->Look().Stats.Life.Games, 1);
    cabtest::PullSound(r);
    const uint64_t frame = r.B().Frames;

    r.win.Hold(Key::Backquote);
    r.win.Hold(Key::KeyZ);
    ASSERT_TRUE(r.Step(3).IsOk());
    // Three updates of five frames each.
    EXPECT_EQ(r.B().Frames, frame + 15);
    EXPECT_EQ(r.cab->SoundFrames(), 0u) << "muted: the ring never fills";
    EXPECT_EQ(r.cab->Look().Stats.Life.Kicks, 1) << "one press, however many frames it spans";
    EXPECT_EQ(r.cab->Look().Stats.Life.Games, 1);
    EXPECT_EQ(r.B().P1 & 0x10, 0) << "each frame with this update's input";

    // As fast as the budget allows: never fewer than two frames.
    r.cab->SetFastFrames(0);
    ASSERT_TRUE(r.Step().IsOk());
    // The 15 frames from before and at least 2 from this one update.
    EXPECT_GE(r.B().Frames, frame + 17);

    r.win.Release(Key::Backquote);
    const uint64_t played = r.B().Frames;
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_EQ(r.B().Frames, played + 1);
    EXPECT_GT(r.cab->SoundFrames(), 0u);
}

TEST(Rewind, HoldingBackspaceStepsBackOneUpdateAtATime) {
    Rig r(false, false, cabtest::BusyROMs());
    constexpr int played = 30, back = 10;
    // states[i] is the machine after i updates, with the start at 0.
    std::vector<std::vector<uint8_t>> states{StateOf(r.B())};
    for (int i = 0; i < played; ++i) {
        cabtest::HoldPattern(r, i);
        ASSERT_TRUE(r.Step().IsOk());
        states.push_back(StateOf(r.B()));
    }
    cabtest::ReleasePattern(r);
    cabtest::PullSound(r);

    r.win.Hold(Key::Backspace);
    for (int k = 1; k <= back; ++k) {
        ASSERT_TRUE(r.Step().IsOk());
        // After 30 updates the first step back must land on states[29], the tenth on states[20].
        ASSERT_EQ(StateOf(r.B()), states[played - k]) << k << " updates back";
        EXPECT_EQ(r.cab->Look().Toast, "REWIND");
    }
    EXPECT_EQ(r.cab->SoundFrames(), 0u) << "no sound going backwards";
    r.win.Release(Key::Backspace);

    // Played again with the same input, the machine goes where it went before.
    for (int i = played - back; i < played; ++i) {
        // Going on at i = 20 gives HoldPattern the same numbers as the first time; update i ends
        // at states[i + 1].
        cabtest::HoldPattern(r, i);
        ASSERT_TRUE(r.Step().IsOk());
        EXPECT_EQ(StateOf(r.B()), states[i + 1]) << "update " << i;
    }
}

TEST(Rewind, WithNothingLeftTheMachineStays) {
    Rig r(false, false, cabtest::BusyROMs());
    const std::vector<uint8_t> start = StateOf(r.B());
    ASSERT_TRUE(r.Step(3).IsOk());
    r.win.Hold(Key::Backspace);
    // Three of the six updates use up the history, the other three find none.
    ASSERT_TRUE(r.Step(6).IsOk());
    EXPECT_EQ(StateOf(r.B()), start);
    EXPECT_EQ(r.cab->Look().RewindKept, 0u);
}

// Whether name is torvik-YYYYMMDD-HHMMSS-mmm.png.
bool stampedName(const std::string& name) {
    // Each 9 stands for any digit; the other characters must match as they are.
    const std::string form = "torvik-99999999-999999-999.png";
    if (name.size() != form.size()) return false;
    // The cast matters, as isdigit is undefined for a negative char.
    for (size_t i = 0; i < form.size(); ++i)
        if (form[i] == '9' ? !std::isdigit(static_cast<unsigned char>(name[i])) : name[i] != form[i])
            return false;
    return true;
}

TEST(Screenshot, ThePictureAsShownUnderANameOfItsOwn) {
    ConfigHome home;
    testsupport::TempDir dir;
    Rig r(RigOptions{.roms = cabtest::BusyROMs(), .config = &home});
    ASSERT_TRUE(r.Step(3).IsOk());
    const std::string want = (dir.Path() / "want.png").string();
    // Taken before F12 and compared byte for byte below, so the shot must hold the picture last
    // shown, without the toast that announces it.
    ASSERT_TRUE(canvas::WritePNG(*r.cab->Picture(), want));

    Press(r, Key::F12);
    const fs::path folder = home.Folder() / "screenshots";
    std::vector<std::string> names = cabtest::Names(folder);
    ASSERT_EQ(names.size(), 1u);
    EXPECT_TRUE(stampedName(names[0])) << names[0];
    std::string upper = names[0];
    for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    EXPECT_EQ(r.cab->Look().Toast, "SAVED " + upper);
    EXPECT_EQ(testsupport::ReadBytes(folder / names[0]), testsupport::ReadBytes(want));
#ifndef _WIN32  // POSIX modes
    struct stat st {};
    ASSERT_EQ(::stat(folder.c_str(), &st), 0);
    // Only the owner's bits are checked, as the rest depend on the umask.
    EXPECT_EQ(st.st_mode & 0700, 0700u);
#endif

    // Taken again at once: a second file, the first left as it was.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(r.Step().IsOk());
        Press(r, Key::F12);
    }
    names = cabtest::Names(folder);
    EXPECT_EQ(names.size(), 4u);
    // The stamp runs from the year down to the milliseconds, so in name order the first shot stays
    // in front.
    EXPECT_EQ(testsupport::ReadBytes(folder / names[0]), testsupport::ReadBytes(want));
}

TEST(Screenshot, BeforeTheFirstDrawOrWithoutAFolder) {
    ConfigHome home;
    Rig r(RigOptions{.config = &home});
    Press(r, Key::F12);  // the very first update: nothing was shown yet
    const fs::path folder = home.Folder() / "screenshots";
    const std::vector<std::string> names = cabtest::Names(folder);
    ASSERT_EQ(names.size(), 1u);
    const std::vector<uint8_t> png = testsupport::ReadBytes(folder / names[0]);
    // A PNG has its width in bytes 16 to 19 and its height in 20 to 23, high byte first. 384 is
    // 256 + 128, so byte 19 must be 128; 216 fits into byte 23 alone.
    ASSERT_GT(png.size(), 24u);
    EXPECT_EQ(png[19], 384 % 256) << "the landscape picture's width";
    EXPECT_EQ(png[23], 216);

    Rig bare(RigOptions{.session = cabinet::Session{.HasFolder = false}});
    ASSERT_TRUE(bare.Step().IsOk());
    Press(bare, Key::F12);
    EXPECT_EQ(bare.cab->Look().Toast, "SCREENSHOT NOT SAVED");
}

// The score the statistics read, as the machine's program would keep it.
void setScore(cabinet::Cabinet& cab, uint8_t high, uint8_t mid, uint8_t low) {
    cab.PokeRAM(0x282, high);
    cab.PokeRAM(0x283, mid);
    cab.PokeRAM(0x284, low);
}

// The load lifts the score from 500 to 1000 at one stroke. The tracker must take 1000 as its new
// starting point and count nothing for the rise; the 100 from there to 1100 then count as one foe.
TEST(HonestStatistics, ALoadThatJumpsTheScoreCountsNoFoe) {
    Rig r;
    cabtest::SetGameInProgress(*r.cab, true);
    setScore(*r.cab, 0x00, 0x10, 0x00);  // 1000
    ASSERT_TRUE(r.Step().IsOk());
    Press(r, Key::F5);
    setScore(*r.cab, 0x00, 0x05, 0x00);  // a fall counts nothing
    ASSERT_TRUE(r.Step().IsOk());
    const stats::Counts life = r.cab->Look().Stats.Life;
    ASSERT_EQ(life.Games, 1);

    Press(r, Key::F7);  // back to 1000: a rise of 500 that no one played
    ASSERT_EQ(r.cab->Look().Toast, "STATE 0 LOADED");
    EXPECT_EQ(r.cab->Look().Stats.Life, life);
    EXPECT_EQ(r.cab->Look().Stats.Score, 1000);

    setScore(*r.cab, 0x00, 0x11, 0x00);  // play goes on counting
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_EQ(r.cab->Look().Stats.Life.Foes, life.Foes + 1);
}

// The load takes the tracker from no game to one in progress, which by itself looks just like a
// new game starting.
TEST(HonestStatistics, LoadingAGameInProgressIsNoNewGame) {
    Rig r;
    cabtest::SetGameInProgress(*r.cab, true);
    ASSERT_TRUE(r.Step().IsOk());
    Press(r, Key::F5);
    cabtest::SetGameInProgress(*r.cab, false);
    ASSERT_TRUE(r.Step().IsOk());
    ASSERT_FALSE(r.cab->Look().Stats.Active);
    Press(r, Key::F7);
    EXPECT_TRUE(r.cab->Look().Stats.Active);
    EXPECT_EQ(r.cab->Look().Stats.Life.Games, 1);
}

TEST(HonestStatistics, RewindNeverLowersNorRecountsPlay) {
    Rig r;
    cabtest::SetGameInProgress(*r.cab, true);
    for (uint8_t i = 1; i <= 10; ++i) {
        setScore(*r.cab, 0x00, i, 0x00);  // a foe an update
        // Z goes down in five updates, i = 1, 3, 5, 7 and 9. The first of them is also the one in
        // which the game begins, and four kicks are expected below.
        r.win.Hold(Key::KeyZ, i % 2 == 1);
        ASSERT_TRUE(r.Step().IsOk());
    }
    r.win.Release(Key::KeyZ);
    cabtest::SetGameInProgress(*r.cab, false);
    // Gives the tracker time to see the game end.
    ASSERT_TRUE(r.Step(3).IsOk());
    ASSERT_FALSE(r.cab->Look().Stats.Active);
    const stats::Counts life = r.cab->Look().Stats.Life;
    ASSERT_EQ(life.Games, 1);
    ASSERT_EQ(life.Foes, 10);
    ASSERT_EQ(life.Kicks, 4);

    // Back into the game: the game, its foes and kicks were counted once.
    r.win.Hold(Key::Backspace);
    // 13 updates have run, 10 of them in the game. Eight steps back lead to update 5, in the
    // middle of the game, and the lifetime counts must hold still at each step.
    for (int k = 0; k < 8; ++k) {
        ASSERT_TRUE(r.Step().IsOk());
        EXPECT_EQ(r.cab->Look().Stats.Life, life) << k;
    }
    r.win.Release(Key::Backspace);
    // Play goes on from there with no new game counted: Active is true again, while Games is still
    // 1.
    ASSERT_TRUE(r.Step(2).IsOk());
    EXPECT_EQ(r.cab->Look().Stats.Life, life);
    EXPECT_TRUE(r.cab->Look().Stats.Active);
}

}  // namespace
