// The cartridge in the cabinet on the in-memory platform: keys through the
// controls, the DIP screen and F3 as a user would use them.
#include <gtest/gtest.h>

#include "cabinet/rig.h"
#include "cart_fixture.h"
#include "support/picture.h"

namespace {

using platform::Key;

uint8_t var(cabtest::Rig& r, const std::string& name) {
    return r.B().SpriteRAM[0][static_cast<size_t>(carttest::Sym(name) - 0x2800)];
}

// A coin and 1P START, a key press each.
void startGame(cabtest::Rig& r) {
    cabtest::Press(r, Key::Digit5);
    ASSERT_TRUE(r.Step(10).IsOk());
    cabtest::Press(r, Key::Digit1);
    ASSERT_TRUE(r.Step(10).IsOk());
}

TEST(CartridgeCabinet, TheHeroWalksWhileTheArrowIsHeld) {
    cabtest::Rig r(false, false, cartridge::ROMs());
    ASSERT_TRUE(r.Step(30).IsOk());
    const int x0 = var(r, "hx");
    r.win.Hold(Key::ArrowRight);
    ASSERT_TRUE(r.Step(20).IsOk());
    const int x1 = var(r, "hx");
    EXPECT_GT(x1, x0);
    r.win.Release(Key::ArrowRight);
    ASSERT_TRUE(r.Step(20).IsOk());
    EXPECT_EQ(var(r, "hx"), x1) << "it stops when the arrow is let go";
}

TEST(CartridgeCabinet, ASwitchChangeTakesEffectAfterF3) {
    cabtest::Rig r(false, false, cartridge::ROMs());
    ASSERT_TRUE(r.Step(30).IsOk());
    // 7 lives, through the DIP screen's own setter, as a click would.
    cabtest::Press(r, Key::Tab);
    ASSERT_TRUE(r.cab->Look().Dips.Open);
    r.cab->SetBanks({r.B().DSW1, 0x58, r.B().DSW3});
    cabtest::Press(r, Key::Escape);
    ASSERT_FALSE(r.cab->Look().Dips.Open);
    EXPECT_EQ(r.B().DSW2, 0x58);

    // The game read its switches at boot: 3 lives until the machine restarts.
    startGame(r);
    EXPECT_EQ(var(r, "lives"), 3);
    cabtest::Press(r, Key::F3);
    EXPECT_EQ(r.cab->Look().Toast, "MACHINE RESET");
    ASSERT_TRUE(r.Step(30).IsOk());
    startGame(r);
    EXPECT_EQ(var(r, "lives"), 7);
}

TEST(CartridgeCabinet, PlayIsCountedAndThePictureIsKnown) {
    cabtest::Rig r(false, true, cartridge::ROMs());
    r.win.SetSize(1152, 648);
    ASSERT_TRUE(r.Step(120).IsOk());
    testsupport::ExpectPicture(*r.cab->Picture(), 0x56bd813eb177d111ULL, "cartridge_cabinet_boot");
    startGame(r);
    EXPECT_TRUE(r.cab->Look().Stats.Active);
    for (int i = 0; i < 8; i++) {
        cabtest::Press(r, Key::KeyZ);
        ASSERT_TRUE(r.Step(10).IsOk());
    }
    EXPECT_EQ(r.cab->Look().Stats.Life.Games, 1);
    EXPECT_EQ(r.cab->Look().Stats.Game.Kicks, 8);
}

}  // namespace
