// A session recorded from a cabinet's input and replayed through a replay
// window on a fresh cabinet elsewhere ends in the same machine, picture and
// sound, with the DIP banks of the start line; and a replay leaves the
// user's own files alone.
#include "platform/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "platform/recorder.h"
#include "support/zipfixture.h"
#include "timeline.h"

namespace {

namespace fs = std::filesystem;
using cabtest::ConfigHome;
using platform::Button;
using platform::Key;

// What a run ended with, and the sound it made on the way.
struct outcome {
    std::vector<uint8_t> state;
    uint64_t picture = 0;
    std::vector<uint8_t> sound;
};

TEST(Replay, ARecordedSessionReplaysExactlyOnAFreshCabinet) {
    testsupport::TempDir dir;
    const std::string path = (dir.Path() / "session.txt").string();
    ConfigHome recordingHome;
    cabtest::WriteText(recordingHome.Settings(), R"({"DSW2": 3})");  // switches of this user's own
    cabtest::Rig live(cabtest::RigOptions{.roms = cabtest::BusyROMs(), .config = &recordingHome});
    live.win.SetSize(384, 216);  // picture and screen positions alike
    live.cab->SetFastFrames(cabinet::replayFastFrames);

    outcome recorded;
    int64_t updates = 0;
    {
        auto rec = platform::Recorder::Open(path, live.cab->Banks());
        ASSERT_TRUE(rec) << rec.error();
        platform::RecordingGame recording(live.win, *rec, *live.cab);
        auto step = [&](int n = 1) {
            for (int i = 0; i < n; ++i) {
                ASSERT_TRUE(live.win.Step(recording).IsOk());
                const std::vector<uint8_t> s = cabtest::PullSound(live);
                recorded.sound.insert(recorded.sound.end(), s.begin(), s.end());
            }
        };
        auto tap = [&](Key k) {
            live.win.Hold(k);
            step();
            live.win.Release(k);
            step();
        };
        step(3);
        tap(Key::Digit5);
        live.win.Hold(Key::ArrowRight);
        for (int i = 0; i < 6; ++i) tap(Key::KeyZ);
        tap(Key::Digit1);
        live.win.Release(Key::ArrowRight);
        // A switch changed on the DIP screen with the mouse.
        tap(Key::Tab);
        live.win.MoveCursor(20, 140);  // DIPSW3 switch 1: FLIP SCREEN
        live.win.HoldMouse();
        step();
        live.win.HoldMouse(false);
        step();
        tap(Key::Escape);
        ASSERT_EQ(live.B().DSW3, 0xFE);
        // The gamepad, fast-forward, a pause with a single step, and rewind.
        live.win.HoldButton(0, Button::South);
        live.win.SetAxis(0, 0, -0.8f);
        live.win.Hold(Key::Backquote);
        step(3);
        live.win.Release(Key::Backquote);
        live.win.HoldButton(0, Button::South, false);
        live.win.SetAxis(0, 0, 0);
        tap(Key::F9);
        tap(Key::F10);
        tap(Key::F9);
        live.win.Hold(Key::Backspace);
        step(5);
        live.win.Release(Key::Backspace);
        step(20);
        updates = rec->Updates();
        ASSERT_TRUE(rec->Close());
    }
    recorded.state = cabtest::StateOf(live.B());
    recorded.picture = canvas::Hash(*live.cab->Picture());

    // Elsewhere, with other switches in the settings.
    ConfigHome replayHome;
    const std::string theirs = R"({"DSW1": 0})";
    cabtest::WriteText(replayHome.Settings(), theirs);
    const auto script = platform::LoadScript(path);
    ASSERT_TRUE(script) << script.error();
    const auto dips = script->StartDips();
    ASSERT_EQ(dips, (std::array<uint8_t, 3>{0xFF, 3, 0xFF}));

    platform::headless::Window real;
    real.SetSize(384, 216);
    platform::ReplayWindow replay(real, *script);
    cabinet::Session session;
    cabinet::ForReplay(session, dips);
    auto made = cabinet::Cabinet::NewWithROMs(replay, cabtest::BusyROMs(), session);
    ASSERT_TRUE(made) << made.error();
    cabinet::Cabinet& cab = **made;
    platform::ReplayGame replaying(replay, cab);
    std::vector<uint8_t> sound;
    for (int64_t u = 0; u < updates; ++u) {
        ASSERT_TRUE(real.Step(replaying).IsOk());
        const std::vector<uint8_t> s = real.Audio().Pull(0, cab.SoundFrames() * 4);
        sound.insert(sound.end(), s.begin(), s.end());
    }
    EXPECT_EQ(cabtest::StateOf(cab.Look().Machine.State()), recorded.state);
    EXPECT_EQ(canvas::Hash(*cab.Picture()), recorded.picture);
    EXPECT_EQ(sound, recorded.sound);

    // The replay changed a switch, and statistics as after play, but wrote
    // nothing of the user's.
    EXPECT_EQ(cab.Look().Machine.State().DSW3, 0xFE);
    cabtest::SetGameInProgress(cab, true);  // a game starts: statistics to save
    ASSERT_TRUE(real.Step(replaying).IsOk());
    ASSERT_TRUE(cab.Look().Stats.Dirty);
    cab.Close();
    EXPECT_EQ(cabtest::ReadText(replayHome.Settings()), theirs);
    EXPECT_FALSE(fs::exists(replayHome.Stats()));
}

}  // namespace
