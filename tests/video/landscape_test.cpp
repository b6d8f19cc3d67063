// The landscape layout, through the reference composition that the
// landscape drawn straight from the board is held against.
#include <gtest/gtest.h>

#include <optional>

#include "support/picture.h"
#include "support/reference_draw.h"
#include "video/landscape.h"

namespace {

using canvas::Canvas;
using canvas::RGBA;

// Every pixel tells where it came from: red = x, green = y, blue = which picture.
constexpr uint8_t fullTag = 0x11, hudTag = 0x22;

Canvas upright(uint8_t tag) {
    Canvas c(224, 256);
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 224; ++x) c.Set(x, y, {uint8_t(x), uint8_t(y), tag, 255});
    return c;
}

// What the side areas show, as destination spans and the source pixels they start from.
struct shown {
    int fromX, toX, fromY, toY;  // destination, inclusive
    int srcX, srcY;              // source pixel at (fromX, fromY)
};
constexpr shown pieces[] = {
    {2, 73, 4, 11, 0, 0},        // 1
    {4, 59, 14, 37, 0, 8},       // 2
    {305, 381, 4, 11, 75, 0},    // 3: its first three columns fall left of the window
    {308, 371, 16, 23, 152, 8},  // 4
    {305, 383, 26, 49, 70, 8},   // 5: cut on both sides
};

RGBA expected(int x, int y) {
    if (x == 79 || x == 304) return video::DividerColour;
    if (x >= 80 && x < 304) return {uint8_t(x - 80), uint8_t(y + 32), fullTag, 255};
    for (const shown& p : pieces)
        if (x >= p.fromX && x <= p.toX && y >= p.fromY && y <= p.toY)
            return {uint8_t(p.srcX + x - p.fromX), uint8_t(p.srcY + y - p.fromY), hudTag, 255};
    return video::BackgroundColour;
}

TEST(Landscape, ComposesPlayfieldStatusPiecesAndDividers) {
    const Canvas full = upright(fullTag), hud = upright(hudTag);
    Canvas land(384, 216);
    for (auto& b : land.Pix) b = 0x5A;  // stale content must all be rewritten
    reference::Landscape(land, full, hud);
    for (int y = 0; y < 216; ++y)
        for (int x = 0; x < 384; ++x) ASSERT_EQ(land.Get(x, y), expected(x, y)) << x << "," << y;
    testsupport::ExpectPicture(land, 0x3737e99c3038f428ULL, "landscape_coords");
}

TEST(Landscape, SideAreasNeverShowTheFullPicture) {
    // Only the playfield columns come from the full picture: its status strip
    // (rows 0-31) and its last 8 rows appear nowhere.
    const Canvas full = upright(fullTag), hud = upright(hudTag);
    Canvas land(384, 216);
    reference::Landscape(land, full, hud);
    for (int y = 0; y < 216; ++y)
        for (int x = 0; x < 384; ++x) {
            const RGBA p = land.Get(x, y);
            if (p.B != fullTag) continue;
            EXPECT_TRUE(x >= 80 && x < 304) << x << "," << y;
            EXPECT_TRUE(p.G >= 32 && p.G < 248) << x << "," << y;
        }
}

TEST(Landscape, UndersizedCanvasesAreCutNotOverrun) {
    const Canvas full = upright(fullTag);
    const Canvas tinyHud(10, 10);
    Canvas tinyLand(100, 50);
    reference::Landscape(tinyLand, full, tinyHud);
    EXPECT_EQ(tinyLand.Get(79, 0), video::DividerColour);
    EXPECT_EQ(tinyLand.Get(80, 0), (RGBA{0, 32, fullTag, 255}));
    EXPECT_EQ(tinyLand.Get(2, 4), (RGBA{0, 0, 0, 0}));  // the hud is all zero bytes
    EXPECT_EQ(tinyLand.Get(2, 4 + 10), video::BackgroundColour);
}

TEST(OnBackground, OnlyThePlainBackground) {
    // No pixel it calls background shows anything else.
    for (int y = 0; y < 216; ++y)
        for (int x = 0; x < 384; ++x)
            if (video::OnBackground(x, y, 1, 1)) {
                ASSERT_EQ(expected(x, y), video::BackgroundColour) << x << "," << y;
            }
    struct Case {
        int x, y, w, h;
        bool want;
        const char* what;
    };
    const Case cases[] = {
        {5, 60, 60, 5, true, "a left panel row"},
        {309, 71, 60, 5, true, "a right panel row"},
        {0, 0, 0, 0, true, "empty"},
        {70, 60, 10, 5, false, "onto the left divider"},
        {300, 60, 10, 5, false, "onto the right divider"},
        {5, 36, 10, 5, false, "reaching into a status piece"},
        {5, 214, 10, 5, false, "past the bottom"},
        {-1, 60, 10, 5, false, "past the left edge"},
        {380, 60, 10, 5, false, "past the right edge"},
    };
    for (const Case& c : cases) EXPECT_EQ(video::OnBackground(c.x, c.y, c.w, c.h), c.want) << c.what;
}

}  // namespace
