// Cutting images into chips.
#include "cart/pack.h"

#include <gtest/gtest.h>

namespace {

TEST(CartPack, ChipsAreCutByRegionOffsetAndSize) {
    std::vector<carttools::Region> regions = {{"main", 0x6000, std::vector<uint8_t>(0xA000)},
                                              {"prom", 0, std::vector<uint8_t>(0x500)}};
    regions[0].Bytes[0x2000] = 0xAB;  // CPU address 0x8000
    regions[1].Bytes[0x4FF] = 0xCD;
    // main starts at 0x6000 and the offset is an address in that space, so the cut begins at byte
    // 0x8000 - 0x6000 = 0x2000.
    auto a = carttools::CutChip("912r04.c14=main:0x8000:0x4000", regions);
    ASSERT_TRUE(a.has_value()) << a.error();
    EXPECT_EQ(a->Name, "912r04.c14");
    ASSERT_EQ(a->Bytes.size(), 0x4000u);
    EXPECT_EQ(a->Bytes[0], 0xAB);
    // Decimal works too: 1024 + 256 is 0x500, so the chip's last byte is 0x4FF.
    auto b = carttools::CutChip("912n08.h19=prom:1024:256", regions);
    ASSERT_TRUE(b.has_value()) << b.error();
    EXPECT_EQ(b->Bytes.back(), 0xCD);

    // main covers 0x6000 to 0xFFFF. The first cut starts below it; the second starts on its last
    // byte and runs one past the end.
    EXPECT_EQ(carttools::CutChip("x=main:0x5000:16", regions).error(), "chip x lies outside main");
    EXPECT_EQ(carttools::CutChip("x=main:0xFFFF:2", regions).error(), "chip x lies outside main");
    EXPECT_EQ(carttools::CutChip("x=tiles:0:16", regions).error(), "chip x: no region tiles");
    EXPECT_EQ(carttools::CutChip("x=main:0x6000", regions).error(), "bad chip 'x=main:0x6000'");
    EXPECT_EQ(carttools::CutChip("x=main:0x6000:-1", regions).error(), "bad chip 'x=main:0x6000:-1'");
}

}  // namespace
