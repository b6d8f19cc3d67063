// Fills, and copies through the reference Blit, which carries the geometry
// the landscape cuts its copies with (to both canvases, columns to a window).
#include "video/blit.h"

#include <gtest/gtest.h>

#include "support/reference_draw.h"

namespace {

using canvas::Canvas;
using canvas::RGBA;

// Every pixel tells where it came from: red = x, green = y, blue = tag.
Canvas coords(int w, int h, uint8_t tag) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.Set(x, y, {uint8_t(x), uint8_t(y), tag, 255});
    return c;
}

constexpr RGBA blank{1, 2, 3, 4};

Canvas filled(int w, int h) {
    Canvas c(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) c.Set(x, y, blank);
    return c;
}

TEST(Fill, SetsExactlyTheRectangle) {
    Canvas c = filled(20, 10);
    const RGBA ink{9, 8, 7, 255};
    video::Fill(c, 3, 2, 5, 4, ink);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 20; ++x) {
            const bool inside = x >= 3 && x < 8 && y >= 2 && y < 6;
            EXPECT_EQ(c.Get(x, y), inside ? ink : blank) << x << "," << y;
        }
}

TEST(Fill, SkipsWhatLiesOutsideTheCanvas) {
    struct Case {
        int x, y, w, h, painted;
    };
    const Case cases[] = {
        {-3, -2, 5, 4, 2 * 2},
        {18, 8, 10, 10, 2 * 2},
        {-5, 0, 3, 3, 0},
        {20, 0, 3, 3, 0},
        {0, 0, 0, 5, 0},
        {0, 0, 5, -2, 0},
        {-2147483647, -5, 2147483647, 2147483647, 0},
    };
    for (const Case& k : cases) {
        Canvas c = filled(20, 10);
        video::Fill(c, k.x, k.y, k.w, k.h, {0, 0, 0, 255});
        int painted = 0;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 20; ++x) painted += c.Get(x, y) != blank;
        EXPECT_EQ(painted, k.painted) << k.x << "," << k.y << " " << k.w << "x" << k.h;
    }
}

TEST(Blit, CopiesAllFourBytesWithoutBlending) {
    Canvas src(4, 4), dst = filled(8, 8);
    src.Set(1, 2, {200, 100, 50, 7});
    reference::Blit(dst, src, 1, 2, 1, 1, 5, 6);
    EXPECT_EQ(dst.Get(5, 6), (RGBA{200, 100, 50, 7}));
    EXPECT_EQ(dst.Get(4, 6), blank);
}

TEST(Blit, CopiesTheRectangleRowByRow) {
    const Canvas src = coords(30, 30, 5);
    Canvas dst = filled(40, 40);
    reference::Blit(dst, src, 4, 6, 10, 3, 20, 1);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 40; ++x) {
            const bool inside = x >= 20 && x < 30 && y >= 1 && y < 4;
            const RGBA want = inside ? RGBA{uint8_t(x - 16), uint8_t(y + 5), 5, 255} : blank;
            ASSERT_EQ(dst.Get(x, y), want) << x << "," << y;
        }
}

TEST(Blit, CutsToBothCanvases) {
    const Canvas src = coords(10, 10, 5);
    Canvas dst = filled(10, 10);
    // Hangs off the destination's left and top and the source's right and bottom.
    reference::Blit(dst, src, 6, 7, 8, 8, -2, -1);
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x) {
            // Destination x comes from source x + 8 (< 10), y from y + 8 (< 10).
            const bool inside = x < 2 && y < 2;
            const RGBA want = inside ? RGBA{uint8_t(x + 8), uint8_t(y + 8), 5, 255} : blank;
            ASSERT_EQ(dst.Get(x, y), want) << x << "," << y;
        }
}

TEST(Blit, DownwardsWithinOneCanvasReadsEveryRowBeforeOverwritingIt) {
    Canvas c = coords(8, 8, 5);
    reference::Blit(c, c, 0, 0, 8, 6, 0, 2);
    for (int y = 2; y < 8; ++y) EXPECT_EQ(c.Get(3, y), (RGBA{3, uint8_t(y - 2), 5, 255})) << y;
}

TEST(ClipBlit, KeepsDestinationColumnsInsideTheWindow) {
    struct Case {
        int sx, w, dx, low, high;
        int shownFrom, shownTo;  // destination columns shown, [from, to)
        int firstSource;         // source column at shownFrom
    };
    const Case cases[] = {
        {0, 10, 5, 0, 40, 5, 15, 0},    // inside: untouched
        {0, 10, 2, 5, 40, 5, 12, 3},    // cut on the left moves the source along
        {0, 10, 30, 0, 35, 30, 35, 0},  // cut on the right
        {4, 30, 2, 5, 20, 5, 20, 7},    // cut on both sides
        {0, 10, -20, 0, 40, 0, 0, 0},   // wholly left of the window
        {0, 10, 40, 0, 40, 0, 0, 0},    // wholly right of it
        {0, 10, 10, 10, 10, 0, 0, 0},   // empty window
    };
    for (const Case& k : cases) {
        const Canvas src = coords(40, 4, 5);
        Canvas dst = filled(40, 4);
        reference::clipBlit(dst, src, k.sx, 0, k.w, 4, k.dx, 0, k.low, k.high);
        for (int x = 0; x < 40; ++x) {
            const bool shown = x >= k.shownFrom && x < k.shownTo;
            const RGBA want = shown ? RGBA{uint8_t(k.firstSource + x - k.shownFrom), 1, 5, 255} : blank;
            EXPECT_EQ(dst.Get(x, 1), want)
                << "dx " << k.dx << " window " << k.low << "-" << k.high << " x " << x;
        }
    }
}

}  // namespace
