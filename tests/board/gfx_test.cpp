/*
 * Checks how raw graphics images and a colour PROM become the pixels, palette and look-up tables
 * the renderer uses. The tests start from zeroed images, set chosen bytes and compare the output
 * of board::decode, or of board::NewGfx, which yields tiles, sprites and colours together. For
 * whole images, planar::PutTile and planar::PutSprite do the encoding, so decoding has to give
 * back the values that went in.
 */
#include "board/gfx.h"

#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "board/planar.h"

namespace {

// 512 tiles of 32 bytes, 16 of them in each half of the image.
std::vector<uint8_t> tileImage() { return std::vector<uint8_t>(16384); }
// 256 sprites of 128 bytes, 64 of them in each half.
std::vector<uint8_t> spriteImage() { return std::vector<uint8_t>(32768); }
// Five tables of 256 bytes: red, green, blue, the character look-up at 768 and the sprite look-up
// at 1024.
std::vector<uint8_t> prom() { return std::vector<uint8_t>(1280); }

TEST(Decode, CountsElementsFromTheImageSize) {
    const auto tiles = board::decode(tileImage(), 8);
    ASSERT_EQ(tiles.size(), 512u);
    EXPECT_EQ(tiles[0].size(), 64u);
    const auto sprites = board::decode(spriteImage(), 16);
    ASSERT_EQ(sprites.size(), 256u);
    EXPECT_EQ(sprites[0].size(), 256u);
}

TEST(Decode, OtherElementSizesOrNoDataYieldNothing) {
    const std::vector<uint8_t> data(4096, 0xFF);
    // Only 8 and 16 are valid sizes; others, negative and zero included, must give an empty list.
    for (int n : {-8, 0, 1, 2, 4, 32}) EXPECT_TRUE(board::decode(data, n).empty()) << n;
    EXPECT_TRUE(board::decode({}, 8).empty());
    EXPECT_TRUE(board::decode(std::vector<uint8_t>(15), 8).empty());  // less than one element per half
}

TEST(Decode, WholeHalvesGiveTwoPlanesEach) {
    auto image = tileImage();
    // The first half supplies pixel bits 1 and 2, hence 3; the second supplies 4 and 8, hence 12.
    std::fill(image.begin(), image.begin() + 8192, 0xFF);
    for (const auto& tile : board::decode(image, 8))
        for (uint8_t v : tile) ASSERT_EQ(v, 3);
    std::fill(image.begin(), image.end(), 0);
    std::fill(image.begin() + 8192, image.end(), 0xFF);
    for (const auto& tile : board::decode(image, 8))
        for (uint8_t v : tile) ASSERT_EQ(v, 12);
}

TEST(Decode, BitPositions) {
    struct Case {
        bool sprite;
        size_t byte;
        uint8_t value;
        int element, x, y, pixel;
    };
    // One set bit must light one pixel. In a byte the high nibble holds four pixels of one plane
    // and the low nibble the same four of the next. Eight bytes on come the next four columns, and
    // in sprites 32 bytes on the lower eight rows. So sprite byte 64 + 32 + 24 + 7 is sprite 1,
    // row 8 + 7, columns 12 to 15, and 0x01 picks column 15 with value 2.
    const Case cases[] = {
        {false, 0, 0x80, 0, 0, 0, 1},        {false, 0, 0x08, 0, 0, 0, 2},
        {false, 8, 0x08, 0, 4, 0, 2},        {false, 1, 0x80, 0, 0, 1, 1},
        {false, 8192, 0x80, 0, 0, 0, 4},     {false, 8192, 0x08, 0, 0, 0, 8},
        {false, 8, 0x01, 0, 7, 0, 2},        {false, 16 + 7, 0x10, 1, 3, 7, 1},
        {false, 16383, 0x01, 511, 7, 7, 8},  {true, 32, 0x80, 0, 0, 8, 1},
        {true, 24, 0x10, 0, 15, 0, 1},       {true, 64 + 32 + 24 + 7, 0x01, 1, 15, 15, 2},
        {true, 16384 + 3, 0x40, 0, 1, 3, 4},
    };
    for (const Case& k : cases) {
        auto image = k.sprite ? spriteImage() : tileImage();
        image[k.byte] = k.value;
        const int n = k.sprite ? 16 : 8;
        const auto out = board::decode(image, n);
        for (int e = 0; e < static_cast<int>(out.size()); ++e)
            for (int i = 0; i < n * n; ++i) {
                // Looks at each pixel of each element, so a bit that also lands elsewhere fails.
                const bool hit = e == k.element && i == n * k.y + k.x;
                ASSERT_EQ(out[e][i], hit ? k.pixel : 0)
                    << "byte " << k.byte << " value " << int(k.value) << ": element " << e << " pixel "
                    << i % n << "," << i / n;
            }
    }
}

TEST(NewGfx, DecodesEveryTileAndSprite) {
    // A fixed seed gives the same images on each run.
    std::mt19937 rng(5);
    auto tiles = tileImage();
    auto sprites = spriteImage();
    std::vector<uint8_t> wantTiles(512 * 64), wantSprites(256 * 256);
    for (int t = 0; t < 512; ++t)
        for (int i = 0; i < 64; ++i) {
            wantTiles[64 * t + i] = rng() & 15;
            planar::PutTile(tiles, t, i % 8, i / 8, wantTiles[64 * t + i]);
        }
    for (int s = 0; s < 256; ++s)
        for (int i = 0; i < 256; ++i) {
            wantSprites[256 * s + i] = rng() & 15;
            planar::PutSprite(sprites, s, i % 16, i / 16, wantSprites[256 * s + i]);
        }
    const auto g = board::NewGfx(tiles, sprites, prom());
    for (int t = 0; t < 512; ++t)
        for (int i = 0; i < 64; ++i)
            ASSERT_EQ(g->Tiles[t][i], wantTiles[64 * t + i]) << "tile " << t << " " << i;
    for (int s = 0; s < 256; ++s)
        for (int i = 0; i < 256; ++i)
            ASSERT_EQ(g->Sprites[s][i], wantSprites[256 * s + i]) << "sprite " << s << " " << i;
}

TEST(NewGfx, PaletteFromResistorWeights) {
    // Written out in full because rounding makes sums of single-bit levels differ: 14 + 31 is 45,
    // but level 3 is 46.
    const uint8_t levels[16] = {0, 14, 31, 46, 67, 81, 98, 112, 143, 157, 174, 188, 209, 224, 241, 255};
    auto p = prom();
    for (int j = 0; j < 256; ++j) {
        p[j] = static_cast<uint8_t>(j);                         // red: low nibble j, high nibble ignored
        p[256 + j] = static_cast<uint8_t>(j >> 4);              // green
        p[512 + j] = static_cast<uint8_t>(15 - j % 16 + 0xF0);  // blue, with bits 4-7 set
    }
    const auto g = board::NewGfx(tileImage(), spriteImage(), p);
    for (int j = 0; j < 256; ++j) {
        // For j = 0x2C red is level 12, green level 2 and blue level 3: 209, 31, 46.
        EXPECT_EQ(g->Palette[j], (canvas::RGBA{levels[j % 16], levels[j >> 4], levels[15 - j % 16], 255}))
            << j;
    }
    EXPECT_EQ(g->Palette[0x0F].R, 255);
    EXPECT_EQ(g->Palette[0x01].R, 14);
    EXPECT_EQ(g->Palette[0x08].R, 143);
    EXPECT_EQ(g->Palette[0xF0].R, 0);
}

TEST(NewGfx, LookUpTablesKeepTheLowNibble) {
    auto p = prom();
    for (int j = 0; j < 256; ++j) {
        p[768 + j] = static_cast<uint8_t>(j);
        // Runs against the character table, so swapped tables would show: entry 5 is 5 there and
        // 10 here.
        p[1024 + j] = static_cast<uint8_t>(255 - j);
    }
    p[768 + 3] = 0xA7;
    const auto g = board::NewGfx(tileImage(), spriteImage(), p);
    EXPECT_EQ(g->CharLUT[3], 7);
    // Starts past entry 3, which was overwritten above to test a set high nibble.
    for (int j = 4; j < 256; ++j) {
        EXPECT_EQ(g->CharLUT[j], j & 15) << j;
        EXPECT_EQ(g->SprLUT[j], (255 - j) & 15) << j;
    }
}

TEST(NewGfx, OddSizedInputsAreSafe) {
    // A short PROM reads as zeros beyond its end; larger images keep 512 tiles and 256 sprites.
    const std::vector<uint8_t> shortProm(300, 0x0F);
    // All bytes are 0xFF, so a pixel is 15 wherever the second half begins.
    const std::vector<uint8_t> bigTiles(40000, 0xFF), bigSprites(70000, 0xFF);
    const auto g = board::NewGfx(bigTiles, bigSprites, shortProm);
    EXPECT_EQ(g->Palette[0], (canvas::RGBA{255, 255, 0, 255}));  // red full, green 44 bytes, no blue
    EXPECT_EQ(g->Palette[43], (canvas::RGBA{255, 255, 0, 255}));
    // Entry 44 would take its green from byte 300, the first one past the end.
    EXPECT_EQ(g->Palette[44], (canvas::RGBA{255, 0, 0, 255}));
    EXPECT_EQ(g->CharLUT[0], 0);
    EXPECT_EQ(g->Tiles[511][63], 15);
    EXPECT_EQ(g->Sprites[255][255], 15);
    // Empty inputs still give a usable object, with opaque black colours and zero pixels.
    const auto empty = board::NewGfx({}, {}, {});
    EXPECT_EQ(empty->Palette[7], (canvas::RGBA{0, 0, 0, 255}));
    EXPECT_EQ(empty->Tiles[0][0], 0);
}

}  // namespace
