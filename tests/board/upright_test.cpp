// The upright picture and the landscape picture drawn straight from the board
// against the long way round (render, quarter turn, compose), on random
// board states and random graphics.
#include <gtest/gtest.h>

#include <memory>
#include <random>

#include "board/board.h"
#include "board/gfx.h"
#include "board/tilelayer.h"
#include "support/reference_draw.h"
#include "video/landscape.h"

namespace {

using canvas::Canvas;

// Every field random, including pixel and look-up values beyond 4 bits,
// which the renderer must mask the same way on both roads.
std::unique_ptr<board::Gfx> randomGfx(std::mt19937& rng) {
    auto g = std::make_unique<board::Gfx>();
    for (auto& t : g->Tiles)
        for (auto& v : t) v = uint8_t(rng());
    for (auto& s : g->Sprites)
        for (auto& v : s) v = uint8_t(rng());
    for (auto& c : g->Palette) c = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), uint8_t(rng())};
    for (auto& v : g->CharLUT) v = uint8_t(rng());
    for (auto& v : g->SprLUT) v = uint8_t(rng());
    return g;
}

struct randomBoard {
    std::unique_ptr<assets::ROMs> roms = std::make_unique<assets::ROMs>();
    std::unique_ptr<board::Board> b = board::Board::New(*roms);

    // State i: scroll steps through every fine offset; some sprites sit on
    // the picture's edges, the rest anywhere.
    randomBoard(std::mt19937& rng, int i) {
        // Both sprite banks, colour RAM, video RAM, in that order.
        for (uint16_t area : {0x2800, 0x3000, 0x3800, 0x3C00})
            for (uint16_t a = area; a < area + 0x400; ++a) b->Bus().Write(a, uint8_t(rng()));
        b->Bus().Write(0x2000, uint8_t(37 * i));  // scroll
        b->Bus().Write(0x1800, uint8_t(rng()));   // palette bank: only the low 3 bits count
        constexpr uint8_t edgeX[] = {0, 240, 241, 250, 255};
        constexpr uint8_t edgeY[] = {0, 1, 2, 17, 18, 225, 226, 240, 241, 255};
        b->Bus().Write(0x3000 + 2 * (i % 24), edgeX[i % 5]);
        b->Bus().Write(0x2800 + 2 * ((i + 7) % 24) + 1, edgeY[i % 10]);
    }
};

Canvas stale(int w, int h, std::mt19937& rng) {
    Canvas c(w, h);
    for (auto& v : c.Pix) v = uint8_t(rng());
    return c;
}

constexpr int states = 64;

TEST(RenderUpright, IsTheQuarterTurnOfRender) {
    std::mt19937 rng(12);
    const auto g = randomGfx(rng);
    Canvas raw(256, 224), want(224, 256);
    for (int i = 0; i < states; ++i) {
        randomBoard r(rng, i);
        reference::Render(*r.b, *g, raw);
        reference::Rotate(raw, want);
        Canvas got = stale(224, 256, rng);
        r.b->RenderUpright(*g, got);
        ASSERT_EQ(got.Pix, want.Pix) << "state " << i;
    }
}

TEST(RenderUpright, WritesOnlyTheUprightPicture) {
    std::mt19937 rng(5);
    const auto g = randomGfx(rng);
    randomBoard r(rng, 3);
    Canvas raw(256, 224);
    reference::Render(*r.b, *g, raw);
    // Larger: the same 224 x 256 pixels, the rest untouched; smaller: untouched.
    for (auto [w, h] : {std::pair{230, 260}, std::pair{223, 256}, std::pair{224, 255}}) {
        Canvas want = stale(w, h, rng);
        Canvas got = want;
        reference::Rotate(raw, want);
        r.b->RenderUpright(*g, got);
        EXPECT_EQ(got.Pix, want.Pix) << w << " x " << h;
    }
}

TEST(DrawLandscape, IsTheComposedLandscape) {
    std::mt19937 rng(34);
    const auto g = randomGfx(rng);
    for (int i = 0; i < states; ++i) {
        randomBoard r(rng, i);
        Canvas want(video::LandscapeW, video::LandscapeH);
        reference::LandscapeTheLongWay(*r.b, *g, want);
        Canvas got = stale(video::LandscapeW, video::LandscapeH, rng);
        video::DrawLandscape(*r.b, *g, got);
        ASSERT_EQ(got.Pix, want.Pix) << "state " << i;
    }
}

TEST(DrawLandscape, OtherCanvasSizesAsLandscapeCutsThem) {
    std::mt19937 rng(8);
    const auto g = randomGfx(rng);
    randomBoard r(rng, 5);
    const std::pair<int, int> sizes[] = {{100, 50},  {60, 20},   {300, 216}, {384, 10},
                                         {384, 230}, {400, 230}, {1, 1}};
    for (auto [w, h] : sizes) {
        Canvas want = stale(w, h, rng);
        Canvas got = want;
        reference::LandscapeTheLongWay(*r.b, *g, want);
        video::DrawLandscape(*r.b, *g, got);
        EXPECT_EQ(got.Pix, want.Pix) << w << " x " << h;
    }
    Canvas broken(384, 216);
    broken.Pix.resize(100);  // a buffer that does not match the size is not written past
    video::DrawLandscape(*r.b, *g, broken);
    Canvas empty;
    video::DrawLandscape(*r.b, *g, empty);
}

// One tile layer kept over draws whose colours change every way they can:
// another palette bank, other graphics, a colour changed in place.
TEST(DrawLandscape, KeptLayerFollowsTheColours) {
    std::mt19937 rng(21);
    const auto one = randomGfx(rng), two = randomGfx(rng);
    board::TileLayer kept;
    for (int i = 0; i < states; ++i) {
        randomBoard r(rng, i);
        board::Gfx& g = i % 2 == 0 ? *one : *two;
        if (i % 3 == 0) g.Palette[rng() % 256] = {uint8_t(rng()), uint8_t(rng()), uint8_t(rng()), 255};
        Canvas want(video::LandscapeW, video::LandscapeH);
        reference::LandscapeTheLongWay(*r.b, g, want);
        Canvas got = stale(video::LandscapeW, video::LandscapeH, rng);
        video::DrawLandscape(*r.b, g, got, kept);
        ASSERT_EQ(got.Pix, want.Pix) << "landscape, state " << i;

        Canvas raw(256, 224), wantUp(224, 256);
        reference::Render(*r.b, g, raw);
        reference::Rotate(raw, wantUp);
        Canvas gotUp = stale(224, 256, rng);
        r.b->RenderUpright(g, gotUp, kept);
        ASSERT_EQ(gotUp.Pix, wantUp.Pix) << "upright, state " << i;
    }
}

// One tile layer kept over a board that changes a little between draws, as
// a running game does: a few cells' codes or attributes (or none), the
// scroll, now and then the palette bank or the graphics.
TEST(DrawLandscape, KeptLayerFollowsSmallChanges) {
    std::mt19937 rng(40);
    // Graphics that differ in their tiles' pixels alone: only their address tells them apart.
    const auto one = randomGfx(rng), two = std::make_unique<board::Gfx>(*one);
    for (auto& t : two->Tiles)
        for (auto& v : t) v = uint8_t(rng());
    randomBoard r(rng, 0);
    board::TileLayer kept;
    const board::Gfx* g = one.get();
    for (int i = 0; i < 3 * states; ++i) {
        const int changes = static_cast<int>(rng() % 6);
        for (int k = 0; k < changes; ++k) {
            // Video RAM, colour RAM, or one attribute bit only (bank, flip, group).
            const uint16_t cell = uint16_t(rng() % 1024);
            const uint16_t video = uint16_t(0x3C00 + cell), colour = uint16_t(0x3800 + cell);
            switch (rng() % 3) {
                case 0: r.b->Bus().Write(video, uint8_t(rng())); break;
                case 1: r.b->Bus().Write(colour, uint8_t(rng())); break;
                default: {
                    const uint8_t bit = uint8_t(std::array{0x40, 0x20, 0x01}[rng() % 3]);
                    r.b->Bus().Write(colour, uint8_t(r.b->State().ColorRAM[cell] ^ bit));
                }
            }
        }
        if (rng() % 2 == 0) r.b->Bus().Write(0x2000, uint8_t(rng()));  // scroll
        if (rng() % 8 == 0) r.b->Bus().Write(0x1800, uint8_t(rng()));  // palette bank
        if (rng() % 16 == 0) g = g == one.get() ? two.get() : one.get();
        if (i % 2 == 0) {
            Canvas want(video::LandscapeW, video::LandscapeH);
            reference::LandscapeTheLongWay(*r.b, *g, want);
            Canvas got = stale(video::LandscapeW, video::LandscapeH, rng);
            video::DrawLandscape(*r.b, *g, got, kept);
            ASSERT_EQ(got.Pix, want.Pix) << "landscape, draw " << i;
        } else {
            Canvas raw(256, 224), want(224, 256);
            reference::Render(*r.b, *g, raw);
            reference::Rotate(raw, want);
            Canvas got = stale(224, 256, rng);
            r.b->RenderUpright(*g, got, kept);
            ASSERT_EQ(got.Pix, want.Pix) << "upright, draw " << i;
        }
    }
}

}  // namespace
