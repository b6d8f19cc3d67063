// Save states in the cabinet: a slot or a file brings back the very same
// future (pictures, sound and RAM), also in a new cabinet as after a
// restart; the slots of a ROM set; and every kind of bad file refused with
// its toast and the machine untouched.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "snapshot/fingerprint.h"
#include "snapshot/format.h"
#include "support/zipfixture.h"
#include "timeline.h"

namespace {

namespace fs = std::filesystem;
using cabtest::ConfigHome;
using cabtest::Press;
using cabtest::Rig;
using cabtest::RigOptions;
using cabtest::StateOf;
using cabtest::Timeline;
using platform::Key;

// The length of the run ahead of the save, and of the stretch after it that is compared.
constexpr int before = 30, after = 40;

// Runs a while, then starts a coin pulse, so that the controls' own state
// (the pulse) matters to what comes next.
void runUp(Rig& r) {
    cabtest::Play(r, before);
    Press(r, Key::Digit5);
    // The pulse must still be running when the state is taken; at 0 the saved controls would have
    // nothing left to decide. A failed ASSERT leaves only this helper, and the test goes on.
    ASSERT_GT(r.cab->Look().Controls.coin, 0);
}

// Waits out the toast and forgets the sound so far, so that two runs that
// settle at the same machine state go on alike.
void settle(Rig& r) {
    // Both runs pass through here, so each starts its compared stretch toastUpdates updates after
    // the save or the load. Skipping it on one side would shift the two timelines against each
    // other.
    ASSERT_TRUE(r.Step(cabinet::toastUpdates).IsOk());
    ASSERT_EQ(r.cab->Look().ToastLeft, 0);
    cabtest::PullSound(r);
}

// Saves, plays on and keeps that timeline, then loads the slot and plays the same length again. By
// then the machine has run well past the save, so an equal second timeline has to come from the
// restored state.
TEST(SaveState, ASlotBringsBackTheSameFuture) {
    Rig r(false, false, cabtest::BusyROMs());
    runUp(r);
    Press(r, Key::F5);
    EXPECT_EQ(r.cab->Look().Toast, "STATE 0 SAVED");
    settle(r);
    const Timeline first = cabtest::Play(r, after);
    cabtest::ExpectLively(first);

    Press(r, Key::F7);
    EXPECT_EQ(r.cab->Look().Toast, "STATE 0 LOADED");
    settle(r);
    EXPECT_EQ(cabtest::Play(r, after), first);
}

TEST(SaveState, AFileCarriesItIntoANewCabinet) {
    testsupport::TempDir dir;
    // Neither deep nor er exists yet, so the save has to make both folders.
    const std::string path = (dir.Path() / "deep" / "er" / "run.state").string();
    Timeline first;
    {
        Rig r(false, false, cabtest::BusyROMs());
        runUp(r);
        const auto saved = r.cab->SaveStateFile(path);
        ASSERT_TRUE(saved) << saved.error();
        settle(r);
        first = cabtest::Play(r, after);
    }
    // Built from the same ROMs, since a state of another set is refused. It has run no update yet,
    // so the coin pulse and the rest must come out of the file.
    Rig fresh(false, false, cabtest::BusyROMs());
    const auto loaded = fresh.cab->LoadStateFile(path);
    ASSERT_TRUE(loaded) << loaded.error();
    settle(fresh);
    EXPECT_EQ(cabtest::Play(fresh, after), first);
}

TEST(SaveState, TheSoundKeepsTheRateOfTheCabinetThatLoads) {
    testsupport::TempDir dir;
    const std::string path = (dir.Path() / "44100.state").string();
    platform::headless::AudioContext slower(44100);
    {
        Rig r(RigOptions{.ctx = &slower});
        ASSERT_TRUE(r.Step(3).IsOk());
        ASSERT_EQ(r.B().snd.rate, cabinet::soundRate(44100));
        ASSERT_TRUE(r.cab->SaveStateFile(path));
    }
    Rig r;  // at 48000
    ASSERT_TRUE(r.cab->LoadStateFile(path));
    // Three frames show that the state did arrive, while the sound rate stays the one this cabinet
    // started with.
    EXPECT_EQ(r.B().Frames, 3u);
    EXPECT_EQ(r.B().snd.rate, cabinet::soundRate(cabinet::outputRate));
    // Taken after one load and compared after a second of the same file: anything left over from
    // before a load would make the two differ.
    const std::vector<uint8_t> was = StateOf(r.B());
    ASSERT_TRUE(r.cab->LoadStateFile(path));
    EXPECT_EQ(StateOf(r.B()), was) << "the same state at the same rate";
}

TEST(SaveState, SlotsAreStepsOfTenKeptPerROMSet) {
    ConfigHome home;
    Rig r(RigOptions{.roms = cabtest::BusyROMs(), .config = &home});
    // Each F6 moves one slot on from 0. The update after it lets the key up, so that the next
    // press counts as a new one.
    for (int i = 1; i <= 3; ++i) {
        Press(r, Key::F6);
        ASSERT_TRUE(r.Step().IsOk());
    }
    EXPECT_EQ(r.cab->Look().Toast, "STATE 3");
    Press(r, Key::F5);
    EXPECT_EQ(r.cab->Look().Toast, "STATE 3 SAVED");
    const std::string romSet = cabinet::romSetName(r.cab->Fingerprint());
    EXPECT_EQ(r.cab->Fingerprint(), snapshot::Fingerprint(*cabtest::BusyROMs()));
    EXPECT_EQ(romSet.size(), 16u);
    EXPECT_EQ(romSet.find_first_not_of("0123456789abcdef"), std::string::npos) << romSet;
    const fs::path file = home.Folder() / "states" / romSet / "slot3.state";
    EXPECT_TRUE(fs::is_regular_file(file));
    EXPECT_EQ(r.cab->slotPath(3), file);

    // Another ROM set has slots of its own.
    Rig other(RigOptions{.config = &home});
    // Both cabinets share one config folder, so only the folder named after the ROM set can tell
    // their slots apart.
    EXPECT_NE(other.cab->slotPath(3).parent_path(), file.parent_path());

    // Seven more presses from slot 3: 4, 5 and so on to 9, then 0, which was never saved.
    for (int i = 4; i <= 10; ++i) {
        ASSERT_TRUE(r.Step().IsOk());
        Press(r, Key::F6);
    }
    EXPECT_EQ(r.cab->Look().Toast, "STATE 0") << "after 9 comes 0";
    ASSERT_TRUE(r.Step().IsOk());
    Press(r, Key::F7);
    EXPECT_EQ(r.cab->Look().Toast, "NO STATE 0");
}

TEST(SaveState, WithoutAFolderOrWhereNoneCanBeMadeNothingIsSaved) {
    Rig bare(RigOptions{.session = cabinet::Session{.HasFolder = false}});
    EXPECT_EQ(bare.cab->slotPath(0), fs::path());
    Press(bare, Key::F5);
    EXPECT_EQ(bare.cab->Look().Toast, "STATE 0: NOT SAVED");
    Press(bare, Key::F7);
    EXPECT_EQ(bare.cab->Look().Toast, "NO STATE 0");

    // A file where the folder of the ROM set's states goes.
    Rig r;
    // The parent of a slot's path is the folder a save would have to make; a plain file of that
    // name makes this fail, and has to survive the attempt.
    const fs::path states = r.cab->slotPath(0).parent_path();
    cabtest::WriteText(states, "in the way");
    ASSERT_TRUE(r.Step().IsOk());
    Press(r, Key::F5);
    EXPECT_EQ(r.cab->Look().Toast, "STATE 0: NOT SAVED");
    EXPECT_EQ(cabtest::ReadText(states), "in the way");
}

// The state a load could change: the machine and the controls.
struct everything {
    std::vector<uint8_t> board;
    int coin;
    uint8_t lastDir, prevDirs;
    bool active;
    int64_t score;
    bool operator==(const everything&) const = default;
};
// Filled by position in the order of the members. lastDir and prevDirs have the same type, so
// swapping them would still compile.
everything everythingOf(Rig& r) {
    return {StateOf(r.B()), r.cab->Look().Controls.coin, r.cab->Look().Controls.lastDir, r.cab->Look().Controls.prevDirs, r.cab->Look().Stats.Active, r.cab->Look().Stats.Score};
}

// Puts one bad file after another into slot 0 and loads each with F7. The snapshot taken just
// before the key is pressed is compared just after it.
TEST(SaveState, BadFilesInASlotAreRefusedWithTheMachineUntouched) {
    testsupport::TempDir dir;
    Rig r(false, false, cabtest::BusyROMs());
    runUp(r);
    const fs::path good = dir.Path() / "good.state";
    ASSERT_TRUE(r.cab->SaveStateFile(good.string()));
    const std::vector<uint8_t> bytes = testsupport::ReadBytes(good);
    std::vector<uint8_t> otherSet;
    {
        Rig echo;
        const fs::path p = dir.Path() / "echo.state";
        ASSERT_TRUE(echo.cab->SaveStateFile(p.string()));
        otherSet = testsupport::ReadBytes(p);
    }
    std::vector<uint8_t> badControls;
    const std::vector<uint8_t> threeBytes{1, 2, 3};
    // Encoded with the right board and ROM set, so that only the three bytes in place of the
    // controls are wrong. The encoder takes them; it is the load that must refuse.
    ASSERT_TRUE(snapshot::Encode(r.B(), r.cab->Fingerprint(), threeBytes, badControls));

    const fs::path slot = r.cab->slotPath(0);
    auto write = [&slot](std::vector<uint8_t> b) { testsupport::WriteBytes(slot, b); };
    struct Case {
        const char* what;
        std::function<void()> make;
        const char* toast;
    };
    const Case cases[] = {
        {"no file", [] {}, "NO STATE 0"},
        {"a byte changed",
         [&] {
             auto b = bytes;
             b[b.size() / 2] ^= 0x40;
             write(b);
         },
         "STATE 0: DAMAGED"},
        {"cut short",
         [&] {
             // A hundred bytes still hold enough of the start to be known as a state file, hence
             // TRUNCATED; the five letters of hello further down do not.
             write({bytes.begin(), bytes.begin() + 100});
         },
         "STATE 0: TRUNCATED"},
        {"another ROM set", [&] { write(otherSet); }, "STATE 0: OTHER ROM SET"},
        {"a later format version",
         [&] {
             auto b = bytes;
             // Byte 8 holds the format version. The file is now altered just as with the flipped
             // bit above, yet the toast must name the version, so that is looked at before any
             // damage.
             b[8] = 2;
             write(b);
         },
         "STATE 0: NEWER VERSION"},
        {"huge",
         [&] {
             auto b = bytes;
             // One byte over the limit, with a good file in front, so only the size can be the
             // reason.
             b.resize(snapshot::MaxBytes + 1);
             write(b);
         },
         "STATE 0: TOO LARGE"},
        {"a folder", [&] { fs::create_directories(slot / "inside"); }, "STATE 0: IS A FOLDER"},
        {"some text", [&] { cabtest::WriteText(slot, "hello"); }, "STATE 0: NOT A STATE FILE"},
        {"controls no cabinet writes", [&] { write(badControls); }, "STATE 0: DAMAGED"},
    };

    Press(r, Key::F9);  // paused: nothing but a load could change the machine
    ASSERT_TRUE(r.cab->Look().Paused);
    for (const Case& c : cases) {
        // Clears what the last case left, which may be a folder that no file could be written
        // over. For the case without a file this is the whole preparation.
        fs::remove_all(slot);
        fs::create_directories(slot.parent_path());
        c.make();
        const everything was = everythingOf(r);
        Press(r, Key::F7);
        EXPECT_EQ(r.cab->Look().Toast, c.toast) << c.what;
        EXPECT_TRUE(everythingOf(r) == was) << c.what;
        ASSERT_TRUE(r.Step().IsOk());
    }

    // The good one still loads, which shows the rest were refused for their own sake.
    write(bytes);
    Press(r, Key::F7);
    EXPECT_EQ(r.cab->Look().Toast, "STATE 0 LOADED");
}

TEST(SaveState, StateFileErrorsAreOneLineNamingTheFile) {
    testsupport::TempDir dir;
    Rig r;
    const std::string missing = (dir.Path() / "none.state").string();
    auto loaded = r.cab->LoadStateFile(missing);
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), missing + ": not found");

    cabtest::WriteText(dir.Path() / "text.state", "hello");
    loaded = r.cab->LoadStateFile((dir.Path() / "text.state").string());
    ASSERT_FALSE(loaded);
    EXPECT_EQ(loaded.error(), (dir.Path() / "text.state").string() + ": not a state file");

    cabtest::WriteText(dir.Path() / "file", "x");
    // The parent is a plain file, so the folder cannot be made. The checks ask only for the path
    // and a single line, and leave the rest of the wording open.
    const auto saved = r.cab->SaveStateFile((dir.Path() / "file" / "s.state").string());
    ASSERT_FALSE(saved);
    EXPECT_NE(saved.error().find((dir.Path() / "file").string()), std::string::npos) << saved.error();
    EXPECT_EQ(saved.error().find('\n'), std::string::npos);
}

}  // namespace
