// The picture as the hardware scans it, and the quarter turn, on graphics
// built by hand: the reference the fast upright drawing is held against.
#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "board/board.h"
#include "board/gfx.h"
#include "machine.h"
#include "support/reference_draw.h"

namespace {

using canvas::Canvas;
using canvas::RGBA;

// Palette entry j has red j, so a pixel's red names the entry it came from.
// Tile t's fine row f holds f, then the tile code's three nibbles, in columns 0-3.
// CharLUT adds the colour group to the pixel value.
struct rig {
    std::unique_ptr<assets::ROMs> roms = std::make_unique<assets::ROMs>();
    std::unique_ptr<board::Board> b = board::Board::New(*roms);
    std::unique_ptr<board::Gfx> g = std::make_unique<board::Gfx>();
    Canvas raw{256, 224};

    rig() {
        for (int j = 0; j < 256; ++j) {
            g->Palette[j] = {uint8_t(j), uint8_t(255 - j), uint8_t(7 * j), 255};
            g->CharLUT[j] = (j + j / 16) & 15;
        }
        for (int t = 0; t < 512; ++t)
            for (int f = 0; f < 8; ++f) {
                const uint8_t row[8] = {
                    uint8_t(f), uint8_t(t & 15), uint8_t(t >> 4 & 15), uint8_t(t >> 8), 9, 10, 11, 12};
                std::copy(std::begin(row), std::end(row), &g->Tiles[t][8 * f]);
            }
        // Map cell (row block R, column m) holds code R + 32 x (m mod 8).
        for (int i = 0; i < 1024; ++i) b->Bus().Write(0x3C00 + i, uint8_t(i / 32 + 32 * (i % 8)));
        boardtest::Fill(*b, 0x3800, 0);
        boardtest::Fill(*b, 0x2800, 0);  // every sprite at Y 0: off the picture
        boardtest::Fill(*b, 0x3000, 0);
    }
    void render() { reference::Render(*b, *g, raw); }
};

struct cell {
    int code, fine, bank;  // bank: the palette's upper bits, 0x10 | 32 x PalBank
};
cell cellAt(const Canvas& c, int m, int y, int group = 0) {
    auto v = [&](int p) { return (c.Get(8 * m + p, y).R - group) & 15; };
    return {v(1) | v(2) << 4 | v(3) << 8, v(0), c.Get(8 * m, y).R & 0xF0};
}

TEST(Render, ScrollMovesOnlyColumnsFourOnward) {
    struct Case {
        int scroll, y, m, row;  // map row shown
    };
    const Case cases[] = {
        {0, 0, 0, 16},   {0, 0, 3, 16},       {0, 0, 4, 17},      {0, 100, 31, 117},
        {255, 0, 4, 16}, {255, 223, 31, 239}, {255, 223, 3, 239}, {40, 223, 4, 24},
        {40, 0, 0, 16},  {239, 0, 10, 0},     {238, 1, 4, 0},     {200, 50, 20, 11},
    };
    rig r;
    for (const Case& k : cases) {
        r.b->Bus().Write(0x2000, uint8_t(k.scroll));  // scroll
        r.render();
        const cell c = cellAt(r.raw, k.m, k.y);
        EXPECT_EQ(c.code, k.row / 8 + 32 * (k.m % 8))
            << "scroll " << k.scroll << " y " << k.y << " m " << k.m;
        EXPECT_EQ(c.fine, k.row % 8) << "scroll " << k.scroll << " y " << k.y << " m " << k.m;
    }
}

TEST(Render, TileAttributes) {
    struct Case {
        uint8_t code, attr;
        int wantCode, wantFine, group;
    };
    // Picture row 0 of column 0 reads map row 16: fine row 0 of cell 64.
    const Case cases[] = {
        {0x12, 0x00, 0x12, 0, 0},   {0xFF, 0x40, 511, 0, 0},  {0x05, 0x40, 0x105, 0, 0},
        {0x12, 0x20, 0x12, 7, 0},   {0x12, 0x90, 0x12, 0, 0}, {0x12, 0x0B, 0x12, 0, 11},
        {0x34, 0xFF, 0x134, 7, 15},
    };
    rig r;
    for (const Case& k : cases) {
        r.b->Bus().Write(0x3C00 + 64, k.code);
        r.b->Bus().Write(0x3800 + 64, k.attr);
        r.render();
        const cell c = cellAt(r.raw, 0, 0, k.group);
        EXPECT_EQ(c.code, k.wantCode) << std::hex << int(k.code) << " attr " << int(k.attr);
        EXPECT_EQ(c.fine, k.wantFine) << std::hex << int(k.code) << " attr " << int(k.attr);
        EXPECT_EQ(r.raw.Get(8 * 0 + 4, 0).R, ((9 + k.group) & 15) | 0x10) << "column 4 of the tile row";
    }
}

TEST(Render, TileLayerIsOpaqueAndUsesTheUpperHalfOfTheBank) {
    rig r;
    for (int bank = 0; bank < 8; ++bank) {
        r.b->Bus().Write(0x1800, uint8_t(bank));  // palette bank
        for (auto& p : r.raw.Pix) p = 0;
        r.render();
        for (int y = 0; y < 224; ++y)
            for (int x = 0; x < 256; ++x) {
                const RGBA p = r.raw.Get(x, y);
                ASSERT_EQ(p.R & 0xF0, 32 * bank + 16) << x << "," << y;
                ASSERT_EQ(p, r.g->Palette[p.R]);
            }
    }
}

// Sprite 1 is clear but for one pixel, source column 0 of source row 0; sprite 2 is solid.
struct spriteRig : rig {
    spriteRig() {
        g->Sprites[1][0] = 1;
        g->Sprites[2].fill(2);
        for (int grp = 0; grp < 16; ++grp) {
            g->SprLUT[16 * grp + 1] = 9;
            g->SprLUT[16 * grp + 2] = uint8_t(grp);
        }
    }
    void place(int k, uint8_t attr, uint8_t x, uint8_t y, uint8_t code) {
        b->Bus().Write(0x2800 + 2 * k, attr);
        b->Bus().Write(0x2800 + 2 * k + 1, y);
        b->Bus().Write(0x3000 + 2 * k, x);
        b->Bus().Write(0x3000 + 2 * k + 1, code);
    }
    // Picture points whose palette entry is not a tile's (entries 16-31 of the bank).
    std::vector<std::pair<int, int>> spritePixels() const {
        std::vector<std::pair<int, int>> out;
        for (int y = 0; y < 224; ++y)
            for (int x = 0; x < 256; ++x)
                if ((raw.Get(x, y).R & 0x10) == 0) out.emplace_back(x, y);
        return out;
    }
};

TEST(Render, SpritePlacementAndFlips) {
    struct Case {
        uint8_t attr, x, y;
        std::optional<std::pair<int, int>> marker;  // where source (0, 0) lands
    };
    const Case cases[] = {
        {0x00, 100, 150, {{115, 75}}},  // column order clear: source column 15 comes first
        {0x40, 100, 150, {{100, 75}}},  {0x80, 100, 150, {{115, 90}}},  // row flip
        {0xC0, 100, 150, {{100, 90}}},  {0x30, 100, 150, {{115, 75}}},  // bits 4 and 5 do nothing
        {0x00, 0, 225, {{15, 0}}},      {0x00, 0, 2, {{15, 223}}},      {0x80, 0, 240, {{15, 0}}},
        {0x00, 0, 1, std::nullopt},     {0x00, 0, 0, std::nullopt},     {0x80, 0, 255, std::nullopt},
        {0x40, 250, 100, {{250, 125}}}, {0x00, 250, 100, std::nullopt},  // its column 15 would fall at 265:
                                                                         // dropped, not wrapped
    };
    for (const Case& k : cases) {
        spriteRig r;
        r.place(7, k.attr, k.x, k.y, 1);
        r.render();
        const auto got = r.spritePixels();
        if (!k.marker) {
            EXPECT_TRUE(got.empty()) << "attr " << int(k.attr) << " at " << int(k.x) << "," << int(k.y);
            continue;
        }
        ASSERT_EQ(got.size(), 1u) << "attr " << int(k.attr) << " at " << int(k.x) << "," << int(k.y);
        EXPECT_EQ(got[0], *k.marker) << "attr " << int(k.attr) << " at " << int(k.x) << "," << int(k.y);
        EXPECT_EQ(r.raw.Get(got[0].first, got[0].second), r.g->Palette[9]);
    }
}

TEST(Render, SpritesAreClippedAtThePictureEdges) {
    struct Case {
        uint8_t x, y;
        int left, right, top, bottom;  // covered rectangle, inclusive
    };
    const Case cases[] = {
        {250, 100, 250, 255, 125, 140}, {0, 225, 0, 15, 0, 15},  {0, 2, 0, 15, 223, 223},
        {30, 10, 30, 45, 215, 223},     {30, 240, 30, 45, 0, 0},
    };
    for (const Case& k : cases) {
        spriteRig r;
        r.place(0, 0x03, k.x, k.y, 2);
        r.render();
        const auto got = r.spritePixels();
        const size_t want = size_t(k.right - k.left + 1) * size_t(k.bottom - k.top + 1);
        EXPECT_EQ(got.size(), want) << int(k.x) << "," << int(k.y);
        for (auto [x, y] : got) {
            EXPECT_TRUE(x >= k.left && x <= k.right && y >= k.top && y <= k.bottom) << x << "," << y;
            EXPECT_EQ(r.raw.Get(x, y).R, 3);
        }
    }
}

TEST(Render, LowerEntriesCoverHigherOnesAndLookUpZeroIsClear) {
    spriteRig r;
    // Sprite 3: value 0 mapped to 4 (opaque) in group 6; value 5 mapped to 0 (clear).
    for (int i = 0; i < 256; ++i) r.g->Sprites[3][i] = (i % 16 < 8) ? 0 : 5;
    r.g->SprLUT[16 * 6 + 0] = 4;
    r.g->SprLUT[16 * 6 + 5] = 0;
    r.place(5, 0x05, 100, 150, 2);  // solid, palette entry 5
    r.place(0, 0x46, 100, 150, 3);  // columns 0-7 opaque, 8-15 clear
    r.render();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r.raw.Get(100 + i, 80).R, i < 8 ? 4 : 5) << i;
    r.place(0, 0, 0, 0, 0);
    r.place(23, 0x46, 100, 150, 3);  // now the higher entry: entry 5 covers it
    r.render();
    for (int i = 0; i < 16; ++i) EXPECT_EQ(r.raw.Get(100 + i, 80).R, 5) << i;
}

TEST(Render, PaletteBankSevenSpritesAndTiles) {
    spriteRig r;
    r.b->Bus().Write(0x1800, 7);  // palette bank
    for (int grp = 0; grp < 16; ++grp) r.g->SprLUT[16 * grp + 2] = uint8_t(grp == 0 ? 1 : grp);
    for (int k = 0; k < 16; ++k) r.place(k, uint8_t(k), uint8_t(16 * k), 150, 2);
    r.render();
    for (int k = 0; k < 16; ++k) EXPECT_EQ(r.raw.Get(16 * k + 3, 80).R, 224 + (k == 0 ? 1 : k)) << k;
    EXPECT_EQ(r.raw.Get(0, 0).R & 0xF0, 240);
}

TEST(Render, HUDIgnoresTheSpriteList) {
    spriteRig r;
    r.b->Bus().Write(0x2000, 77);  // scroll
    r.b->Bus().Write(0x1800, 2);   // palette bank
    const Canvas bare = [&] {
        r.render();
        return r.raw;
    }();
    for (int k = 0; k < 24; ++k) r.place(k, uint8_t(k), uint8_t(10 * k), uint8_t(30 + 8 * k), 2);
    r.render();
    EXPECT_NE(r.raw.Pix, bare.Pix);
    reference::RenderHUD(*r.b, *r.g, r.raw);
    EXPECT_EQ(r.raw.Pix, bare.Pix);
}

TEST(Render, TooSmallCanvasIsLeftAlone) {
    rig r;
    Canvas small(255, 224), empty;
    reference::Render(*r.b, *r.g, small);
    reference::Render(*r.b, *r.g, empty);
    for (uint8_t p : small.Pix) ASSERT_EQ(p, 0);
}

TEST(Rotate, QuarterTurnClockwise) {
    Canvas src(256, 224), dst(224, 256);
    for (int y = 0; y < 224; ++y)
        for (int x = 0; x < 256; ++x) src.Set(x, y, {uint8_t(x), uint8_t(y), 1, 255});
    reference::Rotate(src, dst);
    EXPECT_EQ(dst.Get(223, 0), (RGBA{0, 0, 1, 255}));
    EXPECT_EQ(dst.Get(0, 0), (RGBA{0, 223, 1, 255}));
    EXPECT_EQ(dst.Get(223, 255), (RGBA{255, 0, 1, 255}));
    EXPECT_EQ(dst.Get(0, 255), (RGBA{255, 223, 1, 255}));
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 224; ++x) ASSERT_EQ(dst.Get(x, y), src.Get(y, 223 - x)) << x << "," << y;
}

TEST(Rotate, WrongSizesAreLeftAlone) {
    Canvas src(256, 224), dst(224, 255), bigDst(230, 260);
    src.Set(0, 0, {9, 9, 9, 255});
    reference::Rotate(src, dst);
    for (uint8_t p : dst.Pix) ASSERT_EQ(p, 0);
    reference::Rotate(Canvas(200, 224), bigDst);
    for (uint8_t p : bigDst.Pix) ASSERT_EQ(p, 0);
    reference::Rotate(src, bigDst);  // larger canvases are fine
    EXPECT_EQ(bigDst.Get(223, 0), (RGBA{9, 9, 9, 255}));
}

}  // namespace
