/*
 * Writes small canvases as PNG files in the working directory and takes one apart again with zlib,
 * then checks that failed writes are reported and that the hash tells size and content apart.
 */
#include <gtest/gtest.h>
#include <zlib.h>

#include <fstream>
#include <iterator>
#include <vector>

#include "canvas/png.h"

namespace {

std::vector<uint8_t> readFile(const std::string& path) {
    std::ifstream f(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(f), {}};
}

uint32_t be32(const std::vector<uint8_t>& b, size_t at) {
    return uint32_t(b[at]) << 24 | uint32_t(b[at + 1]) << 16 | uint32_t(b[at + 2]) << 8 | b[at + 3];
}

TEST(PNG, RoundTripsPixelsThroughZlib) {
    canvas::Canvas c(3, 2);
    c.Set(0, 0, {255, 0, 0, 255});
    c.Set(2, 1, {1, 2, 3, 4});
    ASSERT_TRUE(canvas::WritePNG(c, "png_roundtrip.png"));
    auto file = readFile("png_roundtrip.png");
    ASSERT_GT(file.size(), 33u);
    EXPECT_EQ(be32(file, 16), 3u);  // IHDR width
    EXPECT_EQ(be32(file, 20), 2u);  // IHDR height
    // IHDR follows the 8-byte signature and takes 4 length + 4 type + 13 data + 4 CRC = 25 bytes,
    // so the next chunk starts at 33.
    size_t idat = 33;
    uint32_t len = be32(file, idat);
    ASSERT_EQ(std::string(file.begin() + idat + 4, file.begin() + idat + 8), "IDAT");
    // A row is one filter byte and 3 RGBA pixels, so pixel (2, 1) starts at 13 + 1 + 8 = 22.
    std::vector<uint8_t> raw(2 * (1 + 12));
    uLongf rawLen = raw.size();
    ASSERT_EQ(uncompress(raw.data(), &rawLen, file.data() + idat + 8, len), Z_OK);
    ASSERT_EQ(rawLen, raw.size());
    EXPECT_EQ(raw[0], 0);
    EXPECT_EQ(raw[1], 255);
    EXPECT_EQ(raw[13 + 1 + 8], 1);
    EXPECT_EQ(raw[13 + 1 + 11], 4);
}

TEST(PNG, UnwritablePathFails) {
    canvas::Canvas c(1, 1);
    EXPECT_FALSE(canvas::WritePNG(c, "no-such-folder/x.png"));
    EXPECT_FALSE(canvas::WritePNG(canvas::Canvas(), "empty.png"));
}

TEST(Hash, DependsOnSizeAndEveryByte) {
    // a and b both hold 32 bytes, so only their dimensions can tell them apart.
    canvas::Canvas a(4, 2), b(2, 4), c(4, 2);
    EXPECT_NE(canvas::Hash(a), canvas::Hash(b));
    EXPECT_EQ(canvas::Hash(a), canvas::Hash(c));
    c.Pix.back() = 1;
    EXPECT_NE(canvas::Hash(a), canvas::Hash(c));
}

}  // namespace
