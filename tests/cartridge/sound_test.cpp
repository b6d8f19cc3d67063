// The cartridge's sound: the start tune's notes on both chips, and tones
// and noise on both chips from the fire buttons.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "cart_fixture.h"

namespace carttest {
namespace {

// Chip 0 is ticked 96000 times a machine second, chip 1 192000 times; a
// tone of period P flips its output every P ticks.
constexpr double kTicks[2] = {96000, 192000};

// The frequency channel ch of a copy of the chip sounds, from its output's
// flips over a second of ticks.
double measured(const sn76489::Chip& chip, int ch, double ticksPerSecond) {
    sn76489::Chip copy = chip;
    int flips = 0;
    uint8_t last = copy.output[static_cast<size_t>(ch)];
    for (int i = 0; i < static_cast<int>(ticksPerSecond); i++) {
        copy.Tick();
        if (copy.output[static_cast<size_t>(ch)] != last) flips++;
        last = copy.output[static_cast<size_t>(ch)];
    }
    return flips / 2.0;
}

bool audible(const sn76489::Chip& chip, int ch) {
    return (chip.reg[static_cast<size_t>(2 * ch + 1)] & 15) < 15;
}

TEST(CartSound, TheStartTunePlaysItsNotesOnBothChips) {
    // Melody on chip 1: C5 E5 G5 C6 A5 F5 G5 C6. Bass on chip 0: C3 G3 F3 G3 C3,
    // each held over two melody notes but the last.
    const std::vector<double> want[2] = {{130.81, 196.00, 174.61, 196.00, 130.81},
                                         {523.25, 659.26, 783.99, 1046.5, 880.00, 698.46, 783.99, 1046.5}};
    Cart c;
    std::vector<double> heard[2];
    uint16_t last[2] = {0, 0};
    for (int f = 0; f < 120; f++) {
        c.Frames(1);
        for (size_t chip = 0; chip < 2; chip++) {
            const auto& sn = c.b->State().SN[chip];
            if (!audible(sn, 0) || sn.reg[0] == last[chip]) continue;
            last[chip] = sn.reg[0];
            heard[chip].push_back(measured(sn, 0, kTicks[chip]));
        }
    }
    for (size_t chip = 0; chip < 2; chip++) {
        ASSERT_EQ(heard[chip].size(), want[chip].size()) << "chip " << chip;
        for (size_t i = 0; i < want[chip].size(); i++)
            EXPECT_NEAR(heard[chip][i], want[chip][i], want[chip][i] * 0.01)
                << "chip " << chip << " note " << i;
    }
    // Then both fall silent.
    EXPECT_FALSE(audible(c.b->State().SN[0], 0));
    EXPECT_FALSE(audible(c.b->State().SN[1], 0));
}

TEST(CartSound, FireButtonsSoundToneAndNoiseOnBothChips) {
    Cart c;
    c.Frames(130);  // after the tune
    const auto& sn0 = c.b->State().SN[0];
    const auto& sn1 = c.b->State().SN[1];
    c.Player = static_cast<uint8_t>(~kKick);
    c.Frames(3);
    EXPECT_TRUE(audible(sn0, 1));
    EXPECT_TRUE(audible(sn1, 3));
    EXPECT_EQ(sn1.reg[6] & 4, 4) << "white noise";
    EXPECT_NEAR(measured(sn0, 1, kTicks[0]), 440.0, 5.0);
    c.Player = static_cast<uint8_t>(~kJump);
    c.Frames(20);
    EXPECT_FALSE(audible(sn0, 1)) << "fire 1 fades once let go";
    EXPECT_FALSE(audible(sn1, 3));
    EXPECT_TRUE(audible(sn1, 1));
    EXPECT_TRUE(audible(sn0, 3));
    EXPECT_EQ(sn0.reg[6] & 4, 0) << "periodic noise";
    c.Player = 0xFF;
    c.Frames(20);
    EXPECT_FALSE(audible(sn1, 1));
    EXPECT_FALSE(audible(sn0, 3));
    // And the samples the board mixes are not silence while a button sounds.
    c.Player = static_cast<uint8_t>(~kKick);
    c.b->SetP1(c.Player);
    c.b->RunFrame();
    c.b->RunFrame();
    const auto samples = boardtest::Drain(*c.b);
    float peak = 0;
    for (float s : samples) peak = std::max(peak, std::fabs(s));
    EXPECT_GT(peak, 0.05f);
}

}  // namespace
}  // namespace carttest
