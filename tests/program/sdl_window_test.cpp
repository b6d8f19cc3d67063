// The SDL platform in a real window on a virtual display, driven from outside
// with the X tools: size and title, where the picture lands and at what
// scale, and the keys as the game's updates see them.
#include <gtest/gtest.h>

#include <algorithm>

#include "platform/sdl/window.h"
#include "program/display.h"
#include "program/pictures.h"
#include "program/testgame.h"
#include "program/xtools.h"

namespace programtest {
namespace {

using platform::Key;

class SDLWindow : public DisplayTest {};

TEST_F(SDLWindow, ShowsThePictureScaledAndPlacedAsTheScreenAsks) {
    struct placementCase {
        const char* name;
        platform::Size screen;  // zero: the drawable's own size, as the cabinet asks
        int picW, picH;
        double scale, x, y;
        // Where the screen lands in the 320 x 240 window.
        double k, ox, oy;
    };
    // 150 x 100 fits 2.13 times in width, leaving a fractional margin above and below.
    const double fk = 320.0 / 150, fy = (240 - 100 * fk) / 2;
    const placementCase cases[] = {
        {"drawable-sized screen, picture scaled 3 times", {}, 40, 30, 3, 10, 20, 1, 0, 0},
        {"small screen scaled up to the window", {160, 120}, 40, 30, 1, 6, 6, 2, 0, 0},
        // 100 x 80 fits 3 times in height: 300 x 240, centred 10 pixels in;
        // the picture's right part falls off the screen and is cut there.
        {"screen centred, picture cut at its edge", {100, 80}, 20, 10, 2, 70, 30, 3, 10, 0},
        // Fractional scales and positions: each window pixel shows what lies under its centre.
        {"picture at a fractional scale and place", {}, 40, 30, 2.5, 10.25, 20.75, 1, 0, 0},
        {"screen scaled by a fraction, centred in height", {150, 100}, 40, 30, 1.5, 3.5, 2.25, fk, 0, fy},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        auto win = platform::sdl::NewWindow();
        win->SetTitle("Platform test");
        win->SetSize(320, 240);
        testGame g(*win);
        g.picture = patterned(c.picW, c.picH);
        g.scale = c.scale;
        g.x = c.x;
        g.y = c.y;
        g.screenSize = c.screen;

        std::optional<canvas::Canvas> shot;
        std::optional<Geometry> geometry;
        std::string title;
        const auto s = runWithScript(*win, g, [&] {
            const auto id = FindWindow("Platform test");
            if (!id || !waitUpdates(g, 10)) return false;
            title = WindowName(*id);
            geometry = WindowGeometry(*id);
            shot = Screenshot(*id);
            g.stop = true;
            return true;
        });
        ASSERT_TRUE(s.IsTerminate()) << s.Text;
        EXPECT_EQ(title, "Platform test");
        ASSERT_TRUE(geometry);
        EXPECT_EQ(geometry->W, 320);
        EXPECT_EQ(geometry->H, 240);
        ASSERT_TRUE(shot);
        const int screenW = c.screen.W ? c.screen.W : 320, screenH = c.screen.H ? c.screen.H : 240;
        const auto want =
            expectedWindow(320, 240, screenW, screenH, c.k, c.ox, c.oy, g.picture, c.scale, c.x, c.y);
        EXPECT_EQ(difference(*shot, want, "sdl-placement"), "");
    }
}

// Press durations are counted per update: a held key counts up through the
// display's auto-repeat, a tap shorter than an update still shows once, and
// Escape ends the run on the update it went down. The mouse arrives in
// screen pixels: here a 100 x 80 screen shown three times as large, 10
// pixels in from the left of the 320 x 240 window.
TEST_F(SDLWindow, KeysAndTheMouseReachUpdate) {
    auto win = platform::sdl::NewWindow();
    win->SetTitle("Key test");
    win->SetSize(320, 240);
    testGame g(*win);
    g.screenSize = {100, 80};
    const auto s = runWithScript(*win, g, [&] {
        const auto id = FindWindow("Key test");
        if (!id || !waitUpdates(g, 5) || !Focus(*id)) return false;
        // Held for a second, longer than the display's auto-repeat delay.
        if (!Xdotool({"keydown", "a"}) || !waitUpdates(g, 60) || !Xdotool({"keyup", "a"})) return false;
        if (!waitUpdates(g, 5) || !Xdotool({"key", "--delay", "0", "b"})) return false;
        if (!waitUpdates(g, 5) || !Xdotool({"mousemove", "--window", *id, "--sync", "70", "90"}))
            return false;
        if (!waitUpdates(g, 5) || !Xdotool({"click", "1"})) return false;
        return waitUpdates(g, 5) && Xdotool({"key", "Escape"});
    });
    ASSERT_TRUE(s.IsTerminate()) << s.Text;

    std::vector<int> a, b;
    for (const auto& in : g.seen) {
        a.push_back(in.Duration(Key::KeyA));
        b.push_back(in.Duration(Key::KeyB));
    }
    // A: zeros, then 1, 2, 3, ... without a break, then zeros.
    const auto first = std::ranges::find(a, 1);
    ASSERT_NE(first, a.end());
    int held = 0;
    for (auto it = first; it != a.end() && *it != 0; ++it) EXPECT_EQ(*it, ++held);
    EXPECT_GE(held, 55);
    EXPECT_EQ(std::count_if(a.begin(), a.end(), [](int d) { return d == 1; }), 1);
    EXPECT_TRUE(std::all_of(first + held, a.end(), [](int d) { return d == 0; }));
    // B: one update with 1, none longer.
    EXPECT_EQ(std::ranges::count(b, 1), 1);
    EXPECT_EQ(*std::ranges::max_element(b), 1);
    // Escape: the last update, seen there for the first time.
    EXPECT_EQ(g.seen.back().Duration(Key::Escape), 1);
    // The click: one press, at (70 - 10) / 3, 90 / 3.
    std::vector<int> clicks;
    for (const auto& in : g.seen) clicks.push_back(in.MouseLeft);
    EXPECT_EQ(std::ranges::count(clicks, 1), 1);
    EXPECT_DOUBLE_EQ(g.seen.back().CursorX, 20);
    EXPECT_DOUBLE_EQ(g.seen.back().CursorY, 30);
}

}  // namespace
}  // namespace programtest
