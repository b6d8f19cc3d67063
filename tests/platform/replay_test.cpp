// Recording and replay: what an update's input holds, the press durations
// made back from held states (the in-memory window's rule), a recording
// read back through a replay window giving the game the very same input,
// and the user's way out of a replay.
#include "platform/replay.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <random>
#include <string>
#include <vector>

#include "platform/headless/window.h"
#include "platform/held.h"
#include "platform/recorder.h"
#include "support/zipfixture.h"

namespace {

using platform::Button;
using platform::Held;
using platform::Input;
using platform::Key;
using platform::Status;
using platform::headless::Window;

// Keeps the input of every update.
struct watcher : platform::Game {
    // The base type, so the same game can watch the in-memory window or a replay window. Which one
    // is passed decides whose input is kept.
    const platform::Window& win;
    std::vector<Input> seen;
    explicit watcher(const platform::Window& w) : win(w) {}
    Status Update() override {
        seen.push_back(win.In());
        return Status::Ok();
    }
    void Draw(platform::Screen&) override {}
    platform::Size Layout(int w, int h) override { return {w, h}; }
};

// Compares numbers exactly, with no tolerance, since a replay has to give the same values and not
// near ones. The list sizes are fatal checks because the loops index both sides; a failure there
// leaves this function, not the calling test.
void expectSameInput(const Input& got, const Input& want, int u) {
    EXPECT_EQ(got.Keys, want.Keys) << "update " << u;
    EXPECT_EQ(got.MouseLeft, want.MouseLeft) << "update " << u;
    EXPECT_EQ(got.CursorX, want.CursorX) << "update " << u;
    EXPECT_EQ(got.CursorY, want.CursorY) << "update " << u;
    ASSERT_EQ(got.Touches.size(), want.Touches.size()) << "update " << u;
    for (size_t i = 0; i < got.Touches.size(); ++i) {
        EXPECT_EQ(got.Touches[i].X, want.Touches[i].X) << "update " << u;
        EXPECT_EQ(got.Touches[i].Y, want.Touches[i].Y) << "update " << u;
    }
    ASSERT_EQ(got.Pads.size(), want.Pads.size()) << "update " << u;
    for (size_t i = 0; i < got.Pads.size(); ++i) {
        EXPECT_EQ(got.Pads[i].Buttons, want.Pads[i].Buttons) << "update " << u;
        EXPECT_EQ(got.Pads[i].Axes, want.Pads[i].Axes) << "update " << u;
    }
}

// A random session of held states: keys, mouse, cursor, touches and one pad
// that appears at its first use.
std::vector<Held> session(int updates, unsigned seed) {
    // The C++ standard fixes the sequence of mt19937, so a seed gives the same session on each run
    // and a failure can be repeated.
    std::mt19937 rng(seed);
    std::vector<Held> out;
    // Lives across the loop: each update changes at most one thing and inherits the rest, which is
    // how keys stay down over many updates.
    Held h;
    for (int u = 0; u < updates; ++u) {
        // A touch belongs to the one update in which it begins, so it must not be inherited like
        // the held states.
        h.Touches.clear();
        // Of the nine values, 0 and 1 both flip a key, and 7 and 8 change nothing, so some updates
        // repeat the state before them.
        switch (rng() % 9) {
            case 0:
            case 1:
                h.Keys[rng() % platform::KeyCount] ^= true;
                break;
            case 2:
                // Set with the first button or axis change and never cleared, so the pad stays
                // once it has appeared.
                h.PadPresent = true;
                h.Pad.Buttons[rng() % platform::ButtonCount] ^= true;
                break;
            case 3:
                h.PadPresent = true;
                // Steps of a thousandth from -1 to 1, both included: 250 gives -0.75.
                h.Pad.Axes[rng() % platform::AxisCount] = static_cast<float>(rng() % 2001) / 1000.0f - 1.0f;
                break;
            case 4:
                // Sevenths mostly have no short decimal form, so the cursor survives a trip
                // through text only if enough digits are written.
                h.CursorX = (rng() % 20000) / 7.0;
                h.CursorY = rng() % 700;
                break;
            case 5:
                h.MouseLeft = !h.MouseLeft;
                break;
            case 6:
                h.Touches.push_back({static_cast<double>(rng() % 1000), 3.25});
                break;
            default:
                break;
        }
        out.push_back(h);
    }
    return out;
}

TEST(HeldFrom, MergesTheStandardPadsAndKeepsWhatIsHeld) {
    Input in;
    in.Keys[static_cast<size_t>(Key::KeyZ)] = 1;
    // Durations of 1 and 57 have to come out alike, as plainly held.
    in.Keys[static_cast<size_t>(Key::ArrowUp)] = 57;
    in.MouseLeft = 3;
    in.CursorX = 12.5;
    in.CursorY = -4;
    in.Touches = {{1, 2}, {3, 4}};
    in.Pads.resize(3);
    in.Pads[0].Buttons[static_cast<size_t>(Button::South)] = true;
    in.Pads[0].Axes = {-0.75f, 0.25f, 0, 0};
    in.Pads[1].Buttons[static_cast<size_t>(Button::Start)] = true;
    // Axis by axis against pad 0: -0.75 beats 0.5, -0.5 beats 0.25, and 0.125 beats 0. The sign of
    // the winner is kept.
    in.Pads[1].Axes = {0.5f, -0.5f, 0, 0.125f};
    in.Pads[2].Standard = false;  // the cabinet never reads it
    in.Pads[2].Buttons[static_cast<size_t>(Button::Select)] = true;
    // Full deflection on each axis would win everywhere if this pad were merged, so the expected
    // axes also prove it is left out.
    in.Pads[2].Axes = {1, 1, 1, 1};

    const Held h = platform::HeldFrom(in);
    // Walks through all keys and not just the two that are held, so a stray key would be noticed.
    for (int k = 0; k < platform::KeyCount; ++k) {
        const bool want = k == static_cast<int>(Key::KeyZ) || k == static_cast<int>(Key::ArrowUp);
        EXPECT_EQ(h.Keys[static_cast<size_t>(k)], want) << platform::KeyName(static_cast<Key>(k));
    }
    EXPECT_TRUE(h.MouseLeft);
    EXPECT_EQ(h.CursorX, 12.5);
    EXPECT_EQ(h.CursorY, -4);
    ASSERT_EQ(h.Touches.size(), 2u);
    EXPECT_EQ(h.Touches[1].X, 3);
    ASSERT_TRUE(h.PadPresent);
    EXPECT_TRUE(h.Pad.Held(Button::South));
    EXPECT_TRUE(h.Pad.Held(Button::Start));
    EXPECT_FALSE(h.Pad.Held(Button::Select));
    EXPECT_EQ(h.Pad.Axes, (std::array<float, 4>{-0.75f, -0.5f, 0, 0.125f})) << "the largest magnitude wins";

    // Removes the two standard pads and leaves the third one alone at index 0.
    in.Pads.erase(in.Pads.begin(), in.Pads.begin() + 2);
    EXPECT_FALSE(platform::HeldFrom(in).PadPresent) << "only a pad without the standard layout";
}

// Sends the same held states down two paths, through the window's own step and through ApplyHeld,
// and compares the input after each update, so the two ways of counting cannot drift apart.
TEST(ApplyHeld, MakesTheDurationsTheInMemoryWindowMakes) {
    Window win;
    watcher g(win);
    // Kept across the loop, because ApplyHeld counts on from the durations already in it. A fresh
    // Input each time would never get past 1.
    Input made;
    const std::vector<Held> held = session(400, 3);
    for (size_t u = 0; u < held.size(); ++u) {
        win.HoldAll(held[u]);
        ASSERT_TRUE(win.Step(g).IsOk());
        platform::ApplyHeld(held[u], made);
        expectSameInput(made, g.seen.back(), static_cast<int>(u));
    }
}

TEST(Recording, ReplaysAsTheVeryInputTheGameSaw) {
    testsupport::TempDir dir;
    const std::string path = (dir.Path() / "session.txt").string();
    constexpr int updates = 600;

    Window live;
    watcher first(live);
    {
        auto rec = platform::Recorder::Open(path, {255, 90, 7});
        ASSERT_TRUE(rec) << rec.error();
        // Wraps the game: the window steps the wrapper, which records the update's input and
        // passes the call on to the watcher.
        platform::RecordingGame recording(live, *rec, first);
        for (const Held& h : session(updates, 11)) {
            live.HoldAll(h);
            ASSERT_TRUE(live.Step(recording).IsOk());
        }
        EXPECT_EQ(rec->Updates(), updates);
        // The file is closed before it is loaded below, so that everything recorded has reached
        // it.
        ASSERT_TRUE(rec->Close());
    }

    const auto script = platform::LoadScript(path);
    ASSERT_TRUE(script) << script.error();
    EXPECT_EQ(script->StartDips(), (std::array<uint8_t, 3>{255, 90, 7}));
    // A new window with nothing held, so whatever the second watcher sees must come from the
    // script.
    Window real;
    platform::ReplayWindow replay(real, *script);
    // Watches the replay window and not the real one, whose input stays empty.
    watcher second(replay);
    // The real window drives this wrapper, which moves the replay on by one update before the game
    // runs.
    platform::ReplayGame replaying(replay, second);
    ASSERT_TRUE(real.Step(replaying, updates).IsOk());
    EXPECT_TRUE(replay.Finished());
    ASSERT_EQ(second.seen.size(), first.seen.size());
    for (int u = 0; u < updates; ++u) expectSameInput(second.seen[u], first.seen[u], u);
}

TEST(Recording, AFileThatCannotBeWrittenIsAnError) {
    testsupport::TempDir dir;
    // A directory cannot be opened as a file for writing, and the message has to name the path.
    const auto folder = platform::Recorder::Open(dir.Path().string(), {0, 0, 0});
    ASSERT_FALSE(folder);
    EXPECT_NE(folder.error().find(dir.Path().string()), std::string::npos) << folder.error();

    auto rec = platform::Recorder::Open((dir.Path() / "r.txt").string(), {0, 0, 0});
    ASSERT_TRUE(rec);
    ASSERT_TRUE(rec->Close());
    EXPECT_FALSE(rec->Add(Input{})) << "closed";
    // A second Close is an error too, just like adding after the first.
    EXPECT_FALSE(rec->Close());
}

// Real F11 is held in updates 0 and 1, real Escape in 2 and 3. The script presses Escape at 3,
// while the real key is already down, so the count goes on to 2 and does not restart. KeyZ comes
// from the script alone and counts from 1 to 6; the real KeyX and mouse button never show.
TEST(ReplayWindow, OnlyTheRealEscapeAndF11GetThrough) {
    const auto script = platform::ParseScript("0 down KeyZ\n3 down Escape\n4 up Escape\n");
    ASSERT_TRUE(script) << script.error();
    Window real;
    real.Hold(Key::KeyX);
    real.Hold(Key::F11);
    real.HoldMouse();
    platform::ReplayWindow replay(real, *script);
    watcher g(replay);
    platform::ReplayGame replaying(replay, g);
    ASSERT_TRUE(real.Step(replaying, 2).IsOk());
    real.Release(Key::F11);
    real.Hold(Key::Escape);
    ASSERT_TRUE(real.Step(replaying, 2).IsOk());
    real.Release(Key::Escape);
    ASSERT_TRUE(real.Step(replaying, 2).IsOk());

    // Per update: KeyZ, Escape and F11 as the game saw them.
    const std::vector<std::array<int, 3>> want = {{1, 0, 1}, {2, 0, 2}, {3, 1, 0},
                                                  {4, 2, 0}, {5, 0, 0}, {6, 0, 0}};
    ASSERT_EQ(g.seen.size(), want.size());
    for (size_t u = 0; u < want.size(); ++u) {
        const Input& in = g.seen[u];
        EXPECT_EQ(
            (std::array<int, 3>{in.Duration(Key::KeyZ), in.Duration(Key::Escape), in.Duration(Key::F11)}),
            want[u])
            << "update " << u;
        EXPECT_EQ(in.Duration(Key::KeyX), 0) << "update " << u;
        EXPECT_EQ(in.MouseLeft, 0) << "update " << u;
    }
}

// No real key is touched here, so the Escape can only be the script's. It goes down at update 1
// and counts 1, then 2.
TEST(ReplayWindow, TheScriptsOwnEscapeStillActs) {
    const auto script = platform::ParseScript("1 down Escape\n");
    ASSERT_TRUE(script);
    Window real;
    platform::ReplayWindow replay(real, *script);
    watcher g(replay);
    platform::ReplayGame replaying(replay, g);
    ASSERT_TRUE(real.Step(replaying, 3).IsOk());
    EXPECT_EQ(g.seen[1].Duration(Key::Escape), 1);
    EXPECT_EQ(g.seen[2].Duration(Key::Escape), 2);
}

TEST(ReplayWindow, EverythingButTheInputIsTheRealWindows) {
    // An empty script, so nothing here depends on recorded input.
    const platform::Script none;
    Window real;
    real.SetDeviceScale(1.5);
    platform::ReplayWindow replay(real, none);
    replay.SetTitle("Replay");
    replay.SetSize(300, 200);
    replay.SetFullscreen(true);
    replay.SetCursorHidden(true);
    // The texture is dropped at once, yet the real window has still counted it, as checked below.
    EXPECT_TRUE(replay.NewTexture(4, 4));
    EXPECT_EQ(real.Title(), "Replay");
    EXPECT_EQ(real.WindowSize(), (platform::Size{300, 200}));
    EXPECT_TRUE(real.Fullscreen());
    EXPECT_TRUE(replay.Fullscreen());
    EXPECT_TRUE(real.CursorHidden());
    EXPECT_EQ(replay.DeviceScale(), 1.5);
    EXPECT_EQ(real.TexturesMade(), 1);

    // Run is the real window's loop, advancing the replay before each update.
    watcher g(replay);
    // The limit is set on the real window and still ends the replay's Run. The game is passed in
    // bare, without a ReplayGame around it, because Run does the advancing itself.
    real.SetRunLimit(5);
    ASSERT_TRUE(replay.Run(g).IsOk());
    EXPECT_EQ(replay.Updates(), 5);
    EXPECT_EQ(g.seen.size(), 5u);
}

}  // namespace
