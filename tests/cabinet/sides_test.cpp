// The kept side areas against drawing the landscape afresh, over a run of
// changes to the panels, the button, the picture and the canvas.
#include "cabinet/sides.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "board/dips.h"
#include "cabinet/cabinet.h"
#include "cabinet/presenter.h"
#include "machines.h"
#include "platform/headless/screen.h"
#include "platform/headless/window.h"
#include "stats/panels.h"
#include "video/landscape.h"

namespace {

// Everything a landscape with its sides is drawn from.
struct World {
    cabinet::Machine m;
    std::vector<uint8_t> banks = {0xFF, 0x5A, 0xFF};
    dipui::Screen dips = dipui::Screen::New(
        board::Dips(), [this](int i) { return banks.at(size_t(i)); },
        [this](int i, uint8_t v) { banks.at(size_t(i)) = v; });
    stats::Tracker t;
    bool plus = true, hover = false;
    dipui::Rect button{3, 197, 73, 16};
};

// The landscape afresh, on a canvas of its own.
canvas::Canvas afresh(const World& w) {
    canvas::Canvas c(video::LandscapeW, video::LandscapeH);
    board::TileLayer layer;
    w.m.DrawLandscape(c, layer);
    if (w.plus) stats::DrawPanels(c, w.t);
    w.dips.DrawButton(c, w.button, w.hover, w.t.Active);
    return c;
}

// A canvas whose every pixel differs from the landscape's.
void scribble(canvas::Canvas& c) {
    for (int y = 0; y < c.H; ++y)
        for (int x = 0; x < c.W; ++x) c.Set(x, y, {uint8_t(x * 5), uint8_t(y * 9), 7, 1});
}

TEST(KeptSides, LeavesEveryPixelAsDrawingAfresh) {
    World world;
    ASSERT_TRUE(world.m.Open(cabtest::EchoROMs(), 48000));
    cabinet::KeptSides sides;
    board::TileLayer layer;
    canvas::Canvas kept(video::LandscapeW, video::LandscapeH), other(video::LandscapeW, video::LandscapeH);
    scribble(kept);
    struct Step {
        const char* what;
        std::function<void(World&, canvas::Canvas& kept)> change;
        bool intoOther = false;  // drawn into the other canvas instead
        bool spoilt = false;     // the caller says it drew over the kept canvas
    };
    const auto counters = [](int64_t v) {
        return [v](World& w, canvas::Canvas&) { w.t.Game.Kicks = w.t.Life.Jumps = v; };
    };
    const std::vector<Step> steps = {
        {"first draw over a scribbled canvas", [](World&, canvas::Canvas&) {}},
        {"nothing changed", [](World&, canvas::Canvas&) {}},
        {"a frame runs", [](World& w, canvas::Canvas&) { static_cast<void>(w.m.RunFrame()); }},
        {"counters grow a digit", counters(10)},
        {"counters grow to several groups", counters(1234567)},
        {"counters shrink", counters(7)},
        {"a game starts: heading and button change", [](World& w, canvas::Canvas&) { w.t.Active = true; }},
        {"the game ends", [](World& w, canvas::Canvas&) { w.t.Active = false; }},
        {"hover on the button", [](World& w, canvas::Canvas&) { w.hover = true; }},
        {"switches away from the defaults", [](World& w, canvas::Canvas&) { w.banks[0] = 0x7F; }},
        {"hover off", [](World& w, canvas::Canvas&) { w.hover = false; }},
        // A value wider than its row reaches the divider and the playfield.
        {"a huge value",
         [](World& w, canvas::Canvas&) { w.t.Life.BestScore = std::numeric_limits<int64_t>::max(); }},
        {"the huge value again", [](World&, canvas::Canvas&) {}},
        {"back to a small value", [](World& w, canvas::Canvas&) { w.t.Life.BestScore = 12; }},
        {"kept again", counters(8)},
        {"plus off", [](World& w, canvas::Canvas&) { w.plus = false; }},
        {"plus off, counters change", counters(9)},
        {"plus on", [](World& w, canvas::Canvas&) { w.plus = true; }},
        {"drawn into another canvas", counters(11), true},
        {"back to the kept canvas", counters(12)},
        {"the kept canvas drawn over", [](World&, canvas::Canvas& c) { scribble(c); }, false, true},
        {"the button moved", [](World& w, canvas::Canvas&) { w.button.Y = 180; }},
        {"the button moved onto a panel row",
         [](World& w, canvas::Canvas&) {
             w.button = {3, 60, 73, 16};
         }},
        {"the button back",
         [](World& w, canvas::Canvas&) {
             w.button = {3, 197, 73, 16};
         }},
        {"several frames and changes at once",
         [](World& w, canvas::Canvas&) {
             for (int i = 0; i < 5; ++i) static_cast<void>(w.m.RunFrame());
             w.t.Game.Foes = 42;
             w.t.Life.Games = 3;
             w.hover = true;
         }},
    };
    for (const Step& s : steps) {
        s.change(world, kept);
        if (s.spoilt) sides.Spoilt(kept);
        canvas::Canvas& into = s.intoOther ? other : kept;
        sides.Draw(into, world.m, layer, world.plus ? &world.t : nullptr, world.dips, world.button,
                   world.hover, world.t.Active);
        EXPECT_TRUE(into.Pix == afresh(world).Pix) << s.what;
    }
}

TEST(KeptSides, ForgetDrawsAfresh) {
    // A canvas that comes back at the same address with other pixels.
    World w;
    ASSERT_TRUE(w.m.Open(cabtest::EchoROMs(), 48000));
    cabinet::KeptSides sides;
    board::TileLayer layer;
    canvas::Canvas c(video::LandscapeW, video::LandscapeH);
    sides.Draw(c, w.m, layer, &w.t, w.dips, w.button, false, false);
    scribble(c);
    sides.Forget();
    sides.Draw(c, w.m, layer, &w.t, w.dips, w.button, false, false);
    EXPECT_TRUE(c.Pix == afresh(w).Pix);
}

TEST(KeptSides, PresenterDrawsAfreshAfterAToastOrTheDipScreen) {
    // Both draw into the landscape's canvas: the toast over it, the DIP
    // screen (of the same size) into the same texture.
    World w;
    ASSERT_TRUE(w.m.Open(cabtest::EchoROMs(), 48000));
    platform::headless::Window win;
    platform::headless::Screen dst;
    cabinet::Presenter p;
    const auto draw = [&] {
        dst.Begin(1152, 648, false);
        const cabinet::scene s{w.m, w.dips, w.t, cabinet::landscapeView, w.plus, w.hover};
        p.Draw(s, win, dst);
        p.Tick(false, false);
    };
    draw();
    // As wide as the picture, so that it covers the side areas too.
    p.Say(std::string(100, 'W'));
    draw();
    for (int i = 0; i < cabinet::toastUpdates; ++i) draw();
    ASSERT_EQ(p.ToastLeft(), 0);
    draw();
    EXPECT_TRUE(dst.Picture().Pix == afresh(w).Pix) << "after the toast";
    w.dips.Open = true;
    draw();
    w.dips.Open = false;
    draw();
    EXPECT_TRUE(dst.Picture().Pix == afresh(w).Pix) << "after the DIP screen";
}

}  // namespace
