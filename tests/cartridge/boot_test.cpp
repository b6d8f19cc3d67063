// The cartridge as the board runs it: it boots, keeps its frame count, takes
// the IRQ every frame and the NMI train, and its zip is a ROM set like any.
#include <gtest/gtest.h>

#include "assets/loader.h"
#include "cart_fixture.h"

namespace carttest {
namespace {

TEST(CartBoot, TheZipLoadsAsTheSameROMSet) {
    auto loaded = assets::Load({TORVIK_CART_ZIP});
    ASSERT_TRUE(loaded.has_value()) << assets::Text(loaded.error());
    const auto built = cartridge::ROMs();
    const assets::ROMs& z = **loaded;
    EXPECT_TRUE(z.Main == built->Main);
    EXPECT_TRUE(z.Tiles == built->Tiles);
    EXPECT_TRUE(z.Sprites == built->Sprites);
    EXPECT_TRUE(z.PROM == built->PROM);
    EXPECT_FALSE(z.Valdrine);
}

TEST(CartBoot, CountsFramesAndInterrupts) {
    Cart c;
    c.Frames(10);
    const int frames = c.Word("frame");
    const int nmis = c.Word("nmis");
    c.Frames(5);
    EXPECT_EQ(c.Word("frame"), frames + 5);
    EXPECT_EQ(c.Word("nmis"), nmis + 5 * 8);
    EXPECT_EQ(c.Var("nmilast"), 8);
    EXPECT_EQ(c.Var("irqline"), 240);
    EXPECT_GE(c.b->State().CPU.PC, 0x6000);
    // The test page shows the counters it keeps.
    EXPECT_EQ(c.Text(19, 8, 9), "NMI/F   8");
    EXPECT_EQ(c.Text(19, 9, 9), "IRQ AT F0");
}

TEST(CartBoot, ResetStartsAgainFromTheVector) {
    Cart c;
    c.Frames(30);
    c.b->Reset();
    c.Boot();
    EXPECT_LT(c.Word("frame"), 10) << "counted from the reset";
    EXPECT_EQ(c.Text(3, 4, 21), "TORVIK TEST CARTRIDGE");
}

}  // namespace
}  // namespace carttest
