// The panels' cache against drawing the panels afresh, over a run of
// changing counters and changing pictures under them.
#include "stats/panelcache.h"

#include <gtest/gtest.h>

#include <functional>
#include <limits>
#include <vector>

#include "stats/panels.h"

namespace {

// A picture that differs everywhere with its seed.
canvas::Canvas picture(int w, int h, int seed) {
    canvas::Canvas c(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            c.Set(x, y, {uint8_t(x * 7 + seed), uint8_t(y * 3 + seed), uint8_t(seed), 255});
    return c;
}

TEST(PanelCache, LeavesEveryPixelAsDrawingAfresh) {
    struct Step {
        const char* what;
        int seed;  // of the picture under the panels
        std::function<void(stats::Tracker&)> change;
        int w = 384, h = 216;
    };
    const std::vector<Step> steps = {
        {"first draw", 1, [](stats::Tracker&) {}},
        {"the same again", 1, [](stats::Tracker&) {}},
        {"a kick", 1, [](stats::Tracker& t) { t.Game.Kicks = 3; }},
        {"the same again", 1, [](stats::Tracker&) {}},
        {"a game starts", 1, [](stats::Tracker& t) { t.Active = true; }},
        {"another picture under them", 2, [](stats::Tracker&) {}},
        {"back to the first", 1, [](stats::Tracker&) {}},
        {"a foe in all time", 1, [](stats::Tracker& t) { t.Life.Foes = 1234567; }},
        // A value wider than its row reaches into the playfield and off the canvas.
        {"huge values", 1,
         [](stats::Tracker& t) { t.Life.BestScore = t.Game.Kicks = std::numeric_limits<int64_t>::max(); }},
        {"huge values again", 1, [](stats::Tracker&) {}},
        {"huge values, picture changed", 3, [](stats::Tracker&) {}},
        {"a smaller canvas", 1, [](stats::Tracker&) {}, 200, 100},
        {"the smaller canvas again", 1, [](stats::Tracker&) {}, 200, 100},
        {"back to the landscape", 1, [](stats::Tracker& t) { t.Life = {}; }},
    };
    stats::PanelCache cache;
    stats::Tracker t;
    for (const Step& s : steps) {
        s.change(t);
        canvas::Canvas want = picture(s.w, s.h, s.seed);
        canvas::Canvas got = want;
        stats::DrawPanels(want, t);
        cache.Draw(got, t);
        EXPECT_EQ(got.Pix, want.Pix) << s.what;
    }
}

TEST(PanelCache, ACanvasWhoseBufferIsShortIsLeftAlone) {
    stats::PanelCache cache;
    canvas::Canvas c(384, 216);
    c.Pix.resize(100);
    cache.Draw(c, stats::Tracker{});
    EXPECT_EQ(c.Pix, std::vector<uint8_t>(100, 0));
}

}  // namespace
