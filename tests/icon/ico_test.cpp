#include "winicon/ico.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

namespace {

unsigned get16(const std::vector<uint8_t>& b, size_t at) { return b[at] | static_cast<unsigned>(b[at + 1]) << 8; }
uint32_t get32(const std::vector<uint8_t>& b, size_t at) { return get16(b, at) | static_cast<uint32_t>(get16(b, at + 2)) << 16; }

// The directory, a bitmap's orientation and colour order, and the mask are
// what the shell reads; a mistake in any shows a garbled or boxed icon.
TEST(WindowsIcon, DirectoryPointsAtBottomUpBitmapsWithTheirMasks) {
    std::vector<canvas::Canvas> pics;
    pics.emplace_back(2, 2);
    pics.emplace_back(256, 256);
    pics[0].Set(0, 0, {10, 20, 30, 255});  // top left opaque
    pics[0].Set(1, 1, {40, 50, 60, 255});  // bottom right opaque; the other two transparent
    const std::vector<uint8_t> ico = winicon::EncodeICO(pics);

    ASSERT_GE(ico.size(), 6u + 2 * 16);
    EXPECT_EQ(get16(ico, 0), 0u);
    EXPECT_EQ(get16(ico, 2), 1u);
    ASSERT_EQ(get16(ico, 4), 2u);
    EXPECT_EQ(ico[6], 2);
    EXPECT_EQ(ico[6 + 16], 0) << "256 pixels is written as 0";
    const uint32_t size0 = get32(ico, 6 + 8), at0 = get32(ico, 6 + 12);
    const uint32_t size1 = get32(ico, 22 + 8), at1 = get32(ico, 22 + 12);
    EXPECT_EQ(at0, 6u + 2 * 16);
    EXPECT_EQ(at1, at0 + size0);
    EXPECT_EQ(at1 + size1, ico.size());

    // The 2 x 2 bitmap: header, twice the height (pixels and mask), 32 bits.
    EXPECT_EQ(get32(ico, at0), 40u);
    EXPECT_EQ(get32(ico, at0 + 4), 2u);
    EXPECT_EQ(get32(ico, at0 + 8), 4u);
    EXPECT_EQ(get16(ico, at0 + 14), 32u);
    const size_t px = at0 + 40;
    // Bottom row first, each pixel as B, G, R, A.
    EXPECT_EQ((std::array{ico[px + 4], ico[px + 5], ico[px + 6], ico[px + 7]}), (std::array<uint8_t, 4>{60, 50, 40, 255}));
    EXPECT_EQ((std::array{ico[px + 8], ico[px + 9], ico[px + 10], ico[px + 11]}), (std::array<uint8_t, 4>{30, 20, 10, 255}));
    // The mask, rows padded to 4 bytes, bottom-up: set where transparent.
    const size_t mask = px + 16;
    EXPECT_EQ(ico[mask], 0x80);      // bottom row: left transparent
    EXPECT_EQ(ico[mask + 4], 0x40);  // top row: right transparent
    EXPECT_EQ(size0, 40u + 16 + 8);
}

}  // namespace
