// The in-memory platform: press durations and one-update events as a real
// window reports them, the run loop's order, what the screen keeps, the
// compositing, and the audio players' record.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/headless/audio.h"
#include "platform/headless/screen.h"
#include "platform/headless/window.h"

namespace {

using platform::Button;
using platform::Key;
using platform::Status;
using platform::headless::Window;

// A game that keeps a copy of the input of every update and logs the calls.
struct recorder : platform::Game {
    // Held by reference, so the window has to be declared before the recorder and outlive it, as
    // in each test here.
    Window& win;
    std::vector<platform::Input> seen;
    std::vector<std::string> calls;
    // Chooses what an update returns from its number, which counts from 1.
    std::function<Status(int)> result = [](int) { return Status::Ok(); };
    std::function<void(platform::Screen&)> paint = [](platform::Screen&) {};
    explicit recorder(Window& w) : win(w) {}

    // The input is copied first, because the window changes its own for the next update. The push
    // also comes before the call to result, so the first update passes 1 and its input is seen[0].
    Status Update() override {
        seen.push_back(win.In());
        calls.push_back("Update");
        return result(static_cast<int>(seen.size()));
    }
    // Logs the size of the screen it is handed, which comes from Layout's answer and not from the
    // window.
    void Draw(platform::Screen& s) override {
        calls.push_back("Draw " + std::to_string(s.W()) + "x" + std::to_string(s.H()));
        paint(s);
    }
    // Halving keeps the window's size and the screen's size apart, so a mix-up of the two shows in
    // the log: 300x200 gives a 150x100 screen.
    platform::Size Layout(int w, int h) override {
        calls.push_back("Layout " + std::to_string(w) + "x" + std::to_string(h));
        return {w / 2, h / 2};
    }
};

TEST(HeadlessInput, PressDurationsCountUpdatesWhileDown) {
    Window win;
    recorder g(win);
    // Per update: whether Z and the mouse button are down; want their durations.
    const std::vector<std::pair<bool, int>> script = {{true, 1},  {true, 2}, {true, 3}, {false, 0},
                                                      {false, 0}, {true, 1}, {false, 0}};
    for (auto [down, want] : script) {
        // Set again on every pass, even when nothing changes. The second row holds a key that is
        // already down and has to give 2, so a repeated Hold must not start the count afresh.
        win.Hold(Key::KeyZ, down);
        win.HoldMouse(down);
        ASSERT_TRUE(win.Step(g).IsOk());
        EXPECT_EQ(g.seen.back().Duration(Key::KeyZ), want);
        EXPECT_EQ(g.seen.back().MouseLeft, want);
        EXPECT_EQ(g.seen.back().Duration(Key::KeyX), 0);
    }
}

TEST(HeadlessInput, TouchesAndDropsArriveInTheNextUpdateOnly) {
    Window win;
    recorder g(win);
    win.Touch(1, 2);
    win.Touch(3.5, 4);
    win.Drop("/a/b.zip");
    win.MoveCursor(7.5, 8.25);
    // Both updates run in one Step with nothing put in between, so whatever seen[1] holds was
    // carried over by the window itself.
    ASSERT_TRUE(win.Step(g, 2).IsOk());
    // Fatal on a wrong count, since the next check reads the second touch by index.
    ASSERT_EQ(g.seen[0].Touches.size(), 2u);
    EXPECT_EQ(g.seen[0].Touches[1].X, 3.5);
    EXPECT_EQ(g.seen[0].Dropped, std::vector<std::string>{"/a/b.zip"});
    EXPECT_TRUE(g.seen[1].Touches.empty());
    EXPECT_TRUE(g.seen[1].Dropped.empty());
    EXPECT_EQ(g.seen[1].CursorX, 7.5) << "the cursor stays where it was put";
    EXPECT_EQ(g.seen[1].CursorY, 8.25);
}

TEST(HeadlessInput, GamepadsAsScripted) {
    Window win;
    recorder g(win);
    win.HoldButton(1, Button::Start);
    win.SetAxis(0, 1, -0.75f);
    // Naming pad 2 is enough to make it exist. The highest number used is 2, so the input lists
    // three pads, 0 to 2.
    win.Pad(2).Standard = false;
    ASSERT_TRUE(win.Step(g).IsOk());
    ASSERT_EQ(g.seen[0].Pads.size(), 3u);
    EXPECT_TRUE(g.seen[0].Pads[1].Held(Button::Start));
    EXPECT_FALSE(g.seen[0].Pads[0].Held(Button::Start));
    // An exact comparison works here because -0.75 has an exact float value.
    EXPECT_EQ(g.seen[0].Pads[0].Axes[1], -0.75f);
    EXPECT_FALSE(g.seen[0].Pads[2].Standard);
    win.UnplugPads();
    ASSERT_TRUE(win.Step(g).IsOk());
    EXPECT_TRUE(g.seen[1].Pads.empty());
}

TEST(HeadlessRun, EachUpdateIsFollowedByLayoutAndOneDraw) {
    Window win;
    win.SetSize(300, 200);
    recorder g(win);
    ASSERT_TRUE(win.Step(g, 2).IsOk());
    // One flat list proves the order as well as the counts: the second update starts only after
    // the first one's draw.
    EXPECT_EQ(g.calls, (std::vector<std::string>{"Update", "Layout 300x200", "Draw 150x100", "Update",
                                                 "Layout 300x200", "Draw 150x100"}));
    EXPECT_EQ(win.Updates(), 2);
    EXPECT_EQ(win.Draws(), 2);
    EXPECT_EQ(win.LastLayout(), (platform::Size{150, 100}));
}

// Updates 1 and 2 return Ok and are drawn. Update 3 ends the run before its draw, which leaves
// three updates but two draws.
TEST(HeadlessRun, RunEndsOnTerminateOrFailWithoutDrawingThatUpdate) {
    for (bool fail : {false, true}) {
        Window win;
        recorder g(win);
        g.result = [fail](int n) {
            if (n < 3) return Status::Ok();
            return fail ? Status::Fail("broken") : Status::Terminate();
        };
        const Status st = win.Run(g);
        // Run hands back the very status that ended it, so a caller can tell a failure from a
        // normal end.
        EXPECT_EQ(st.IsFail(), fail);
        EXPECT_EQ(st.IsTerminate(), !fail);
        EXPECT_EQ(win.Updates(), 3);
        EXPECT_EQ(win.Draws(), 2);
    }
}

TEST(HeadlessRun, RunLimitEndsLikeAClosedWindow) {
    Window win;
    recorder g(win);
    win.SetRunLimit(5);
    // Reaching the limit gives Ok and not Terminate, although the game itself returned Ok every
    // time.
    EXPECT_TRUE(win.Run(g).IsOk());
    EXPECT_EQ(win.Updates(), 5);
}

TEST(HeadlessWindow, RecordsWhatTheGameAsked) {
    Window win;
    win.SetTitle("Torvik");
    win.SetSize(1152, 648);
    win.SetResizable(true);
    win.SetFullscreen(true);
    win.SetCursorHidden(true);
    win.SetTPS(60);
    win.SetDeviceScale(1.5);
    EXPECT_EQ(win.Title(), "Torvik");
    EXPECT_EQ(win.WindowSize(), (platform::Size{1152, 648}));
    EXPECT_TRUE(win.Resizable());
    EXPECT_TRUE(win.Fullscreen());
    EXPECT_TRUE(win.CursorHidden());
    EXPECT_EQ(win.TPS(), 60);
    EXPECT_EQ(win.DeviceScale(), 1.5);
}

// Red tells the column and green the row, so a misplaced pixel is noticed: (2, 1) is {21, 11, 3,
// 255}. The added 1 keeps each pixel different from black, and full alpha means compositing
// replaces what lies below. Red and green stay within a byte up to index 25.
canvas::Canvas pattern(int w, int h) {
    canvas::Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            c.Set(x, y, {uint8_t(10 * x + 1), uint8_t(10 * y + 1), uint8_t(x + y), 255});
    return c;
}

TEST(HeadlessScreen, KeepsCallsTextsAndTheLastPictureBeyondItsTexture) {
    Window win;
    recorder g(win);
    const canvas::Canvas pic = pattern(3, 2);
    // Makes a new texture in each draw and lets it die on return, so the checks below can pass
    // only if the screen kept its own copy of the pixels.
    g.paint = [&](platform::Screen& s) {
        auto t = win.NewTexture(3, 2);
        t->Upload(pic);
        s.DrawTexture(*t, 2.5, 1, -0.5);
        s.DebugText("hello\nthere", 6, 7);
    };  // the texture is gone after the draw
    ASSERT_TRUE(win.Step(g, 2).IsOk());
    const auto& f = win.Frame();
    ASSERT_EQ(f.Calls().size(), 1u) << "only the last frame's calls";
    EXPECT_EQ(f.Calls()[0].W, 3);
    EXPECT_EQ(f.Calls()[0].Scale, 2.5);
    EXPECT_EQ(f.Calls()[0].X, 1);
    EXPECT_EQ(f.Calls()[0].Y, -0.5);
    ASSERT_EQ(f.Texts().size(), 1u);
    EXPECT_EQ(f.Texts()[0].S, "hello\nthere");
    EXPECT_EQ(f.Texts()[0].Y, 7);
    EXPECT_EQ(f.Picture().Pix, pic.Pix);
    // One texture for each of the two draws; the count does not go down when a texture is
    // destroyed.
    EXPECT_EQ(win.TexturesMade(), 2);
    EXPECT_TRUE(f.Image().Pix.empty()) << "compositing is off unless asked for";
}

TEST(HeadlessScreen, UploadOfAnotherSizeCopiesTheOverlap) {
    platform::headless::Texture t(2, 2);
    // The texture is 2 x 2 and the canvas 3 x 1, so they share only (0, 0) and (1, 0). The third
    // column is cut off and row 1 keeps its transparent zeros.
    t.Upload(pattern(3, 1));
    // Taken once and read again after the second upload, so it has to go on showing the texture's
    // current pixels.
    const canvas::Canvas& p = *t.Pixels();
    EXPECT_EQ(p.Get(1, 0), pattern(3, 1).Get(1, 0));
    EXPECT_EQ(p.Get(1, 1), (canvas::RGBA{0, 0, 0, 0}));
    canvas::Canvas broken(4, 4);
    // W and H still say 4 x 4 while the buffer has three elements, so a copy that went by the size
    // alone would read past its end.
    broken.Pix.resize(3);
    t.Upload(broken);  // a canvas whose buffer is short is ignored
    EXPECT_EQ(p.Get(1, 0), pattern(3, 1).Get(1, 0));
}

TEST(HeadlessScreen, ALentTextureShowsWhatWasDrawnIntoIt) {
    Window win;
    recorder g(win);
    const canvas::Canvas pic = pattern(3, 2);
    std::unique_ptr<platform::Texture> t = win.NewTexture(3, 2);
    g.paint = [&](platform::Screen& s) {
        canvas::Canvas* own = t->Lend();
        // A fatal check inside the lambda leaves only the lambda. The test runs on, and the
        // picture check at the end then fails too.
        ASSERT_NE(own, nullptr);
        ASSERT_EQ(own->W, 3);
        ASSERT_EQ(own->H, 2);
        // The whole buffer is replaced, which is sound only because the size was just found to be
        // 3 x 2, the same as pic.
        own->Pix = pic.Pix;  // drawn in place: no upload
        s.DrawTexture(*t, 1, 0, 0);
    };
    ASSERT_TRUE(win.Step(g).IsOk());
    EXPECT_EQ(win.Frame().Picture().Pix, pic.Pix);
}

// A target pixel takes the source pixel under its centre, at (x + 0.5 - X) / scale rounded down.
// With scale 1.5 and X 0.5, columns 0, 1 and 2 give 0, 0.67 and 1.33, so source columns 0, 0, 1;
// column 3 gives 2, outside. With scale 0.5, column 0 lands on 1 and only pixel 3 is seen. Scale 0
// draws nothing.
TEST(HeadlessScreen, CompositeTakesTheNearestPixelForEachCentre) {
    const canvas::Canvas src = pattern(2, 2);
    struct Case {
        double scale, x, y;
        std::vector<std::string> want;  // per row: '.' background, else source pixel "0".."3" (x + 2y)
    };
    const Case cases[] = {
        {3, 1, 0, {".000111", ".000111", ".000111", ".222333", ".222333", ".222333", "......."}},
        {1.5, 0.5, 0.5, {"001....", "001....", "223....", ".......", ".......", ".......", "......."}},
        {0.5, 0, 0, {"3......", ".......", ".......", ".......", ".......", ".......", "......."}},
        {2, -1, -3, {"233....", ".......", ".......", ".......", ".......", ".......", "......."}},
        {0, 0, 0, {".......", ".......", ".......", ".......", ".......", ".......", "......."}},
    };
    for (const Case& c : cases) {
        canvas::Canvas dst(7, 7);
        // Opaque black cannot be confused with a source pixel, whose red and green are at least 1.
        canvas::FillRect(dst, 0, 0, 7, 7, {0, 0, 0, 255});
        platform::headless::Composite(dst, src, c.scale, c.x, c.y);
        for (int y = 0; y < 7; ++y) {
            for (int x = 0; x < 7; ++x) {
                const char w = c.want[y][x];
                // A digit n stands for column n % 2 and row n / 2, so '2' is source pixel (0, 1).
                const canvas::RGBA want =
                    w == '.' ? canvas::RGBA{0, 0, 0, 255} : src.Get((w - '0') % 2, (w - '0') / 2);
                EXPECT_EQ(dst.Get(x, y), want) << "scale " << c.scale << " at " << x << "," << y;
            }
        }
    }
}

TEST(HeadlessScreen, CompositeBlendsByAlpha) {
    canvas::Canvas src(1, 1), dst(1, 1);
    src.Set(0, 0, {255, 0, 100, 128});
    dst.Set(0, 0, {0, 200, 100, 255});
    platform::headless::Composite(dst, src, 1, 0, 0);
    // Each channel is (source x 128 + target x 127) / 255. Green is 200 x 127 / 255 = 99.6 and has
    // to be rounded to 100; cutting it off would give 99. Equal blues stay 100, and the opaque
    // target stays opaque.
    EXPECT_EQ(dst.Get(0, 0), (canvas::RGBA{128, 100, 100, 255}));
}

TEST(HeadlessScreen, CompositedFrameStartsBlackEachDraw) {
    Window win;
    win.SetSize(8, 8);
    win.SetComposite(true);
    recorder g(win);  // its Layout halves: a 4 x 4 screen
    const canvas::Canvas pic = pattern(1, 1);
    int frame = 0;
    // The first draw puts the pixel at column 0 and the second at column 1. If the image were not
    // cleared in between, (0, 0) would still show the first one.
    g.paint = [&](platform::Screen& s) {
        auto t = win.NewTexture(1, 1);
        t->Upload(pic);
        s.DrawTexture(*t, 1, frame++, 0);  // moves one pixel right per frame
    };
    ASSERT_TRUE(win.Step(g, 2).IsOk());
    const canvas::Canvas& img = win.Frame().Image();
    ASSERT_EQ(img.W, 4);
    EXPECT_EQ(img.Get(0, 0), (canvas::RGBA{0, 0, 0, 255}));
    EXPECT_EQ(img.Get(1, 0), pic.Get(0, 0));
}

// A reader that counts up from 1, one byte at a time.
struct counting : platform::ByteReader {
    uint8_t next = 1;
    // Fills the whole buffer and so never signals an end. The count carries on between reads,
    // which lets the bytes show how much was taken before.
    size_t Read(std::span<uint8_t> buf) override {
        for (auto& b : buf) b = next++;
        return buf.size();
    }
};

TEST(HeadlessAudio, PlayersArePulledOnlyWhilePlayingAndRecordTheirCalls) {
    Window win;
    auto ctx = win.NewAudioContext(44100);
    ASSERT_TRUE(ctx.has_value());
    EXPECT_EQ((*ctx)->SampleRate(), 44100);
    // Declared before the player that reads from it, so it is destroyed after it.
    counting src;
    auto made = (*ctx)->NewPlayer(src);
    ASSERT_TRUE(made.has_value());
    // A reference to the window's live log: the players' later calls show up in it without asking
    // again.
    auto& log = win.Audio();
    EXPECT_EQ(log.ContextRates, std::vector<int>{44100});
    ASSERT_EQ(log.Players.size(), 1u);

    EXPECT_TRUE(log.Pull(0, 4).empty()) << "not started yet";
    (*made)->SetBufferSize(std::chrono::milliseconds(70));
    (*made)->Play();
    // Starting at 1 proves that the pull before Play took nothing from the reader; had it read
    // four bytes, these would be 5, 6, 7.
    EXPECT_EQ(log.Pull(0, 3), (std::vector<uint8_t>{1, 2, 3}));
    (*made)->Pause();
    EXPECT_TRUE(log.Pull(0, 4).empty());
    (*made)->Close();
    (*made)->Play();
    EXPECT_TRUE(log.Pull(0, 4).empty()) << "a closed player stays silent";
    // Destroys the player itself, not just the result around it. The record belongs to the log and
    // has to survive this.
    made->reset();
    const auto& rec = *log.Players[0];
    // Play after Close is still written down although it has no effect, while destruction shows
    // only in the Destroyed flag and adds no call.
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"Buffer 70", "Play", "Pause", "Close", "Play"}));
    EXPECT_EQ(rec.Buffer, std::chrono::milliseconds(70));
    EXPECT_TRUE(rec.Destroyed);
    EXPECT_TRUE(log.Pull(5, 4).empty()) << "an unknown player";
}

TEST(HeadlessAudio, ContextsAndPlayersCanBeRefused) {
    Window win;
    win.Audio().FailContexts = true;
    EXPECT_FALSE(win.NewAudioContext(48000).has_value());
    platform::headless::AudioContext own(48000);
    own.Log().FailPlayers = true;
    counting src;
    EXPECT_FALSE(own.NewPlayer(src).has_value());
    // Two things keep this empty: the refused context left no rate behind, and the separate one
    // writes to its own log.
    EXPECT_TRUE(win.Audio().ContextRates.empty()) << "a context made apart keeps its own log";
}

}  // namespace
