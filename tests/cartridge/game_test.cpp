// The game as the statistics see it: a coin, a start, kicks that beat foes
// for packed-decimal points, and an end when the lives run out.
#include <gtest/gtest.h>

#include <cstdlib>

#include "cart_fixture.h"
#include "stats/tracker.h"
#include "support/picture.h"

namespace carttest {
namespace {

// Faces the nearest foe and kicks when it is in reach; returns whether it
// kicked this frame. Each decision holds its control for one frame.
bool playFrame(Cart& c) {
    const int hx = c.Var("hx");
    int best = 1000;
    for (int slot = 0; slot < 4; slot++) {
        const int at = Sym("foetab") + slot * Sym("FOESIZE");
        if (c.Ram(at + Sym("F_STATE")) != 1) continue;
        const int dx = static_cast<int8_t>(c.Ram(at + Sym("F_X")) - hx);
        if (std::abs(dx) < std::abs(best)) best = dx;
    }
    uint8_t controls = 0;
    const bool facingLeft = c.Var("hface") != 0;
    if (std::abs(best) < 60 && c.Var("hkick") == 0) {
        if ((best < 0) != facingLeft) {
            controls = best < 0 ? kLeft : kRight;
        } else if (std::abs(best) >= 8 && std::abs(best) <= 24 && (c.Var("in_p1") & kKick)) {
            controls = kKick;
        }
    }
    c.Press(0, controls, 1);
    return controls == kKick;
}

void startGame(Cart& c) {
    c.Press(kCoin, 0, 4);
    c.Frames(2);
    c.Press(kStart1, 0, 2);
    c.Frames(1);
}

TEST(CartGame, CoinStartKicksAndTheEndAreCountedByTheTracker) {
    Cart c;
    stats::Tracker t;
    t.Attach(*c.b);
    auto frame = [&] { t.Frame(); };
    c.Frames(100);  // past the tune
    EXPECT_FALSE(stats::GameInProgress(*c.b));
    startGame(c);
    frame();
    ASSERT_TRUE(stats::GameInProgress(*c.b));
    ASSERT_EQ(c.Var("mode"), 1);
    EXPECT_EQ(t.Life.Games, 1);

    int kicks = 0;
    for (int i = 0; i < 4000 && c.Var("foes") < 0x05; i++) {
        kicks += playFrame(c);
        frame();
    }
    const int foes = c.Var("foes");
    ASSERT_GE(foes, 0x05) << "the player beat too few foes";
    EXPECT_EQ(t.Game.Kicks, kicks);
    EXPECT_EQ(t.Game.Foes, 5);
    EXPECT_EQ(t.Score, 500);
    EXPECT_EQ(stats::ScoreReading(*c.b), 500);
    EXPECT_EQ(c.Text(0, 1, 6), "000500");

    // Standing still, the foes take the lives one by one; then the game ends.
    for (int i = 0; i < 5000 && c.Var("mode") == 1; i++) {
        c.Frames(1);
        frame();
    }
    EXPECT_EQ(c.Var("mode"), 2);
    EXPECT_FALSE(t.Active);
    EXPECT_EQ(t.Life.Games, 1);
    EXPECT_EQ(t.Life.Foes, 5);
    EXPECT_EQ(c.Text(10, 14, 9), "GAME OVER");
    // The high score (300 at start) keeps the game's; the test page comes back.
    c.Frames(200);
    EXPECT_EQ(c.Var("mode"), 0);
    EXPECT_EQ(c.Text(10, 1, 6), "000500");
}

TEST(CartGame, NoCreditNoGame) {
    Cart c;
    c.Frames(5);
    c.Press(kStart1, 0, 2);
    c.Frames(2);
    EXPECT_EQ(c.Var("mode"), 0);
    EXPECT_FALSE(stats::GameInProgress(*c.b));
}

TEST(CartGame, CoinageAndLivesFollowTheSwitchesReadAtReset) {
    struct Case {
        uint8_t dsw1, dsw2;
        int coinsForACredit;
        int lives;
    };
    const Case cases[] = {
        {0xFF, 0x5A, 1, 3},  // the defaults: 1 coin 1 credit, 3 lives
        {0xF8, 0x58, 2, 7},  // 2 coins 1 credit, 7 lives
        {0xF5, 0x5B, 3, 2},  // 3 coins 1 credit, 2 lives
    };
    for (const Case& k : cases) {
        Cart c;
        c.b->SetDSW1(k.dsw1);
        c.b->SetDSW2(k.dsw2);
        c.b->Reset();
        c.Boot();
        for (int coin = 1; coin <= k.coinsForACredit; coin++) {
            EXPECT_EQ(c.Var("credits"), 0) << "after " << coin - 1 << " coins";
            c.Press(kCoin, 0, 4);
            c.Frames(2);
        }
        EXPECT_EQ(c.Var("credits"), 1);
        EXPECT_EQ(c.Text(19, 1, 8), "CREDIT 1");
        c.Press(kStart1, 0, 2);
        c.Frames(1);
        EXPECT_EQ(c.Var("lives"), k.lives);
        EXPECT_EQ(c.Tile(6, 2), '0' + k.lives);
    }
}

TEST(CartGame, FreePlayNeedsNoCoin) {
    Cart c;
    c.b->SetDSW1(0xF0);
    c.b->Reset();
    c.Boot();
    EXPECT_EQ(c.Text(19, 1, 8), "FREEPLAY");
    c.Press(kStart1, 0, 2);
    c.Frames(1);
    EXPECT_TRUE(stats::GameInProgress(*c.b));
}

TEST(CartGame, TheStageScrollsWithTheHero) {
    Cart c;
    c.Boot();
    startGame(c);
    EXPECT_EQ(c.b->State().Scroll, 0xFF);
    // The hero starts at x 104 and walks a pixel a frame; the camera keeps
    // him between 80 and 128 of the picture, and the scroll is its inverse.
    c.Press(0, kRight, 60);
    EXPECT_EQ(c.Var("hx"), 164);
    EXPECT_EQ(c.b->State().Scroll, 0xFF - (164 - 128));
    c.Press(0, kLeft, 100);
    EXPECT_EQ(c.Var("hx"), 64);
    EXPECT_EQ(c.b->State().Scroll, 0xFF - ((64 - 80) & 0xFF));
}

TEST(CartGame, Picture) {
    Cart c;
    c.Boot();
    startGame(c);
    c.Press(0, kRight, 50);
    c.Press(0, kJump, 1);
    c.Frames(10);
    testsupport::ExpectPicture(c.Landscape(), 0xc20446c49a8e3612ULL, "cart_game_landscape");
}

}  // namespace
}  // namespace carttest
