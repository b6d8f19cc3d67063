// The program's command line and its behaviour without a display, as a
// user meets them in a terminal: what it prints, where, and its status.
#include <gtest/gtest.h>
#include <signal.h>

#include <filesystem>

#include "cabinet/machines.h"
#include "program/process.h"
#include "program/programenv.h"
#include "program/romset.h"
#include "support/zipfixture.h"
#include "version.h"

namespace programtest {
namespace {

// No display of any kind, and no video driver asked for.
EnvChanges withoutDisplay(const testsupport::TempDir& dir) {
    auto env = programEnvironment(dir);
    env["DISPLAY"] = std::nullopt;
    env["WAYLAND_DISPLAY"] = std::nullopt;
    env["SDL_VIDEODRIVER"] = std::nullopt;
    return env;
}

TEST(CommandLine, HelpVersionUnknownOptionsAndArchivesWithDashes) {
    testsupport::TempDir dir;
    // A complete set named like an option, in the current folder.
    testsupport::ScopedCwd cwd(dir.Path());
    testsupport::WriteZip(dir.Path() / "-name.zip", cabtest::ChipImages(*echoMachine()));
    const Ran help = RunToEnd({program, "--help"}, withoutDisplay(dir));
    ASSERT_EQ(help.Status, 0) << help.Err;
    ASSERT_TRUE(help.Out.starts_with("Usage: torvik [OPTION]... [ARCHIVE]...\n")) << help.Out;
    // Every option the program takes, each on a line of its own.
    for (const char* option : {"--demo", "--check-roms", "--headless", "--help", "--version", "--classic", "--plus",
                               "--record FILE", "--replay FILE", "--frames N", "--input FILE", "--png FILE",
                               "--wav FILE", "--ram FILE", "--load-state FILE", "--save-state FILE", "Escape"})
        EXPECT_NE(help.Out.find(option), std::string::npos) << option;

    const std::string complete = "\n\nThe ROM set is complete (Torvik revision).\n";
    struct Case {
        std::vector<std::string> args;
        int status;
        std::string out, err;
    };
    const Case cases[] = {
        {{"-h"}, 0, help.Out, ""},
        {{"--demo", "--help", "--dmeo"}, 0, help.Out, ""},
        {{"--version"}, 0, "torvik " + std::string(torvik::version) + "\n", ""},
        {{"--dmeo"}, 1, "", "torvik: unknown option --dmeo (see torvik --help)\n"},
        {{"-x", "--help"}, 1, "", "torvik: unknown option -x (see torvik --help)\n"},
        {{"--demo", "--CLASSIC"}, 1, "", "torvik: unknown option --CLASSIC (see torvik --help)\n"},
        {{"-"}, 1, "", "torvik: unknown option - (see torvik --help)\n"},
        {{"-name.zip"}, 1, "", "torvik: unknown option -name.zip (see torvik --help)\n"},
        {{"--check-roms", "./-name.zip"}, 0, "Found:\n  ./-name.zip" + complete, ""},
        {{"--check-roms", "--", "-name.zip"}, 0, "Found:\n  -name.zip" + complete, ""},
        {{"--check-roms", "--", "--help"}, 1, "", "Could not load the ROMs:\n--help: No such file\n"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.args));
        auto argv = c.args;
        argv.insert(argv.begin(), program);
        const Ran r = RunToEnd(argv, withoutDisplay(dir));
        EXPECT_EQ(r.Status, c.status);
        EXPECT_EQ(r.Out, c.out);
        EXPECT_EQ(r.Err, c.err);
    }
}

TEST(NoDisplay, OneLineAndStatusOneForTheWindowAndTheProblemWindow) {
    testsupport::TempDir dir;
    testsupport::ScopedCwd cwd(dir.Path());
    const std::string line =
        "torvik: no display to open a window on (DISPLAY and WAYLAND_DISPLAY are not set); use --headless for "
        "runs without a window\n";
    const std::vector<std::vector<std::string>> runs = {
        {program, "--demo"},
        {program},  // no ROM set anywhere: the problem window would come
        {program, (dir.Path() / "bad.zip").string()},
    };
    for (const auto& argv : runs) {
        SCOPED_TRACE(testing::PrintToString(argv));
        const Ran r = RunToEnd(argv, withoutDisplay(dir), std::chrono::seconds(10));
        EXPECT_EQ(r.Status, 1);
        EXPECT_EQ(r.Out, "");
        EXPECT_EQ(r.Err, line);
    }
}

TEST(NoDisplay, AVideoDriverTheUserNamesIsUsedEvenWithoutADisplay) {
    testsupport::TempDir dir;
    auto env = withoutDisplay(dir);
    env["SDL_VIDEODRIVER"] = "offscreen";
    Child torvik({program, "--demo"}, env);
    ASSERT_TRUE(torvik.Started());
    // Still running after two seconds: the demo plays, unseen, as asked.
    EXPECT_EQ(torvik.Wait(std::chrono::seconds(2)), std::nullopt) << torvik.Err();
    // The termination signal ends the run as closing the window would.
    ::kill(torvik.Pid(), SIGTERM);
    EXPECT_EQ(torvik.Wait(std::chrono::seconds(20)), 0) << torvik.Err();
    EXPECT_EQ(torvik.Err().find("no display"), std::string::npos) << torvik.Err();
}

}  // namespace
}  // namespace programtest
