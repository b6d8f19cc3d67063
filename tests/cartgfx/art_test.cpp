// The art converter: text art read as the player sees it comes out of the
// board's own decoder, renderer and quarter turn the way it was drawn.
#include "cart/art.h"

#include <gtest/gtest.h>

#include <memory>

#include "board/board.h"
#include "board/gfx.h"
#include "cart/names.h"
#include "cart/palette.h"
#include "cart/planar.h"
#include "support/reference_draw.h"

namespace {

using carttools::Art;

// A tile and a sprite that look different under every flip and turn.
constexpr const char* kArt =
    "# test art\n"
    "key + 7\n"
    "tile corner 0x101\n"
    "12345678\n"
    "9.......\n"
    "A.......\n"
    "B.......\n"
    "C.......\n"
    "D.......\n"
    "E.......\n"
    "F......+\n"
    "\n"
    "sprite arrow 3\n"
    "1111111111111111\n"
    "2...............\n"
    "3...............\n"
    "4...............\n"
    "5...............\n"
    "6...............\n"
    "7...............\n"
    "8...............\n"
    "9...............\n"
    "A...............\n"
    "B...............\n"
    "C...............\n"
    "D...............\n"
    "E...............\n"
    "F...............\n"
    "F..............#\n";

// EXPECT, because ASSERT cannot be used in a function that returns a value. After a failed parse
// the caller still gets an Art, so tests assert the counts before indexing.
Art parse(const std::string& text) {
    Art art;
    auto r = carttools::ParseArt("t.txt", text, art);
    EXPECT_TRUE(r.has_value()) << (r ? "" : r.error()[0]);
    return art;
}

// A machine whose palette makes every pixel value its own colour: tile
// look-up group 0 and sprite group 0 are the identity, and palette entry j
// has red j, green 0, blue 255 - j.
struct machine {
    std::unique_ptr<assets::ROMs> roms = std::make_unique<assets::ROMs>();
    std::unique_ptr<board::Board> b;
    std::unique_ptr<board::Gfx> g;
    canvas::Canvas up{224, 256};

    explicit machine(const Art& art) {
        // std::copy does not check its destination, so each image must fit its ROM array.
        const auto tiles = carttools::TileImage(art.Tiles);
        const auto sprites = carttools::SpriteImage(art.Sprites);
        std::copy(tiles.begin(), tiles.end(), roms->Tiles.begin());
        std::copy(sprites.begin(), sprites.end(), roms->Sprites.begin());
        for (int j = 0; j < 16; j++) {
            roms->PROM[static_cast<size_t>(768 + j)] = static_cast<uint8_t>(j);
            roms->PROM[static_cast<size_t>(1024 + j)] = static_cast<uint8_t>(j);
        }
        g = board::NewGfx(roms->Tiles, roms->Sprites, roms->PROM);
        // Has to follow NewGfx, which creates the object written here. With red equal to the
        // index, the red channel alone tells which palette entry a pixel came from.
        for (int j = 0; j < 256; j++)
            g->Palette[static_cast<size_t>(j)] = {uint8_t(j), 0, uint8_t(255 - j), 255};
        b = board::Board::New(*roms);
        b->Bus().Write(0x2000, 0xFF);  // scroll
    }
    // Call it after the writes and before entry, which reads the last picture drawn. The tests run
    // no frame, so the program cannot overwrite what they put in RAM.
    void draw() {
        up = reference::Upright(*b, *g);
    }
    // The palette entry shown at upright (x, y): a tile's value + 16, a sprite's value.
    int entry(int x, int y) const { return up.Get(x, y).R; }
};

TEST(CartArt, TilesShowUprightAsDrawn) {
    const Art art = parse(kArt);
    ASSERT_EQ(art.Tiles.size(), 1u);
    machine m(art);
    // Upright column 5, line 10: map row 24, map column 10; code 0x101 needs attribute bit 6.
    const size_t cell = 32 * (29 - 5) + 10;
    // The code's low byte goes to video RAM and its bit 8 to colour RAM, as 0x40. cell is 32 * 24
    // + 10 = 0x30A, so the writes go to 0x3F0A and 0x3B0A.
    m.b->Bus().Write(0x3C00 + cell, 0x01);
    m.b->Bus().Write(0x3800 + cell, 0x40);
    m.draw();
    const auto& px = art.Tiles[0].Pixels;
    for (int y = 0; y < 8; y++)
        for (int x = 0; x < 8; x++)
            ASSERT_EQ(m.entry(40 + x, 80 + y) - 16, px[static_cast<size_t>(8 * y + x)]) << x << "," << y;
    // The loop compares the picture with the parser's own pixels; this ties one of them to the
    // text, where '+' is keyed to 7.
    EXPECT_EQ(px[63], 7);  // the key line
}

TEST(CartArt, SpritesShowUprightAsDrawnAndFlipAsTheAttributeSays) {
    const Art art = parse(kArt);
    ASSERT_EQ(art.Sprites.size(), 1u);
    const auto& px = art.Sprites[0].Pixels;
    struct Case {
        uint8_t attr;
        bool mirrored, upsideDown;
    };
    // Bit 7 mirrors and bit 6 turns upside down, both as seen upright. The other bits stay 0, for
    // the identity look-up group.
    for (const Case c : {Case{0x00, false, false}, Case{0x80, true, false}, Case{0x40, false, true},
                         Case{0xC0, true, true}}) {
        machine m(art);
        // Upright top left (50, 60): Y = 50 + 17, X = 60.
        m.b->Bus().Write(0x2800, c.attr);
        // The quarter turn swaps the axes: Y sets the upright column, offset by 17, and X the
        // upright line.
        m.b->Bus().Write(0x2801, 67);
        m.b->Bus().Write(0x3000, 60);
        m.b->Bus().Write(0x3001, 3);
        m.draw();
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                // Finds the art pixel expected at a screen pixel. With 0x80, the 2 that starts the
                // art's second line must show at x = 15: sx is 15 - 15 = 0, and px[16] is 2.
                const int sx = c.mirrored ? 15 - x : x, sy = c.upsideDown ? 15 - y : y;
                const int want = px[static_cast<size_t>(16 * sy + sx)];
                const int got = m.entry(50 + x, 60 + y);
                // Sprites in group 0 use entries 0 to 15, so 16 can only come from the tile layer:
                // pixel value 0 + 16.
                if (want == 0) {
                    ASSERT_EQ(got, 16) << "transparent shows the tile layer";
                } else {
                    ASSERT_EQ(got, want) << int(c.attr) << " at " << x << "," << y;
                }
            }
    }
}

// A glyph's code is its character (Q is 0x51) and leaves the running tile code alone, so b follows
// a at 0x81. The glyph's first row also shows that '#' inside a picture is a pixel: skipped as a
// comment, it would leave the glyph a row short.
TEST(CartArt, CodesFollowOnAndGlyphsTakeTheirCharacter) {
    const Art art = parse(
        "tile a 0x80\n........\n........\n........\n........\n........\n........\n........\n........\n"
        "glyph Q\n########\n........\n........\n........\n........\n........\n........\n........\n"
        "tile b\n........\n........\n........\n........\n........\n........\n........\n........\n");
    ASSERT_EQ(art.Tiles.size(), 3u);
    EXPECT_EQ(art.Tiles[0].Code, 0x80);
    EXPECT_EQ(art.Tiles[1].Code, 'Q');
    EXPECT_EQ(art.Tiles[2].Code, 0x81);
    carttools::Palette p;
    p.TileGroups = {{"text", 3}};
    p.SpriteGroups = {{"hero", 1}};
    // The text is compared whole, so order and digits count. The glyph gets no line.
    EXPECT_EQ(carttools::NamesInclude(art, p),
              "; Made by torvik-gfx from the cartridge's art and colour tables.\n"
              "tile_a equ $80\ntile_b equ $81\ngrp_text equ $03\nsgrp_hero equ $01\n");
}

TEST(CartArt, MistakesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {"tile a\n........\n", "t.txt:3: row 2 of tile a must have 8 pixels"},
        {"tile a\n.......\n", "t.txt:2: row 1 of tile a must have 8 pixels"},
        {"tile a\n.......x\n", "t.txt:2: no key for 'x'"},
        {"sprite s 256\n", "t.txt:1: sprite code 256 out of range"},
        {"tile 1a\n", "t.txt:1: tile wants a name and an optional code"},
        {"tile a zz\n", "t.txt:1: bad code 'zz'"},
        {"glyph ab\n", "t.txt:1: glyph wants one character"},
        {"key x 16\n", "t.txt:1: key wants a character and a value 0-15"},
        {"picture a\n", "t.txt:1: expected tile, glyph, sprite or key, not 'picture'"},
        {"tile a 5\n........\n........\n........\n........\n........\n........\n........\n........\n"
         "tile b 5\n",
         "t.txt:10: tile code 5 used twice"},
    };
    for (const Case& c : cases) {
        Art art;
        auto r = carttools::ParseArt("t.txt", c.text, art);
        ASSERT_FALSE(r.has_value()) << c.text;
        EXPECT_EQ(r.error()[0], c.error) << c.text;
    }
}

TEST(CartPalette, ColoursAndLookUpsLandInTheirPROMs) {
    auto p = carttools::ParsePalette("c.txt",
                                     "colour sky 7BF   # a comment\n"
                                     "bank 2\n"
                                     "tiles sky 000 111 222 333 444 555 666 777 888 999 AAA BBB CCC DDD FFF\n"
                                     "sprites 123 000 000 000 000 000 000 000 000 000 000 000 000 000 sky\n"
                                     "tilelut text 1 0123456789ABCDEF\n"
                                     "spritelut hero 15 F00000000000000A\n");
    ASSERT_TRUE(p.has_value()) << p.error()[0];
    // Red, green and blue are tables at 0, 256 and 512. A bank takes 32 entries in each, 16 for
    // sprites and then 16 for tiles, so tile colour 0 of bank 2 is at 2 * 32 + 16 = 80.
    const auto& prom = p->PROM;
    EXPECT_EQ(prom[64 + 16], 7);          // bank 2, tile colour 0: red
    EXPECT_EQ(prom[256 + 64 + 16], 0xB);  // green
    EXPECT_EQ(prom[512 + 64 + 16], 0xF);  // blue
    EXPECT_EQ(prom[64 + 31], 0xF);        // tile colour 15
    // The sprites line gives 15 colours, not 16: value 0 is transparent, so the first colour, 123,
    // lands at 65 rather than 64.
    EXPECT_EQ(prom[64 + 1], 1);           // sprite colour 1
    EXPECT_EQ(prom[512 + 64 + 15], 0xF);  // sprite colour 15 is sky: blue F
    EXPECT_EQ(prom[768 + 16 + 10], 0xA);  // tile group 1, value 10
    EXPECT_EQ(prom[1024 + 255], 0xA);     // sprite group 15, value 15
    EXPECT_EQ(p->TileGroups, (std::vector<std::pair<std::string, int>>{{"text", 1}}));
}

TEST(CartPalette, MistakesNameFileAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    // The order of checks counts: "tiles 000" also has too few colours, yet the absent bank is
    // what gets reported. The name abc is refused because a colour list takes names and hex digits
    // alike. The second tilelut clashes by its group alone, as its name differs.
    const Case cases[] = {
        {"tiles 000\n", "c.txt:1: tiles before any bank"},
        {"bank 8\n", "c.txt:1: bank wants a number 0-7"},
        {"bank 0\ntiles 000\n", "c.txt:2: tiles wants 16 colours"},
        {"bank 0\nsprites 000 000 000 000 000 000 000 000 000 000 000 000 000 000 nope\n",
         "c.txt:2: unknown colour 'nope'"},
        {"colour abc 123\n",
         "c.txt:1: colour wants a name (not itself three hex digits) and three hex digits"},
        {"colour a 12\n", "c.txt:1: colour wants a name (not itself three hex digits) and three hex digits"},
        {"tilelut a 16 0123456789ABCDEF\n", "c.txt:1: tilelut wants a name, a group 0-15 and 16 hex digits"},
        {"tilelut a 1 0123\n", "c.txt:1: tilelut wants a name, a group 0-15 and 16 hex digits"},
        {"tilelut a 1 0123456789ABCDEF\ntilelut b 1 0123456789ABCDEF\n",
         "c.txt:2: tilelut group or name given twice"},
        {"paint 1\n", "c.txt:1: expected colour, bank, tiles, sprites, tilelut or spritelut, not 'paint'"},
    };
    for (const Case& c : cases) {
        auto r = carttools::ParsePalette("c.txt", c.text);
        ASSERT_FALSE(r.has_value()) << c.text;
        EXPECT_EQ(r.error()[0], c.error) << c.text;
    }
}

}  // namespace
