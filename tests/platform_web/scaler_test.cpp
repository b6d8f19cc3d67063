/*
 * Checks pictureScaler against a plain pixel-by-pixel enlargement and against boxes worked out by
 * hand. Each test gives Scale() a generated picture, then compares the scaler's pixels with
 * scaled() or its boxes with the expected list. The scaler remembers its last picture between
 * calls, so the order of the Scale() calls in a test decides what counts as changed.
 */
#include "platform/web/scaler.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

using platform::web::pictureScaler;

// An opaque picture whose every pixel differs from its neighbours.
canvas::Canvas picture(int w, int h, int seed) {
    canvas::Canvas c(w, h);
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            c.Set(x, y, {uint8_t(x * 7 + seed), uint8_t(y * 13 + seed), uint8_t(x ^ y ^ seed), 255});
    return c;
}

// What a browser's nearest-neighbour scaling by s draws, pixel for pixel.
std::vector<uint32_t> scaled(const canvas::Canvas& c, int s) {
    std::vector<uint32_t> out;
    for (int y = 0; y < c.H * s; y++)
        for (int x = 0; x < c.W * s; x++) {
            uint32_t p;
            std::memcpy(&p, c.At(x / s, y / s), 4);
            out.push_back(p);
        }
    return out;
}

std::vector<uint32_t> pixels(const pictureScaler& sc, const canvas::Canvas& c, int s) {
    // The length comes from c and s, not from the scaler, so they must be the picture and scale of
    // its last successful Scale().
    const uint32_t* p = sc.Pixels();
    return {p, p + static_cast<size_t>(c.W) * c.H * s * s};
}

struct box {
    int X, Y, W, H;
    friend bool operator==(const box&, const box&) = default;
};

std::vector<box> changed(const pictureScaler& sc) {
    std::vector<box> out;
    for (const auto& b : sc.Changed()) out.push_back({b.X, b.Y, b.W, b.H});
    return out;
}

TEST(PictureScaler, ScalesEveryPixelIntoAWholeBlockAtEachScale) {
    for (int s : {1, 2, 3, 4, 5, 7}) {
        SCOPED_TRACE(s);
        pictureScaler sc;
        const auto pic = picture(13, 9, s);
        ASSERT_TRUE(sc.Scale(pic, s, true));  // nothing before: all of it
        EXPECT_EQ(pixels(sc, pic, s), scaled(pic, s));
        EXPECT_EQ(changed(sc), (std::vector<box>{{0, 0, 13 * s, 9 * s}}));
    }
}

TEST(PictureScaler, AgainstTheLastPictureOnlyTheChangedBandsGo) {
    pictureScaler sc;
    auto pic = picture(40, 60, 1);
    ASSERT_TRUE(sc.Scale(pic, 3, false));
    ASSERT_TRUE(sc.Scale(pic, 3, true));
    EXPECT_TRUE(changed(sc).empty());

    // Two rows close together make one band; a far one its own.
    pic.Set(5, 10, {1, 2, 3, 255});
    pic.Set(30, 14, {4, 5, 6, 255});
    pic.Set(0, 50, {7, 8, 9, 255});
    pic.Set(39, 50, {7, 8, 9, 255});
    ASSERT_TRUE(sc.Scale(pic, 3, true));
    // Columns 5 to 30 and rows 10 to 14 at scale 3 give x 15, y 30, width 26 * 3 = 78 and height 5
    // * 3 = 15. Row 50 changed at both ends, so its box is all 40 columns wide.
    EXPECT_EQ(changed(sc), (std::vector<box>{{15, 30, 78, 15}, {0, 150, 120, 3}}));
    EXPECT_EQ(pixels(sc, pic, 3), scaled(pic, 3));

    // A different scale or size starts afresh.
    ASSERT_TRUE(sc.Scale(pic, 2, true));
    EXPECT_EQ(changed(sc), (std::vector<box>{{0, 0, 80, 120}}));
    EXPECT_EQ(pixels(sc, pic, 2), scaled(pic, 2));
    const auto small = picture(20, 10, 2);
    ASSERT_TRUE(sc.Scale(small, 2, true));
    EXPECT_EQ(changed(sc), (std::vector<box>{{0, 0, 40, 20}}));
    EXPECT_EQ(pixels(sc, small, 2), scaled(small, 2));
}

TEST(PictureScaler, ManyScatteredChangesStayWithinSixteenBoxesThatCoverThem) {
    pictureScaler sc;
    auto pic = picture(8, 400, 3);
    ASSERT_TRUE(sc.Scale(pic, 2, false));
    // Forty rows change, so sixteen boxes cannot take one each and some must be merged. Red is x *
    // 7 + 3 here, never 0, so black always differs from what was there.
    for (int y = 0; y < 400; y += 10) pic.Set(y % 8, y, {0, 0, 0, 255});
    ASSERT_TRUE(sc.Scale(pic, 2, true));
    const auto boxes = changed(sc);
    EXPECT_LE(boxes.size(), 16u);
    for (int y = 0; y < 400; y += 10) {
        int covering = 0;
        for (const auto& b : boxes)
            if (b.Y <= 2 * y && 2 * y + 2 <= b.Y + b.H && b.X <= 2 * (y % 8) && 2 * (y % 8) + 2 <= b.X + b.W)
                covering++;
        // Exactly one, so boxes may not overlap on a changed block either. For y = 10 the block is
        // x 4 to 5, y 20 to 21.
        EXPECT_EQ(covering, 1) << "row " << y;
    }
    EXPECT_EQ(pixels(sc, pic, 2), scaled(pic, 2));
}

TEST(PictureScaler, AChangedSeeThroughPixelIsRefusedAndTheNextPictureStartsAfresh) {
    pictureScaler sc;
    auto pic = picture(6, 6, 4);
    ASSERT_TRUE(sc.Scale(pic, 2, false));
    pic.Set(3, 3, {9, 9, 9, 128});
    EXPECT_FALSE(sc.Scale(pic, 2, true));
    pic.Set(3, 3, {9, 9, 9, 255});
    ASSERT_TRUE(sc.Scale(pic, 2, true));
    // Only one pixel differs from the first picture, yet the whole 12 x 12 is due, because the
    // refused call leaves nothing to compare with.
    EXPECT_EQ(changed(sc), (std::vector<box>{{0, 0, 12, 12}}));
    EXPECT_EQ(pixels(sc, pic, 2), scaled(pic, 2));
}

}  // namespace
