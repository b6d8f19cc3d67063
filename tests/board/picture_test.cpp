// A whole board state, made here, followed from the ROM images through the
// renderer and the quarter turn into the landscape picture.
#include "support/picture.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/board.h"
#include "board/gfx.h"
#include "board/planar.h"
#include "machine.h"
#include "support/reference_draw.h"
#include "video/landscape.h"

namespace {

using canvas::Canvas;
using canvas::RGBA;

// Palette entry j: red level j mod 16, green level j / 16, blue level 5j mod 16,
// where the levels are 0, 14, 31, 46, 67, 81, 98, 112, 143, 157, 174, 188, 209, 224, 241, 255.
// Tile look-up: group + value (mod 16). Sprite look-up: value XOR group, 0 for value 0.
// Tile t pixel (x, y): x/2 + y/2 + t + t/64 (mod 16).
// Sprite s pixel (x, y): s + x/4 + y (mod 16) where x >= y/2 + 1, else 0 (clear).
struct scene {
    std::unique_ptr<assets::ROMs> roms = std::make_unique<assets::ROMs>();
    std::unique_ptr<board::Board> b;
    std::unique_ptr<board::Gfx> g;

    scene() {
        for (int j = 0; j < 256; ++j) {
            const int v = j % 16, grp = j / 16;
            roms->PROM[j] = uint8_t(0x30 | v);  // upper bits are not wired
            roms->PROM[256 + j] = uint8_t(grp);
            roms->PROM[512 + j] = uint8_t((5 * j) & 15);
            roms->PROM[768 + j] = uint8_t(0xA0 | ((v + grp) & 15));
            roms->PROM[1024 + j] = uint8_t(v == 0 ? 0xF0 : 0x50 | ((v ^ grp) & 15));
        }
        for (int t = 0; t < 512; ++t)
            for (int y = 0; y < 8; ++y)
                for (int x = 0; x < 8; ++x)
                    planar::PutTile(roms->Tiles, t, x, y, (x / 2 + y / 2 + t + t / 64) & 15);
        for (int s = 0; s < 256; ++s)
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x)
                    planar::PutSprite(roms->Sprites, s, x, y, x >= y / 2 + 1 ? (s + x / 4 + y) & 15 : 0);
        g = board::NewGfx(roms->Tiles, roms->Sprites, roms->PROM);

        b = board::Board::New(*roms);
        for (int i = 0; i < 1024; ++i) {
            b->Bus().Write(0x3C00 + i, uint8_t(7 * i));
            b->Bus().Write(0x3800 + i, uint8_t(i % 16 | (i % 3 == 0 ? 0x40 : 0) | (i % 5 == 0 ? 0x20 : 0) |
                                               (i % 7 == 0 ? 0x90 : 0)));
        }
        boardtest::Fill(*b, 0x2800, 0);
        boardtest::Fill(*b, 0x3000, 0);
        place(0, 0x02, 60, 120, 1);
        place(1, 0x45, 68, 128, 2);   // under entry 0 where they overlap
        place(2, 0x87, 250, 200, 3);  // cut at the right edge
        place(3, 0xC9, 100, 2, 4);    // only its row 0 shows, on the last row
        place(4, 0x0A, 10, 60, 5);    // over the status strip
        b->Bus().Write(0x2000, 40);   // scroll
        b->Bus().Write(0x1800, 3);    // palette bank
    }
    void place(int k, uint8_t attr, uint8_t x, uint8_t y, uint8_t code) {
        b->Bus().Write(0x2800 + 2 * k, attr);
        b->Bus().Write(0x2800 + 2 * k + 1, y);
        b->Bus().Write(0x3000 + 2 * k, x);
        b->Bus().Write(0x3000 + 2 * k + 1, code);
    }
};

struct point {
    int x, y;
    RGBA want;
    const char* why;
};

void expectPoints(const Canvas& c, std::initializer_list<point> points, const char* name) {
    for (const point& p : points)
        EXPECT_EQ(c.Get(p.x, p.y), p.want) << name << " (" << p.x << "," << p.y << "): " << p.why;
}

TEST(WholePicture, RenderedRotatedAndComposed) {
    scene s;
    Canvas raw(256, 224), rawHUD(256, 224), up(224, 256), hud(224, 256), land(384, 216);
    reference::Render(*s.b, *s.g, raw);
    reference::Rotate(raw, up);
    reference::RenderHUD(*s.b, *s.g, rawHUD);
    reference::Rotate(rawHUD, hud);
    reference::Landscape(land, up, hud);

    // Bank 3: tiles use entries 112-127, sprites 97-111.
    const RGBA tileA{46, 112, 255, 255};    // fixed column: cell 64, tile 192, value 3 -> entry 115
    const RGBA tileB{81, 112, 157, 255};    // scrolled: map row 160, cell 656, tile 240, value 5 -> 117
    const RGBA tileE{67, 112, 67, 255};     // fixed: map row 239, cell 928, tile 96 row 7, value 4 -> 116
    const RGBA tileF{224, 112, 14, 255};    // fixed: cell 737 group 1, tile 39, value 12 -> 125
    const RGBA tileG{98, 112, 241, 255};    // cell 660: tile 12 + 256, row flip, group 4 -> 118
    const RGBA spriteC{188, 98, 112, 255};  // entry 0, sprite 1 (13, 5) = 9, group 2 -> 107
    const RGBA spriteP{46, 98, 255, 255};   // entry 0 over entry 1: sprite 1 (2, 0) = 1 -> 99
    const RGBA spriteF{81, 98, 157, 255};   // entry 4, sprite 5 (11, 8) = 15, group 10 -> 101
    expectPoints(raw,
                 {{0, 0, tileA, "tile, fixed column"},
                  {132, 103, tileB, "tile, scrolled column"},
                  {0, 223, tileE, "tile, last row"},
                  {160, 105, tileG, "tile code bit 8 and row flip"},
                  {62, 110, spriteC, "sprite"},
                  {73, 105, spriteP, "lower sprite entry on top"},
                  {14, 173, spriteF, "sprite over the status strip"}},
                 "raw");
    expectPoints(rawHUD, {{14, 173, tileF, "no sprites in the tiles-only picture"}}, "hud");
    expectPoints(up,
                 {{223, 0, tileA, "machine (0, 0)"},
                  {0, 0, tileE, "machine (0, 223)"},
                  {113, 62, spriteC, "machine (62, 110)"},
                  {50, 14, spriteF, "machine (14, 173)"}},
                 "up");
    expectPoints(land,
                 {{200, 100, tileB, "playfield: up (120, 132)"},
                  {193, 30, spriteC, "playfield: up (113, 62)"},
                  {198, 41, spriteP, "playfield: up (118, 73)"},
                  {198, 128, tileG, "playfield: up (118, 160)"},
                  {2, 4, tileE, "piece 1: hud (0, 0)"},
                  {54, 20, tileF, "piece 2: hud (50, 14), sprite left out"},
                  {79, 100, video::DividerColour, "divider"},
                  {0, 0, video::BackgroundColour, "background"}},
                 "land");

    testsupport::ExpectPicture(raw, 0xce34acd10b3fc31eULL, "whole_raw");
    testsupport::ExpectPicture(up, 0xb58752a92539a6f6ULL, "whole_up");
    testsupport::ExpectPicture(hud, 0xe09877f7bb1b6de8ULL, "whole_hud");
    testsupport::ExpectPicture(land, 0xc1a70d0aeb59605dULL, "whole_land");
}

TEST(WholePicture, DrawnStraightFromTheBoard) {
    scene s;
    Canvas up(224, 256), land(384, 216);
    s.b->RenderUpright(*s.g, up);
    video::DrawLandscape(*s.b, *s.g, land);
    testsupport::ExpectPicture(up, 0xb58752a92539a6f6ULL, "whole_up_direct");
    testsupport::ExpectPicture(land, 0xc1a70d0aeb59605dULL, "whole_land_direct");
}

}  // namespace
