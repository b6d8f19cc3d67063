// The core in a real front-end: RetroArch on a virtual display, configured in
// a scratch folder to save the core's own picture, unscaled, after a fixed
// number of frames. That picture is the one a headless run of the same
// length ends with; with RetroArch's run-ahead of one frame, the one a run a
// frame longer ends with.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "libretro/runs.h"
#include "program/process.h"
#include "program/xserver.h"
#include "support/zipfixture.h"

namespace {

namespace fs = std::filesystem;

// Every folder RetroArch uses lies in dir; no menu, sound or network; the
// screenshot is the core's frame as it gave it, not the scaled window.
void writeConfig(const fs::path& dir, bool runAhead) {
    std::ofstream cfg(dir / "retroarch.cfg");
    for (const char* folder : {"saves", "states", "system", "shots"}) fs::create_directories(dir / folder);
    cfg << "video_driver = \"gl\"\n"
           "video_gpu_screenshot = \"false\"\n"
           "video_vsync = \"false\"\n"
           "video_threaded = \"false\"\n"
           "video_fullscreen = \"false\"\n"
           "video_font_enable = \"false\"\n"
           "audio_driver = \"null\"\n"
           "audio_sync = \"false\"\n"
           "pause_nonactive = \"false\"\n"
           "config_save_on_exit = \"false\"\n"
           "history_list_enable = \"false\"\n"
           "input_autodetect_enable = \"false\"\n"
           "savestate_auto_load = \"false\"\n"
           "savestate_auto_save = \"false\"\n"
           "rewind_enable = \"false\"\n"
           "cheevos_enable = \"false\"\n"
           "network_cmd_enable = \"false\"\n"
        << "savefile_directory = \"" << (dir / "saves").string() << "\"\n"
        << "savestate_directory = \"" << (dir / "states").string() << "\"\n"
        << "system_directory = \"" << (dir / "system").string() << "\"\n"
        << "screenshot_directory = \"" << (dir / "shots").string() << "\"\n"
        // The core's folder, whose torvik_libretro.info tells RetroArch the
        // states are deterministic: it runs ahead only with such a core.
        << "libretro_directory = \"" << TORVIK_CORE_INFO << "\"\n"
        << "libretro_info_path = \"" << TORVIK_CORE_INFO << "\"\n";
    std::ofstream extra(dir / "runahead.cfg");
    extra << "run_ahead_enabled = \"" << (runAhead ? "true" : "false") << "\"\n"
          << "run_ahead_frames = \"1\"\n"
             "run_ahead_secondary_instance = \"false\"\n";
}

// A PNG file's pixels as 8-bit RGBA, whatever its own format.
std::vector<uint8_t> pixels(const fs::path& png) {
    const fs::path raw = png.string() + ".rgba";
    auto ran = programtest::RunToEnd({"convert", png.string(), "-depth", "8", "rgba:" + raw.string()});
    EXPECT_EQ(ran.Status, 0) << ran.Err;
    return ran.Status == 0 ? testsupport::ReadBytes(raw) : std::vector<uint8_t>{};
}

struct RetroArchCase {
    const char* name;
    bool echoSet;  // false: no content
    bool runAhead;
};

class RetroArch : public ::testing::TestWithParam<RetroArchCase> {};

TEST_P(RetroArch, TheScreenshotIsTheHeadlessPicture) {
    const RetroArchCase& c = GetParam();
    programtest::VirtualDisplay display;
    ASSERT_TRUE(display.Ready()) << display.Error();
    testsupport::TempDir dir;
    std::string content;
    if (c.echoSet) {
        content = (dir.Path() / "echo.zip").string();
        lrtest::WriteEchoSet(content);
    }
    const fs::path ra = dir.Path() / "retroarch";
    fs::create_directories(ra);
    writeConfig(ra, c.runAhead);
    const int frames = 100;
    const fs::path shot = dir.Path() / "shot.png", log = dir.Path() / "retroarch.log";
    std::vector<std::string> args{"retroarch", "--config", (ra / "retroarch.cfg").string(), "--appendconfig",
                                  (ra / "runahead.cfg").string(), "-L", lrtest::corePath};
    if (!content.empty()) args.push_back(content);
    for (const std::string& a : {std::string("--max-frames"), std::to_string(frames), std::string("--max-frames-ss"),
                                 std::string("--max-frames-ss-path"), shot.string(), std::string("--verbose"),
                                 "--log-file=" + log.string()})
        args.push_back(a);
    const programtest::EnvChanges env{{"DISPLAY", display.Name()},
                                      {"HOME", ra.string()},
                                      {"XDG_CONFIG_HOME", ra.string()},
                                      {"LD_PRELOAD", std::nullopt}};
    auto ran = programtest::RunToEnd(args, env, std::chrono::seconds(120));
    ASSERT_EQ(ran.Status, 0) << ran.Err;
    ASSERT_TRUE(fs::exists(shot)) << ran.Out << ran.Err;
    const auto logBytes = testsupport::ReadBytes(log);
    const std::string logText(logBytes.begin(), logBytes.end());
    // RetroArch turns run-ahead off, saying so, for a core whose states it cannot use.
    EXPECT_EQ(logText.find("Run-Ahead unavailable"), std::string::npos) << logText;
    EXPECT_EQ(logText.find("Run-Ahead has been disabled"), std::string::npos) << logText;

    const fs::path ref = dir.Path() / "ref";
    fs::create_directories(ref);
    // Running ahead, RetroArch shows the frame after the one it is at: that is
    // what hides a frame of latency.
    auto want = lrtest::RunHeadless(ref, content, "", c.runAhead ? frames + 1 : frames);
    ASSERT_EQ(want.status, 0) << want.err;
    const fs::path wantPNG = ref / "want.png";
    testsupport::WriteBytes(wantPNG, want.png);
    const auto got = pixels(shot);
    EXPECT_EQ(got.size(), size_t{384} * 216 * 4) << "unscaled";
    EXPECT_TRUE(got == pixels(wantPNG)) << "see " << shot;
}

INSTANTIATE_TEST_SUITE_P(Runs, RetroArch,
                         ::testing::Values(RetroArchCase{"EchoSet", true, false},
                                           RetroArchCase{"NoContent", false, false},
                                           RetroArchCase{"NoContentRunAhead", false, true}),
                         [](const auto& p) { return std::string(p.param.name); });

}  // namespace
