// The cabinet's two files in the configuration folder: the settings read at
// start and written at every change and at close, the statistics loaded at
// start and written only when they changed; and what happens when the files
// or the folder are not what they should be.
#include <gtest/gtest.h>
#ifndef _WIN32  // POSIX modes
#include <sys/stat.h>
#endif

#include <optional>
#include <string>

#include "rig.h"
#include "support/unprivileged.h"

namespace {

namespace fs = std::filesystem;
using cabtest::ConfigHome;
using cabtest::Press;
using cabtest::ReadText;
using cabtest::Rig;
using cabtest::RigOptions;
using cabtest::WriteText;
using platform::Button;
using platform::Key;

// The settings file's exact written form.
std::string written(int view, bool plus, int dsw1, int dsw2, int dsw3) {
    // The tests compare whole files with this text, so key order, the one-space indent and the
    // missing newline at the end all count. Banks are written in decimal, 0xFF as 255.
    return "{\n \"View\": " + std::to_string(view) + ",\n \"Plus\": " + (plus ? "true" : "false") +
           ",\n \"DSW1\": " + std::to_string(dsw1) + ",\n \"DSW2\": " + std::to_string(dsw2) +
           ",\n \"DSW3\": " + std::to_string(dsw3) + "\n}";
}

// Each case gets a fresh folder and a cabinet that reads its file. The values in effect are
// checked first and then expected in the file after Close, so a missing or out-of-range key is
// replaced by what took effect.
TEST(CabinetSettings, ReadAtStartAndWrittenWholeAtClose) {
    struct Case {
        const char* what;
        std::optional<std::string> file;
        bool classic, plus;
        int view;
        bool wantPlus;
        uint8_t dsw1, dsw2, dsw3;
    };
    // Without a file View is 0, Plus is on and the banks are 0xFF, 0x5A, 0xFF. A null or wrongly
    // typed value leaves that key's default and the other keys still count, while broken JSON or
    // the huge file is ignored whole. Banks keep their low eight bits: 300 - 256 gives 44, 256
    // gives 0 and -1 gives 0xFF. View 7 or -1 becomes 0. The -classic flag overrides the file's
    // View and Plus but not its DSW1.
    const Case cases[] = {
        {"no file", std::nullopt, false, false, 0, true, 0xFF, 0x5A, 0xFF},
        {"only DSW2", R"({"DSW2": 3})", false, false, 0, true, 0xFF, 3, 0xFF},
        {"View 7", R"({"View": 7, "Plus": false})", false, false, 0, false, 0xFF, 0x5A, 0xFF},
        {"View -1", R"({"View": -1})", false, false, 0, true, 0xFF, 0x5A, 0xFF},
        {"View 1", R"({"View": 1})", false, false, 1, true, 0xFF, 0x5A, 0xFF},
        {"Plus false", R"({"Plus": false})", false, false, 0, false, 0xFF, 0x5A, 0xFF},
        {"Plus false with -plus", R"({"View": 1, "Plus": false})", false, true, 0, true, 0xFF, 0x5A, 0xFF},
        {"-classic", R"({"View": 0, "Plus": true, "DSW1": 7})", true, false, 1, false, 7, 0x5A, 0xFF},
        {"DSW1 null", R"({"DSW1": null, "DSW2": 1})", false, false, 0, true, 0xFF, 1, 0xFF},
        {"DSW3 300", R"({"dsw3": 300, "DSW1": -1, "DSW2": 256})", false, false, 0, true, 0xFF, 0, 44},
        {"wrong types", R"({"View": "1", "Plus": 0, "DSW1": 2.5, "DSW2": 7})", false, false, 0, true, 0xFF, 7,
         0xFF},
        {"not JSON", R"({"View": 1, "DSW1": 0)", false, false, 0, true, 0xFF, 0x5A, 0xFF},
        {"huge", R"({"View": 1, "DSW1": 0})" + std::string(std::size_t{1} << 20, ' '), false, false, 0, true,
         0xFF, 0x5A, 0xFF},
    };
    for (const Case& c : cases) {
        ConfigHome home;
        if (c.file) WriteText(home.Settings(), *c.file);
        Rig r(RigOptions{.classic = c.classic, .plus = c.plus, .config = &home});
        ASSERT_TRUE(r.cab) << c.what;
        EXPECT_EQ(r.cab->View(), c.view) << c.what;
        EXPECT_EQ(r.cab->Plus(), c.wantPlus) << c.what;
        EXPECT_EQ(r.B().DSW1, c.dsw1) << c.what;
        EXPECT_EQ(r.B().DSW2, c.dsw2) << c.what;
        EXPECT_EQ(r.B().DSW3, c.dsw3) << c.what;
        // The DIP screen takes the banks the game boots with after the settings.
        EXPECT_EQ(r.cab->Look().Dips.Boot, (std::vector<uint8_t>{c.dsw1, c.dsw2, c.dsw3})) << c.what;
        ASSERT_TRUE(r.Step().IsOk());
        r.cab->Close();
        EXPECT_EQ(ReadText(home.Settings()), written(c.view, c.wantPlus, c.dsw1, c.dsw2, c.dsw3)) << c.what;
    }
}

TEST(CabinetSettings, EveryToggleRewritesTheFile) {
    ConfigHome home;
    WriteText(home.Settings(), R"({"View":0,"Plus":false,"DSW1":1,"DSW2":2,"DSW3":3})");
    Rig r(RigOptions{.config = &home});
    Press(r, Key::KeyL);
    // Close has not run: the write belongs to the update that saw the key.
    EXPECT_EQ(ReadText(home.Settings()), written(1, false, 1, 2, 3));
    ASSERT_TRUE(r.Step().IsOk());  // released
    Press(r, Key::KeyL);
    EXPECT_EQ(ReadText(home.Settings()), written(0, false, 1, 2, 3))
        << "the same content, in the written form";

    Press(r, Key::KeyP);
    EXPECT_EQ(ReadText(home.Settings()), written(0, true, 1, 2, 3));
    // The left shoulder does what P does, the right one what L does. The left stays held through
    // the second step, yet Plus stays false because a button acts only on its press.
    r.win.HoldButton(0, Button::LeftShoulder);
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_EQ(ReadText(home.Settings()), written(0, false, 1, 2, 3));
    r.win.HoldButton(0, Button::RightShoulder);
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_EQ(ReadText(home.Settings()), written(1, false, 1, 2, 3));
    EXPECT_EQ(cabtest::Names(home.Folder()), std::vector<std::string>{"settings.json"});
}

#ifndef _WIN32  // POSIX permission bits
TEST(CabinetSettings, FilesAndFolderMadeWithTheirModes) {
    ConfigHome home;
    // The umask belongs to the whole process and masks the modes of new files. Fixing it makes the
    // expected bits independent of the user's own, and it must last until Close has written.
    const mode_t old = ::umask(022);
    {
        Rig r(RigOptions{.config = &home});
        // A game in progress gives the statistics something to save, so that Close writes
        // stats.json as well.
        cabtest::SetGameInProgress(*r.cab, true);
        ASSERT_TRUE(r.Step().IsOk());
        r.cab->Close();
    }
    ::umask(old);
    EXPECT_EQ(fs::status(home.Folder()).permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(home.Settings()).permissions(), fs::perms(0644));
    EXPECT_EQ(fs::status(home.Stats()).permissions(), fs::perms(0644));
}
#endif

TEST(CabinetSettings, AFolderInTheFilesPlaceIsLeftAndTheProgramRunsOn) {
    ConfigHome home;
    // A folder named settings.json makes the read at start and the later writes fail, so the
    // cabinet starts with its defaults. The file inside shows whether the folder was replaced.
    fs::create_directories(home.Settings());
    WriteText(home.Settings() / "inside", "x");
    Rig r(RigOptions{.config = &home});
    EXPECT_EQ(r.cab->View(), 0);
    EXPECT_TRUE(r.cab->Plus());
    Press(r, Key::KeyL);
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_EQ(r.cab->View(), 1);
    r.cab->Close();
    EXPECT_TRUE(fs::is_directory(home.Settings()));
    EXPECT_EQ(ReadText(home.Settings() / "inside"), "x");
    EXPECT_EQ(cabtest::Names(home.Folder()), std::vector<std::string>{"settings.json"}) << "no leftovers";
}

#ifndef _WIN32  // POSIX permission bits
TEST(CabinetSettings, AnUnwritableFolderKeepsTheOldFileAndTheProgramRunsOn) {
    ConfigHome home;
    const std::string old = R"({"View": 1, "DSW2": 3})";
    WriteText(home.Settings(), old);
    Rig r(RigOptions{.config = &home});
    ASSERT_EQ(r.cab->View(), 1);
    fs::permissions(home.Folder(), fs::perms(0555));
    // Root passes over permission bits, so the run has to happen without it. The lambda reports by
    // number: 1 means that View went from the file's 1 to 0 and Plus from its default true to
    // false, although neither change could be saved.
    const int outcome = testsupport::WithoutRoot([&] {
        r.win.Hold(Key::KeyL);
        if (!r.Step().IsOk()) return 2;
        r.win.Release(Key::KeyL);
        r.win.Hold(Key::KeyP);
        if (!r.Step(3).IsOk()) return 3;
        r.cab->Close();
        return r.cab->View() == 0 && !r.cab->Plus() ? 1 : 4;
    });
    fs::permissions(home.Folder(), fs::perms(0755));
    EXPECT_EQ(outcome, 1)
        << "2, 3: the run stopped; 4: the toggles were lost; -1: root could not be given up";
    EXPECT_EQ(ReadText(home.Settings()), old);
    EXPECT_EQ(cabtest::Names(home.Folder()), std::vector<std::string>{"settings.json"});
}
#endif

TEST(CabinetStats, LoadedAtStartAndWrittenOnlyWhenChanged) {
    ConfigHome home;
    // The lower-case key is still read as Games. A save would write it with a capital, so even a
    // save of unchanged numbers would show in the text.
    const std::string old = R"({"games": 5, "BestScore": 1200})";
    WriteText(home.Stats(), old);
    Rig r(RigOptions{.classic = true, .config = &home});
    EXPECT_EQ(r.cab->Look().Stats.Life.Games, 5);
    EXPECT_EQ(r.cab->Look().Stats.Life.BestScore, 1200);
    EXPECT_EQ(r.cab->Look().Stats.b, &r.cab->Look().Machine);
    // Long enough to reach the periodic save at update 600, so both that one and Close have to
    // skip the write.
    ASSERT_TRUE(r.Step(600).IsOk());
    r.cab->Close();
    EXPECT_EQ(ReadText(home.Stats()), old) << "nothing changed, nothing written";
}

TEST(CabinetStats, SavedEverySixHundredUpdatesAndAtClose) {
    ConfigHome home;
    Rig r(RigOptions{.classic = true, .config = &home});
    ASSERT_TRUE(r.Step(10).IsOk());
    cabtest::SetGameInProgress(*r.cab, true);
    // 10 + 589 = 599 updates: the new game has marked the statistics dirty, but the periodic save
    // is still one step away.
    ASSERT_TRUE(r.Step(589).IsOk());
    EXPECT_TRUE(r.cab->Look().Stats.Dirty);
    EXPECT_FALSE(fs::exists(home.Folder())) << "before the 600th update";
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_EQ(r.cab->Look().Updates, 600);
    EXPECT_FALSE(r.cab->Look().Stats.Dirty);
    const std::string first = ReadText(home.Stats());
    EXPECT_NE(first.find("\"Games\": 1,"), std::string::npos) << first;

    Press(r, Key::KeyZ);  // a kick during the game
    EXPECT_TRUE(r.cab->Look().Stats.Dirty);
    // The kick came at update 601; Close saves it without waiting for the next period.
    r.cab->Close();
    const std::string last = ReadText(home.Stats());
    EXPECT_NE(last.find("\"Kicks\": 1,"), std::string::npos) << last;
}

TEST(CabinetStats, AFailedSaveIsTriedAgainNextPeriod) {
    ConfigHome home;
    fs::create_directories(home.Stats());  // a folder where the file belongs
    Rig r(RigOptions{.classic = true, .config = &home});
    cabtest::SetGameInProgress(*r.cab, true);
    ASSERT_TRUE(r.Step(600).IsOk());
    EXPECT_TRUE(r.cab->Look().Stats.Dirty) << "the save failed";
    // Dirty is still set from the failure, which makes the save at update 1200 try again.
    // fs::remove deletes a folder only when it is empty, so the failed save must have left nothing
    // inside.
    fs::remove(home.Stats());
    ASSERT_TRUE(r.Step(600).IsOk());
    EXPECT_FALSE(r.cab->Look().Stats.Dirty);
    EXPECT_TRUE(fs::is_regular_file(home.Stats()));
}

}  // namespace
