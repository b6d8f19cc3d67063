// The program as a process: the error window when the ROM set cannot be
// loaded, and the ROM check that needs no display.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>
#include <sstream>
#include <thread>

#include "assets/loader.h"
#include "cabinet/discovery.h"
#include "cabinet/machines.h"
#include "platform/debugfont.h"
#include "program/display.h"
#include "program/pictures.h"
#include "program/process.h"
#include "program/programenv.h"
#include "program/romset.h"
#include "program/xtools.h"
#include "support/zipfixture.h"

namespace programtest {
namespace {

// The lines of a log that the program wrote, not the libraries it uses.
std::vector<std::string> programLines(const std::string& log) {
    std::vector<std::string> lines;
    std::istringstream in(log);
    for (std::string line; std::getline(in, line);)
        if (line.rfind("torvik: ", 0) == 0) lines.push_back(line);
    return lines;
}

class ErrorWindow : public DisplayTest {};

// Waits until window id shows text in the debug font at (6, 6) of a 320 x
// 240 screen, three times as large; empty, or the last difference.
std::string showsText(const std::string& id, const std::string& text, const std::string& name) {
    canvas::Canvas screen(320, 240);
    canvas::FillRect(screen, 0, 0, 320, 240, {0, 0, 0, 255});
    platform::DrawDebugText(screen, text, 6, 6, {255, 255, 255, 255});
    const auto want = expectedWindow(960, 720, 320, 240, 3, 0, 0, screen, 1, 0, 0);
    std::string diff = "no screenshot";
    for (int tries = 0; tries < 100 && !diff.empty(); tries++) {
        if (tries) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        if (auto shot = Screenshot(id)) diff = difference(*shot, want, name);
    }
    return diff;
}

const std::string tryTheDemo = "\n\nTo try Torvik without a ROM set: torvik --demo";

TEST_F(ErrorWindow, ShowsTheProblemUntilEscapeThenExitsWithOne) {
    testsupport::TempDir dir;
    const std::string missing = (dir.Path() / "nothere.zip").string();
    Child torvik({program, missing}, programEnvironment(dir));
    ASSERT_TRUE(torvik.Started());

    const auto id = FindWindow("Torvik - ROM problem");
    ASSERT_TRUE(id) << torvik.Err();
    const auto geometry = WindowGeometry(*id);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->W, 960);
    EXPECT_EQ(geometry->H, 720);
    EXPECT_EQ(FindWindow("Torvik", std::chrono::milliseconds(0)), std::nullopt);

    // The loader's message, then (nothing was searched) how to try the demo.
    const auto paths = std::vector<std::string>{missing};
    const auto loaded = assets::Load(paths);
    ASSERT_FALSE(loaded);
    const std::string msg = cabinet::romProblem(loaded.error(), paths);
    EXPECT_EQ(showsText(*id, msg + tryTheDemo, "error-window"), "");

    ASSERT_TRUE(Focus(*id));
    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    EXPECT_EQ(torvik.Wait(std::chrono::seconds(20)), 1) << torvik.Err();
    // The message is logged as one line (the libraries may log lines of their own).
    const auto logged = programLines(torvik.Err());
    ASSERT_EQ(logged.size(), 1u) << torvik.Err();
    EXPECT_EQ(logged[0].rfind("torvik: Could not load the ROMs: nothere.zip: ", 0), 0u) << logged[0];
}

TEST_F(ErrorWindow, ListsTheFoldersSearchedInOrderOnceEach) {
    // The program installed as ~/bin/torvik and started in the home folder ~:
    // every folder once, in search order, the home folder written as "~".
    testsupport::TempDir dir;
    const auto home = dir.Path();
    std::filesystem::create_directories(home / "bin");
    std::filesystem::copy_file(program, home / "bin" / "torvik");
    std::filesystem::permissions(home / "bin" / "torvik", std::filesystem::perms::owner_exec,
                                 std::filesystem::perm_options::add);
    auto env = programEnvironment(dir);
    env["XDG_DATA_HOME"] = std::nullopt;
    testsupport::ScopedCwd cwd(home);
    Child torvik({(home / "bin" / "torvik").string()}, env);
    const auto id = FindWindow("Torvik - ROM problem");
    ASSERT_TRUE(id) << torvik.Err();
    const std::string want =
        "ROM set not found.\n\nPut torvik.zip next to\ntorvik.exe, or drag the zip\nonto the exe.\n\n"
        "Searched, in this order:\n  ~\n  ~/bin\n  ~/bin/roms\n  ~/Resources\n  " +
        home.parent_path().parent_path().string() +
        "\n  ~/share/torvik/roms\n  ~/.local/share/torvik/roms" + tryTheDemo;
    EXPECT_EQ(showsText(*id, want, "error-window-searched"), "");
    ::kill(torvik.Pid(), SIGTERM);
    EXPECT_EQ(torvik.Wait(std::chrono::seconds(20)), 1) << torvik.Err();
    // The log keeps the problem's own sentence.
    EXPECT_EQ(programLines(torvik.Err()),
              std::vector<std::string>{
                  "torvik: ROM set not found. Put torvik.zip next to torvik.exe, or drag the zip onto the exe."});
}

TEST_F(ErrorWindow, ExitsWithOneWhenClosedOtherwise) {
    testsupport::TempDir dir;
    Child torvik({program, (dir.Path() / "nothere.zip").string()}, programEnvironment(dir));
    ASSERT_TRUE(FindWindow("Torvik - ROM problem")) << torvik.Err();
    // SDL turns the termination signal into the same quit request as the
    // window's close button.
    ::kill(torvik.Pid(), SIGTERM);
    EXPECT_EQ(torvik.Wait(std::chrono::seconds(20)), 1) << torvik.Err();
}

TEST(CheckROMs, ReportsTheSetAndExitsWithoutADisplay) {
    testsupport::TempDir dir;
    const auto roms = echoMachine();
    auto partial = cabtest::ChipImages(*roms);
    partial.erase(partial.begin());  // no 912r03.c4
    struct checkCase {
        const char* name;
        std::vector<testsupport::ZipMember> members;
        int status;
        std::string out, err;  // with the archive's path for %s
    };
    const checkCase cases[] = {
        {"complete.zip", cabtest::ChipImages(*roms), 0,
         "Found:\n  %s\n\nThe ROM set is complete (Torvik revision).\n", ""},
        {"second.zip", cabtest::ChipImages(*roms, true), 0,
         "Found:\n  %s\n\nThe ROM set is complete (Valdrine revision).\n", ""},
        {"partial.zip", partial, 1, "",
         "Found:\n  partial.zip\n\nbut these files are missing:\n 912r03.c4\n"},
    };
    auto withPath = [](std::string text, const std::string& path) {
        if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, path);
        return text;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (dir.Path() / c.name).string();
        testsupport::WriteZip(path, c.members);
        auto env = programEnvironment(dir);
        env["DISPLAY"] = std::nullopt;
        const Ran r = RunToEnd({program, "--check-roms", path}, env);
        EXPECT_EQ(r.Status, c.status) << r.Err;
        EXPECT_EQ(r.Out, withPath(c.out, path));
        EXPECT_EQ(r.Err, withPath(c.err, path));
    }
}

}  // namespace
}  // namespace programtest
