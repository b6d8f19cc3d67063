#include "sn76489/chip.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace {

using sn76489::Chip;

void write(Chip& c, std::initializer_list<uint8_t> bytes) {
    for (uint8_t b : bytes) c.Write(b);
}

// Ticks between successive flips of a channel's output bit, over n flips.
std::vector<int> flipIntervals(Chip& c, int ch, int flips) {
    std::vector<int> out;
    int since = 0;
    uint8_t prev = c.output[ch];
    while (static_cast<int>(out.size()) < flips && since < 100000) {
        c.Tick();
        ++since;
        if (c.output[ch] != prev) {
            out.push_back(since);
            since = 0;
            prev = c.output[ch];
        }
    }
    return out;
}

TEST(Chip, VolumeTableFallsInTwoDecibelSteps) {
    const std::array<int32_t, 16> want{8191, 6506, 5168, 4105, 3260, 2590, 2057, 1634,
                                       1298, 1031, 819,  650,  516,  410,  326,  0};
    EXPECT_EQ(sn76489::Volumes(), want);
}

TEST(Chip, ResetStateIsSilent) {
    Chip c;
    c.Tick();
    c.Write(0x90);  // make it noisy, then reset
    c.Write(0xE4);
    c.Reset();
    EXPECT_EQ(c.rng, 0x10000u);
    EXPECT_EQ(c.period, (std::array<int32_t, 4>{1024, 1024, 1024, 0}));
    EXPECT_EQ(c.reg, (std::array<uint16_t, 8>{0, 15, 0, 15, 0, 15, 0, 15}));
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(c.Tick(), 0) << "tick " << i;
}

struct ToneCase {
    const char* name;
    std::vector<uint8_t> bytes;
    int channel;
    int halfPeriod;
};

TEST(Chip, TonePeriodFromRegisters) {
    const std::vector<ToneCase> cases{
        {"register 0 means 1024", {0x80, 0x00}, 0, 1024},
        {"period 1 flips every tick", {0x81, 0x00}, 0, 1},
        {"low nibble and six high bits", {0xA5, 0x12}, 1, 0x125},
        {"largest period", {0xCF, 0x3F}, 2, 0x3FF},
        {"data byte ignores bits 7-6", {0xC1, 0x7F}, 2, 0x3F1},
        {"second latch keeps the high bits", {0x83, 0x02, 0x84}, 0, 0x24},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Chip c;
        for (uint8_t b : tc.bytes) c.Write(b);
        flipIntervals(c, tc.channel, 2);  // let the reset period run out
        const auto got = flipIntervals(c, tc.channel, 4);
        EXPECT_EQ(got, std::vector<int>(4, tc.halfPeriod));
    }
}

TEST(Chip, DataByteBeforeAnyLatchGoesToToneZero) {
    Chip c;
    c.Write(0x15);
    EXPECT_EQ(c.reg[0], 0x150);
    EXPECT_EQ(c.period[0], 0x150);
}

TEST(Chip, NewPeriodWaitsForTheCounter) {
    Chip c;
    write(c, {0x8A, 0x00});  // period 10
    flipIntervals(c, 0, 2);
    c.Tick();
    c.Tick();
    write(c, {0x84});  // period 4 from the next expiry on
    EXPECT_EQ(flipIntervals(c, 0, 3), (std::vector<int>{8, 4, 4}));
}

TEST(Chip, ToneContributesSignedLevel) {
    Chip c;
    write(c, {0x81, 0x00, 0x90});  // tone 0 at full volume, period 1
    for (int i = 0; i < 2000; ++i) c.Tick();
    ASSERT_EQ(c.level[0], 8191);
    const int32_t a = c.Tick();
    const int32_t b = c.Tick();
    EXPECT_EQ(a, c.output[0] ? -8191 : 8191);
    EXPECT_EQ(b, -a);
}

TEST(Chip, AllChannelsAtFullVolumeStayInRange) {
    Chip c;
    write(c, {0x90, 0xB0, 0xD0, 0xF0, 0x81, 0x00, 0xA1, 0x00, 0xC1, 0x00});
    int32_t lo = 0, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        const int32_t v = c.Tick();
        lo = std::min(lo, v);
        hi = std::max(hi, v);
    }
    EXPECT_EQ(hi, 32764);
    EXPECT_GE(lo, -32764);
}

TEST(Chip, LevelGlidesUpAndSnaps) {
    Chip c;
    c.Write(0x90);
    EXPECT_EQ(c.volume[0], 8191);
    c.Tick();
    EXPECT_EQ(c.level[0], 127);
    int32_t prev = c.level[0];
    int ticks = 1;
    while (c.level[0] != 8191 && ticks < 10000) {
        c.Tick();
        ++ticks;
        const int32_t stepped = prev + ((8191 - prev) >> 6);
        ASSERT_EQ(c.level[0], 8191 - stepped <= 63 ? 8191 : stepped) << "tick " << ticks;
        prev = c.level[0];
    }
    EXPECT_EQ(c.level[0], 8191);
}

TEST(Chip, SilencingGlidesDownAndSnapsToZero) {
    Chip c;
    c.Write(0x90);
    for (int i = 0; i < 2000; ++i) c.Tick();
    c.Write(0x9F);
    EXPECT_EQ(c.reg[1], 15);
    EXPECT_EQ(c.volume[0], 0);
    c.Tick();
    EXPECT_EQ(c.level[0], 8191 + (-8191 >> 6));  // rounded toward minus infinity: -128
    int32_t prev = c.level[0];
    while (c.level[0] != 0) {
        c.Tick();
        const int32_t stepped = prev + ((-prev) >> 6);
        ASSERT_EQ(c.level[0], stepped <= 63 ? 0 : stepped);
        prev = c.level[0];
    }
    EXPECT_EQ(c.Tick(), 0);
}

TEST(Chip, AttenuationDataByteSetsVolumeAndRegister) {
    Chip c;
    write(c, {0xB0, 0x07});  // latch tone 1 attenuation 0, then data 7
    EXPECT_EQ(c.reg[3], 7);
    EXPECT_EQ(c.volume[1], sn76489::Volumes()[7]);
}

TEST(Chip, NoiseRateSetsPeriod) {
    struct Case {
        uint8_t control;
        int32_t period;
    };
    for (const Case& tc :
         {Case{0xE0, 32}, Case{0xE1, 64}, Case{0xE2, 128}, Case{0xE4, 32}, Case{0xE6, 128}}) {
        Chip c;
        c.Write(tc.control);
        EXPECT_EQ(c.period[3], tc.period) << int(tc.control);
    }
}

TEST(Chip, NoiseRateThreeFollowsToneTwo) {
    Chip c;
    write(c, {0xC5, 0x01});  // tone 2 period 0x15
    c.Write(0xE3);
    EXPECT_EQ(c.period[3], 2 * 0x15);
    write(c, {0xC8, 0x02});  // tone 2 period 0x28
    EXPECT_EQ(c.period[3], 2 * 0x28);
    write(c, {0xA1, 0x00});  // tone 1 does not matter
    EXPECT_EQ(c.period[3], 2 * 0x28);
    write(c, {0xC0, 0x00});  // 0 means 1024
    EXPECT_EQ(c.period[3], 2048);
    c.Write(0xE1);  // a fixed rate again: tone 2 no longer counts
    write(c, {0xC5, 0x01});
    EXPECT_EQ(c.period[3], 64);
}

TEST(Chip, NoiseControlDataByte) {
    Chip c;
    write(c, {0xE0, 0x06});
    EXPECT_EQ(c.reg[6], 6);
    EXPECT_EQ(c.period[3], 128);
}

TEST(Chip, EveryNoiseWriteRestartsTheShiftRegister) {
    Chip c;
    c.Write(0xE4);
    for (int i = 0; i < 1000; ++i) c.Tick();
    ASSERT_NE(c.rng, 0x10000u);
    c.Write(0xE4);
    EXPECT_EQ(c.rng, 0x10000u);
    EXPECT_EQ(c.output[3], 0);
}

// Shifts between outputs of 1, for the first few, with one shift per tick.
std::vector<int> noiseOnes(uint8_t control, int ones) {
    Chip c;
    c.Write(control);
    c.period[3] = 1;  // shift on every tick
    c.count[3] = 0;
    std::vector<int> at;
    for (int shift = 1; static_cast<int>(at.size()) < ones && shift < 200000; ++shift) {
        c.Tick();
        if (c.output[3]) at.push_back(shift);
    }
    return at;
}

TEST(Chip, PeriodicNoiseIsAFifteenStepRing) {
    EXPECT_EQ(noiseOnes(0xE0, 4), (std::vector<int>{16, 31, 46, 61}));
}

TEST(Chip, WhiteNoiseRepeatsAfter32767Shifts) {
    Chip c;
    c.Write(0xE4);
    c.period[3] = 1;
    c.count[3] = 0;
    // Bits 1-0 only trail the register, so compare bits 16-2.
    const uint32_t first = c.rng >> 2;
    int shifts = 0;
    do {
        c.Tick();
        ++shifts;
    } while ((c.rng >> 2) != first && shifts < 100000);
    EXPECT_EQ(shifts, 32767);
}

TEST(Chip, ResetNoiseShiftsEveryTick) {
    Chip c;
    c.Tick();
    EXPECT_EQ(c.rng, 0x8000u);
    c.Tick();
    EXPECT_EQ(c.rng, 0x4000u);
}

}  // namespace

namespace {

// Quiet promises that the next ticks repeat the present value; a run over
// them, which moves such stretches on in one step, must leave the chip
// exactly as that many ticks would.
TEST(Chip, RunningQuietTicksMatchesTicking) {
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
    };
    const std::vector<Case> cases{
        {"fresh chip: silent, noise shifting every tick", {}},
        {"one loud tone", {0x82, 0x03, 0x90}},
        {"loud tones and white noise", {0x82, 0x03, 0x90, 0xA7, 0x01, 0xB3, 0xC0, 0x10, 0xD8, 0xE4, 0xF2}},
        {"silent fast tone under a loud slow one", {0x81, 0x00, 0x9F, 0xAF, 0x3F, 0xB0}},
        {"periodic noise tied to tone 2", {0xC9, 0x00, 0xDF, 0xE3, 0xF0}},
        {"half loud", {0x85, 0x20, 0x97}},
        {"silent white noise under a loud tone", {0x82, 0x03, 0x90, 0xE4, 0xFF}},
        {"silent white noise tied to a slow tone", {0xC0, 0x30, 0xE7, 0xFF, 0xA9, 0x02, 0xB0}},
    };
    for (const auto& tc : cases) {
        SCOPED_TRACE(tc.name);
        Chip ticked;
        for (uint8_t b : tc.bytes) ticked.Write(b);
        int32_t value = 0;
        for (int i = 0; i < 3000; ++i) value = ticked.Tick();  // let the levels settle
        Chip skipped = ticked;
        std::vector<int32_t> got;
        int skips = 0;
        for (int round = 0; round < 200; ++round) {
            // All of the quiet stretch, or a part of it.
            const int quiet = std::min(ticked.Quiet(), 5000) / (1 + round % 3);
            for (int i = 0; i < quiet; ++i) ASSERT_EQ(ticked.Tick(), value) << "round " << round;
            got.assign(static_cast<size_t>(quiet), 0);
            skipped.Run(got);
            ASSERT_EQ(std::count(got.begin(), got.end(), value), quiet) << "round " << round;
            ASSERT_TRUE(skipped == ticked) << "round " << round;
            if (quiet > 0) ++skips;
            value = ticked.Tick();
            ASSERT_EQ(skipped.Tick(), value);
        }
        EXPECT_GT(skips, 0);
    }
}

// Run works a stretch at a time; its values and the chip it leaves must be
// those of ticking one by one, also with writes landing mid-glide and in
// runs of every length.
TEST(Chip, RunGivesWhatTickingGives) {
    const std::vector<std::vector<uint8_t>> writes{
        {},
        {0x82, 0x03, 0x90},
        {0x82, 0x03, 0x90, 0xA7, 0x01, 0xB3, 0xC0, 0x10, 0xD8, 0xE4, 0xF2},
        {0x81, 0x00, 0x9F, 0xAF, 0x3F, 0xB0},
        {0xC9, 0x00, 0xDF, 0xE3, 0xF0},
        {0x9F, 0xE4, 0xF5},
        {0x81, 0x00, 0x90, 0xA1, 0x00, 0xB4},  // tones that flip every tick
        {0xBF, 0x9F, 0xF0, 0x90},
    };
    // twice adds each tick's value into two entries of what is already there.
    Chip ticked, run, twice;
    std::vector<int32_t> got, added;
    int length = 0;
    for (int round = 0; round < 60; ++round) {
        for (uint8_t b : writes[static_cast<size_t>(round) % writes.size()]) {
            ticked.Write(b);
            run.Write(b);
            twice.Write(b);
        }
        for (int part = 0; part < 4; ++part) {
            length = (length * 7 + 13) % 700;  // 0 to 699, varied
            got.assign(static_cast<size_t>(length), 0);
            run.Run(got);
            added.resize(2 * static_cast<size_t>(length));
            for (size_t i = 0; i < added.size(); ++i) added[i] = static_cast<int32_t>(i * 37 % 101) - 50;
            const std::vector<int32_t> before = added;
            twice.RunAddingTwice(added);
            for (int i = 0; i < length; ++i) {
                const int32_t want = ticked.Tick();
                const auto at = static_cast<size_t>(i);
                ASSERT_EQ(got[at], want) << "round " << round << " tick " << i;
                ASSERT_EQ(added[2 * at] - before[2 * at], want) << "round " << round << " tick " << i;
                ASSERT_EQ(added[2 * at + 1] - before[2 * at + 1], want) << "round " << round << " tick " << i;
                if (i == length - 1) {
                    ASSERT_EQ(run.Value(), want) << "round " << round;
                }
            }
            ASSERT_TRUE(run == ticked) << "round " << round;
            ASSERT_TRUE(twice == ticked) << "round " << round;
        }
    }
}

// A silent chip's run moves its noise register on in one step.
TEST(Chip, RunningShiftsTheNoiseRegisterAsTicking) {
    // Any register value, also bits above the 17 that the chip itself never sets.
    for (uint32_t rng : {0x10000u, 0x1FFFFu, 0x0u, 0x0ABCDu, 0xFFFFFFFFu, 0x12345678u}) {
        // As reset (a shift every tick), then periodic and white at the fastest rate.
        for (int control : {-1, 0xE0, 0xE4}) {
            for (int ticks : {1, 7, 8, 9, 64, 100, 1000, 70000}) {
                Chip ticked;
                if (control >= 0) ticked.Write(static_cast<uint8_t>(control));
                ticked.rng = rng;
                Chip skipped = ticked;
                for (int i = 0; i < ticks; ++i) ticked.Tick();
                std::vector<int32_t> got(static_cast<size_t>(ticks));
                skipped.Run(got);
                ASSERT_TRUE(skipped == ticked)
                    << std::hex << rng << " " << int(control) << std::dec << " " << ticks;
            }
        }
    }
}

TEST(Chip, NothingIsQuietWhileALevelGlides) {
    Chip c;
    c.Write(0x90);
    EXPECT_EQ(c.Quiet(), 0);  // about to rise from 0
    c.Tick();
    EXPECT_EQ(c.Quiet(), 0);
    c.Write(0x9F);
    EXPECT_EQ(c.Quiet(), 0);  // about to fall
}

}  // namespace
