// The cabinet on the in-memory platform: construction and its failures, the
// order of one update, the sound reaching the ring, the presentation of both
// views, the quit requests and the shutdown.
#include "cabinet/cabinet.h"

#include <gtest/gtest.h>

#include <climits>
#include <cstdlib>
#include <optional>

#include "assets/loader.h"
#include "board/gfx.h"
#include "cabinet/discovery.h"
#include "rig.h"
#include "support/env.h"
#include "support/reference_draw.h"
#include "support/zipfixture.h"

namespace {

using cabtest::Rig;
using platform::Button;
using platform::Key;

// The window's audio log tells the story here: one context opened at 48000 Hz, one player, its
// buffer set before it plays.
TEST(CabinetNew, OpensItsOwnAudioAndStartsPlaying) {
    Rig r;
    ASSERT_TRUE(r.cab);
    auto& audio = r.win.Audio();
    EXPECT_EQ(audio.ContextRates, std::vector<int>{48000});
    ASSERT_EQ(audio.Players.size(), 1u);
    EXPECT_EQ(audio.Players[0]->Calls, (std::vector<std::string>{"Buffer 70", "Play"}));
    // The board makes sound at 100/99 of the output rate, rounded down: 48000 * 100 / 99 =
    // 48484.8, so 48484. The fraction matters for the queue tests below, where one update comes a
    // hair short of 800 frames.
    EXPECT_EQ(r.B().snd.rate, 48484);
    // Eight bytes are two stereo frames. An open player with nothing queued answers with zeros,
    // not with fewer bytes; only a closed one gives an empty pull, as CabinetClose checks.
    EXPECT_EQ(audio.Pull(0, 8), std::vector<uint8_t>(8, 0)) << "silence before the first update";
}

TEST(CabinetNew, UsesTheHostsAudioContext) {
    // Declared before the rig, so it is destroyed after the cabinet that was handed a pointer to
    // it.
    platform::headless::AudioContext host(44100);
    Rig r(false, false, cabtest::EchoROMs(), &host);
    ASSERT_TRUE(r.cab);
    // With a host context given, the window must not be asked for one of its own.
    EXPECT_TRUE(r.win.Audio().ContextRates.empty());
    EXPECT_EQ(host.Log().Players.size(), 1u);
    EXPECT_EQ(r.B().snd.rate, 44545);
    EXPECT_EQ(cabinet::soundRate(48000), 48484);

    // The highest rate the board's 192000 sound ticks a second can serve.
    platform::headless::AudioContext fastest(cabinet::maxOutputRate);
    Rig f(false, false, cabtest::EchoROMs(), &fastest);
    ASSERT_TRUE(f.cab);
    // 190080 * 100 / 99 is exactly 192000, one sample for each sound tick. One hertz more would
    // come to 192001 and pass what the board can serve, which is why the next test has 190081
    // refused.
    EXPECT_EQ(f.B().snd.rate, 192000);
    ASSERT_TRUE(f.Step().IsOk());
    EXPECT_GE(f.cab->SoundFrames(), 3167u) << "a 60th of a second at 190080 Hz";
    EXPECT_LE(f.cab->SoundFrames(), 3168u);
}

// Construction reports audio trouble through the returned error, and the text is compared whole
// because it names the rate as it was given.
TEST(CabinetNew, AudioThatCannotBeHadIsAnError) {
    struct Case {
        bool failContext, failPlayer;
        int hostRate;  // 0: no host context
        std::string want;
    };
    // The rates sit just outside the range or far beyond it. INT_MAX scaled by 100/99 no longer
    // fits an int, so it shows that the refusal holds where the scaled rate would overflow.
    const Case cases[] = {
        {true, false, 0, "no audio output"},
        {false, true, 0, "no audio device"},
        {false, false, -5,
         "audio output rate -5 Hz is not usable: the machine's sound serves 1 to 190080 Hz"},
        {false, false, 190081,
         "audio output rate 190081 Hz is not usable: the machine's sound serves 1 to 190080 Hz"},
        {false, false, INT_MAX,
         "audio output rate 2147483647 Hz is not usable: the machine's sound serves 1 to 190080 Hz"},
    };
    cabtest::ConfigHome home;
    for (const Case& c : cases) {
        platform::headless::Window win;
        // The failures are set before construction because the context and the player are both
        // opened inside it.
        win.Audio().FailContexts = c.failContext;
        win.Audio().FailPlayers = c.failPlayer;
        // Left empty for hostRate 0, which makes the session's Audio null and sends the cabinet to
        // the window's audio. It stands before made, so it outlives anything made holds.
        std::optional<platform::headless::AudioContext> host;
        if (c.hostRate) host.emplace(c.hostRate);
        auto made = cabinet::Cabinet::NewWithROMs(win, cabtest::EchoROMs(),
                                                  cabinet::Session{.Audio = host ? &*host : nullptr});
        ASSERT_FALSE(made.has_value()) << c.want;
        EXPECT_EQ(made.error(), c.want);
    }
    platform::headless::Window win;
    // A null ROM set comes back as an error too; its wording is left open.
    EXPECT_FALSE(cabinet::Cabinet::NewWithROMs(win, nullptr, {}).has_value());
}

TEST(CabinetNew, LoadsTheNamedArchives) {
    cabtest::ConfigHome home;
    testsupport::TempDir dir;
    const auto zip = dir.Path() / "set.zip";
    testsupport::WriteZip(zip, cabtest::ChipImages(*cabtest::EchoROMs()));
    platform::headless::Window win;
    auto made = cabinet::Cabinet::New(win, {.Archives = {zip.string()}});
    ASSERT_TRUE(made.has_value()) << made.error();
    // Digit5 is the coin key and pulls bit 0 of System low. An idle System is 0xFF, so the 0xFE
    // below shows both that the program from the archive ran and that it saw this input.
    win.Hold(Key::Digit5);
    ASSERT_TRUE(win.Step(**made).IsOk());
    EXPECT_EQ((*made)->Look().Machine.State().SpriteRAM[0][0], 0xFE) << "the archive's program copies System";
}

TEST(CabinetNew, FindsTheArchivesWhenNoneAreNamed) {
    cabtest::ConfigHome config;
    testsupport::TempDir dir;
    testsupport::WriteZip(dir.Path() / "torvik.zip", cabtest::ChipImages(*cabtest::EchoROMs()));
    // Working directory and home both lead to the temporary directory, so the search does not hang
    // on where the tests are started. The two guards are declared after dir and therefore end
    // before it does.
    testsupport::ScopedCwd cwd(dir.Path());
    testsupport::ScopedEnv home(testsupport::HomeVariable, dir.Path().string());
    platform::headless::Window win;
    auto made = cabinet::Cabinet::New(win, {});
    EXPECT_TRUE(made.has_value()) << made.error();
}

TEST(CabinetNew, RomProblemIsTheErrorAndNothingIsOpened) {
    testsupport::TempDir dir;
    const auto zip = dir.Path() / "part.zip";
    auto chips = cabtest::ChipImages(*cabtest::EchoROMs());
    // Five images make an archive that opens but holds an incomplete set; the other path in the
    // loop names a file that is not there.
    chips.resize(5);
    testsupport::WriteZip(zip, chips);
    for (const std::vector<std::string>& paths :
         {std::vector<std::string>{zip.string()},
          std::vector<std::string>{(dir.Path() / "none.zip").string()}}) {
        platform::headless::Window win;
        auto made = cabinet::Cabinet::New(win, {.Archives = paths});
        ASSERT_FALSE(made.has_value());
        // The expected text is built by loading the same paths again, so the test fixes that New
        // passes the loader's error through romProblem, not how the message reads.
        EXPECT_EQ(made.error(), cabinet::romProblem(assets::Load(paths).error(), paths));
        // ROMs are settled before audio: a failed load must leave no context behind.
        EXPECT_TRUE(win.Audio().ContextRates.empty());
    }
}

TEST(CabinetNew, ClassicWinsOverPlus) {
    struct Case {
        bool classic, plus;
        int view;
        bool wantPlus;
    };
    // Landscape, view 0, has Plus on whether or not it was asked for; classic, view 1, has it off
    // even when both flags are set.
    const Case cases[] = {
        {false, false, 0, true}, {false, true, 0, true}, {true, false, 1, false}, {true, true, 1, false}};
    for (const Case& c : cases) {
        Rig r(c.classic, c.plus);
        EXPECT_EQ(r.cab->View(), c.view) << c.classic << c.plus;
        EXPECT_EQ(r.cab->Plus(), c.wantPlus) << c.classic << c.plus;
    }
}

TEST(CabinetUpdate, OneMachineFrameWithThisUpdatesInput) {
    Rig r;
    r.win.Hold(Key::Digit5);
    r.win.Hold(Key::ArrowLeft);
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_EQ(r.B().Frames, 1u);
    // The machine read the bytes written in the same update, before its frame.
    EXPECT_EQ(r.B().SpriteRAM[0][0], 0xFE);
    // The left arrow pulls bit 0 low in both player bytes, and the program copies these next to
    // System.
    EXPECT_EQ(r.B().SpriteRAM[0][1], 0xFE);
    EXPECT_EQ(r.B().SpriteRAM[0][2], 0xFE);
    EXPECT_EQ(r.cab->Look().Updates, 1);

    ASSERT_TRUE(r.Step(9).IsOk());
    EXPECT_EQ(r.B().Frames, 10u);
    EXPECT_EQ(r.cab->Look().Updates, 10);
    // A frame is 25344 cycles, and ten may overshoot by less than 20 in total: 253440 to 253459.
    // The bound covers the sum, so an overrun in one frame has to be taken off the next instead of
    // piling up.
    EXPECT_GE(r.B().CPU.Cycles, 10u * 25344);
    EXPECT_LT(r.B().CPU.Cycles, 10u * 25344 + 20);

    platform::headless::Screen s;
    s.Begin(100, 100, false);
    r.cab->Draw(s);
    EXPECT_EQ(r.B().Frames, 10u) << "a draw runs no machine time";
}

TEST(CabinetUpdate, AFrameOfSoundPerUpdateReachesThePlayer) {
    Rig r;
    ASSERT_TRUE(r.Step().IsOk());
    // At 190080 Hz a 60th of a second is 3168 sound ticks, one machine frame. At rate 48484 that
    // gives 48484 * 3168 / 192000 = 799.99 samples, hence 799 or 800 for one update and just under
    // 8000 for ten.
    EXPECT_GE(r.cab->SoundFrames(), 799u);
    EXPECT_LE(r.cab->SoundFrames(), 800u);
    ASSERT_TRUE(r.Step(9).IsOk());
    EXPECT_GE(r.cab->SoundFrames(), 7990u);
    EXPECT_LE(r.cab->SoundFrames(), 8000u);

    const std::vector<uint8_t> bytes = r.win.Audio().Pull(0, 4 * 800);
    ASSERT_EQ(bytes.size(), 4u * 800);
    int loud = 0;
    for (size_t i = 0; i < bytes.size(); i += 4) {
        // Each frame is left then right, 16 bits, low byte first. The cast brings the sign back:
        // bytes 0x18, 0xFC make 0xFC18, which is -1000.
        const auto left = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
        const auto right = static_cast<int16_t>(bytes[i + 2] | bytes[i + 3] << 8);
        EXPECT_EQ(left, right);
        loud += left > 1000 || left < -1000;
    }
    EXPECT_GT(loud, 100) << "the program's tone";
    // Pulling takes frames off the queue: at most 8000 less the 800 just read.
    EXPECT_LE(r.cab->SoundFrames(), 7200u);

    ASSERT_TRUE(r.Step(10).IsOk());
    // Ten more updates would bring the queue to about 15200 frames; it is held at 48000 / 4 =
    // 12000, which bounds how far sound can lag behind the picture.
    EXPECT_EQ(r.cab->SoundFrames(), 12000u) << "a quarter of a second at most";
}

TEST(CabinetUpdate, EscapeEndsTheRunAndNothingElseRuns) {
    Rig r;
    ASSERT_TRUE(r.Step(3).IsOk());
    r.win.Hold(Key::Escape);
    // The coin key is held as a witness: had the quitting update written input, System would read
    // 0xFE below.
    r.win.Hold(Key::Digit5);
    // Bounds the run in case the quit does not come.
    r.win.SetRunLimit(100);
    EXPECT_TRUE(r.win.Run(*r.cab).IsTerminate());
    EXPECT_EQ(r.win.Updates(), 4);
    EXPECT_EQ(r.B().Frames, 3u);
    EXPECT_EQ(r.B().System, 0xFF) << "the quitting update wrote no input";
}

TEST(CabinetUpdate, PadChordEndsTheRunOnItsSixtiethUpdate) {
    Rig r;
    // Select on one pad and Start on the other: the chord is read from all pads together. The
    // sixtieth update ends the run before the machine's frame, so 60 updates leave 59 frames.
    r.win.HoldButton(0, Button::Select);
    r.win.HoldButton(1, Button::Start);
    r.win.SetRunLimit(200);
    EXPECT_TRUE(r.win.Run(*r.cab).IsTerminate());
    EXPECT_EQ(r.win.Updates(), 60);
    EXPECT_EQ(r.B().Frames, 59u);
}

TEST(CabinetUpdate, F11TogglesFullscreenOncePerPress) {
    Rig r;
    r.win.Hold(Key::F11);
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_TRUE(r.win.Fullscreen());
    // An update with the key up has to pass before the key counts as newly pressed.
    r.win.Release(Key::F11);
    ASSERT_TRUE(r.Step().IsOk());
    r.win.Hold(Key::F11);
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_FALSE(r.win.Fullscreen());
}

TEST(CabinetDraw, ScaleAndOffsetsForTheWindow) {
    struct Case {
        bool classic;
        int winW, winH;
        double deviceScale;
        platform::Size screen;
        int picW, picH;
        double k, ox, oy;
    };
    // The scale is the smaller of width and height ratios, rounded down to a whole number once it
    // reaches 1. Classic at 1152x648: 648 / 256 = 2.53, so 2, and the offsets are (1152 - 448) / 2
    // = 352 and (648 - 512) / 2 = 68. Below 1 the fraction stays: 300 / 384 = 0.78125. These
    // values are exact in binary, so plain equality on doubles works.
    const Case cases[] = {
        {false, 1152, 648, 1, {1152, 648}, 384, 216, 3, 0, 0},
        {true, 1152, 648, 1, {1152, 648}, 224, 256, 2, 352, 68},
        {false, 300, 200, 1, {300, 200}, 384, 216, 0.78125, 0, 15.625},
        {true, 300, 200, 1, {300, 200}, 224, 256, 0.78125, 62.5, 0},
        {false, 1152, 648, 1.5, {1728, 972}, 384, 216, 4, 96, 54},
        {false, 384, 216, 1, {384, 216}, 384, 216, 1, 0, 0},
        {true, 0, 0, 1, {0, 0}, 224, 256, 0, 0, 0},
    };
    for (const Case& c : cases) {
        Rig r(c.classic);
        r.win.SetSize(c.winW, c.winH);
        r.win.SetDeviceScale(c.deviceScale);
        ASSERT_TRUE(r.Step(2).IsOk());
        const std::string what =
            std::to_string(c.winW) + "x" + std::to_string(c.winH) + (c.classic ? " classic" : "");
        EXPECT_EQ(r.win.LastLayout(), c.screen) << what;
        EXPECT_EQ(r.cab->Look().Scale, c.k) << what;
        EXPECT_EQ(r.cab->Look().Offset[0], c.ox) << what;
        EXPECT_EQ(r.cab->Look().Offset[1], c.oy) << what;
        const auto& calls = r.win.Frame().Calls();
        // An empty window gives scale 0, and then nothing may be drawn at all.
        if (c.k == 0) {
            EXPECT_TRUE(calls.empty()) << what;
            continue;
        }
        ASSERT_EQ(calls.size(), 1u) << what;
        EXPECT_EQ(calls[0].W, c.picW);
        EXPECT_EQ(calls[0].H, c.picH);
        EXPECT_EQ(calls[0].Scale, c.k);
        EXPECT_EQ(calls[0].X, c.ox);
        EXPECT_EQ(calls[0].Y, c.oy);
    }
}

TEST(CabinetDraw, EveryPicturePixelBecomesAWholeBlockInTheMiddle) {
    for (bool classic : {false, true}) {
        Rig r(classic);
        r.win.SetSize(1152, 648);
        r.win.SetComposite(true);
        ASSERT_TRUE(r.Step(2).IsOk());
        const canvas::Canvas& pic = r.win.Frame().Picture();
        const canvas::Canvas& img = r.win.Frame().Image();
        ASSERT_EQ(r.cab->Look().Showing, classic ? cabinet::Shows::Upright : cabinet::Shows::Landscape);
        ASSERT_EQ(pic.Pix, r.cab->Picture()->Pix);
        const int s = classic ? 2 : 3, ox = classic ? 352 : 0, oy = classic ? 68 : 0;
        int wrong = 0;
        for (int y = 0; y < img.H; ++y) {
            for (int x = 0; x < img.W; ++x) {
                // Integer division rounds toward zero, so x = 351 with ox = 352 gives px = 0, not
                // a negative. The inside test therefore needs x >= ox and y >= oy besides the
                // upper bounds.
                const int px = (x - ox) / s, py = (y - oy) / s;
                const bool inside = x >= ox && y >= oy && px < pic.W && py < pic.H;
                const canvas::RGBA want = inside ? pic.Get(px, py) : canvas::RGBA{0, 0, 0, 255};
                // Mismatches are counted because a check per pixel could print up to 746496
                // failures.
                wrong += img.Get(x, y) != want;
            }
        }
        EXPECT_EQ(wrong, 0) << (classic ? "classic" : "landscape");
    }
}

TEST(CabinetDraw, ClassicPictureIsTheFrameTurnedUpright) {
    Rig r(true);
    ASSERT_TRUE(r.Step(2).IsOk());
    const auto roms = cabtest::EchoROMs();  // the rig's
    const canvas::Canvas up =
        reference::Upright(r.cab->Look().Machine, *board::NewGfx(roms->Tiles, roms->Sprites, roms->PROM));
    EXPECT_EQ(r.win.Frame().Picture().Pix, up.Pix);
    int differ = 0;
    // Compares row 128 with its own first pixel. Without this, two blank pictures would satisfy
    // the equality above.
    for (int x = 1; x < 224; ++x) differ += up.Get(x, 128) != up.Get(0, 128);
    EXPECT_GT(differ, 50) << "the fixture draws a busy picture";
}

TEST(CabinetDraw, TextureIsRemadeOnlyWhenTheViewChanges) {
    Rig r;
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_EQ(r.win.TexturesMade(), 1);
    // The view switch changes the picture from 384x216 to 224x256, so the texture cannot be kept.
    // Holding the key for three updates switches once and costs one texture.
    r.win.Hold(Key::KeyL);
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_EQ(r.cab->View(), 1);
    EXPECT_EQ(r.win.TexturesMade(), 2);
    r.win.Release(Key::KeyL);
    r.win.HoldButton(0, Button::RightShoulder);
    ASSERT_TRUE(r.Step(3).IsOk());
    EXPECT_EQ(r.cab->View(), 0);
    EXPECT_EQ(r.win.TexturesMade(), 3);
}

TEST(CabinetInput, CanvasMapsScreenPixelsOntoThePicture) {
    Rig r(true);
    EXPECT_EQ(r.cab->canvas(0, 0), (std::array<int, 2>{-1, -1}));
    // Update is called directly because Step would also draw, and it is the draw that sets the
    // scale and offset used by the mapping.
    ASSERT_TRUE(r.cab->Update().IsOk());
    EXPECT_EQ(r.cab->canvas(500, 300), (std::array<int, 2>{-1, -1})) << "an update alone draws nothing";

    r.win.SetSize(1152, 648);
    ASSERT_TRUE(r.Step().IsOk());  // classic at 2x from (352, 68)
    // Each value is (position - offset) / 2, cut toward zero and not clamped to the picture. So
    // (351, 67) still lands on pixel 0, (799, 579) on the last pixel, and (0, 0) at -176, -34. A
    // result of -1, -1 can be a real position as well as the answer before the first draw.
    const std::pair<std::array<double, 2>, std::array<int, 2>> cases[] = {
        {{352, 68}, {0, 0}},      {{351, 67}, {0, 0}},       {{350, 66}, {-1, -1}},
        {{353.9, 69}, {0, 0}},    {{354, 70}, {1, 1}},       {{799, 579}, {223, 255}},
        {{800, 580}, {224, 256}}, {{1151, 647}, {399, 289}}, {{0, 0}, {-176, -34}},
    };
    for (const auto& [at, want] : cases)
        EXPECT_EQ(r.cab->canvas(at[0], at[1]), want) << at[0] << "," << at[1];
}

TEST(CabinetLayout, DeviceScaleGivesTheFullResolution) {
    Rig r;
    // A device scale of zero or less counts as 1.
    const std::pair<double, platform::Size> cases[] = {
        {1, {1152, 648}}, {1.5, {1728, 972}}, {1.25, {1440, 810}}, {0, {1152, 648}}, {-2, {1152, 648}},
    };
    for (const auto& [scale, want] : cases) {
        r.win.SetDeviceScale(scale);
        EXPECT_EQ(r.cab->Layout(1152, 648), want) << scale;
    }
    r.win.SetDeviceScale(1.5);
    // Negative sizes become 0 and fractions are dropped: 3 * 1.5 = 4.5 gives 4.
    EXPECT_EQ(r.cab->Layout(-10, 3), (platform::Size{0, 4}));
}

TEST(CabinetClose, StopsThePlayer) {
    Rig r;
    ASSERT_TRUE(r.Step(2).IsOk());
    r.cab->Close();
    // The second Close must add nothing to the recorded calls.
    r.cab->Close();
    EXPECT_FALSE(r.cab->Look().AudioPlaying);
    // The log's record outlives the player, so it can be read after the player is destroyed.
    const auto& rec = *r.win.Audio().Players[0];
    EXPECT_EQ(rec.Calls, (std::vector<std::string>{"Buffer 70", "Play", "Pause", "Close"}));
    EXPECT_TRUE(rec.Destroyed);
    EXPECT_TRUE(r.win.Audio().Pull(0, 16).empty());

    Rig dropped;  // a cabinet that goes without Close stops its player all the same
    dropped.cab.reset();
    EXPECT_EQ(dropped.win.Audio().Players[0]->Calls,
              (std::vector<std::string>{"Buffer 70", "Play", "Pause", "Close"}));
}

}  // namespace
