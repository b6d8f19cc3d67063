// The sound catch-up: chip ticks from CPU cycles, the two chip rates,
// averaging to the output rate, the DC-blocking filter and the gain.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <tuple>
#include <utility>
#include <vector>

#include "board/board.h"
#include "machine.h"

namespace {

using boardtest::Machine;
using boardtest::Program;

constexpr int64_t cyclesPerSecond = 1536000;

// A board whose program only branches to itself (3 cycles, a divisor of a frame).
Machine idle() {
    Program p;
    p.Vector(boardtest::resetVector, p.At(0x6000));
    p.Bra(0x6000);
    return Machine(std::move(p));
}

// Runs the chips for some CPU cycles without the CPU, and drains. The
// cycles go in through states, each holding at most a frame's worth.
std::vector<float> run(board::Board& b, int64_t cycles) {
    std::vector<float> out;
    do {
        const int64_t part = std::min(cycles, 25344 - b.State().snd.cyc);
        EXPECT_TRUE(boardtest::Change(b, [part](board::State& s) { s.snd.cyc += part; }));
        const std::vector<float> drained = boardtest::Drain(b);
        out.insert(out.end(), drained.begin(), drained.end());
        cycles -= part;
    } while (cycles > 0);
    return out;
}

TEST(Sound, SilenceIsZeroAndAFrameMakes792PairsAt48000) {
    Machine m = idle();
    for (int f = 0; f < 5; ++f) {
        m.board->RunFrame();
        const std::vector<float> s = boardtest::Drain(*m.board);
        ASSERT_EQ(s.size(), 2u * 792) << "frame " << f;
        for (float v : s) ASSERT_EQ(v, 0.0f);
    }
}

TEST(Sound, SixtyFramesAt48484MakeOneSecondOf48000) {
    Machine m = idle();
    ASSERT_TRUE(m.board->SetRate(48484));
    size_t pairs = 0;
    for (int f = 0; f < 60; ++f) {
        m.board->RunFrame();
        const size_t n = boardtest::Drain(*m.board).size();
        ASSERT_EQ(n % 2, 0u);
        EXPECT_GE(n / 2, 799u);
        EXPECT_LE(n / 2, 801u);
        pairs += n / 2;
    }
    EXPECT_EQ(pairs, 47999u);
}

TEST(Sound, FewerThanEightCyclesWait) {
    Machine m = idle();
    board::Board& b = *m.board;
    EXPECT_TRUE(run(b, 7).empty());
    EXPECT_EQ(b.State().snd.cyc, 7);
    EXPECT_EQ(b.State().snd.n, 0);
    EXPECT_TRUE(run(b, 1).empty());
    EXPECT_EQ(b.State().snd.cyc, 0);
    EXPECT_EQ(b.State().snd.n, 1);
}

TEST(Sound, At48000EveryFourthTickEmitsAPair) {
    Machine m = idle();
    board::Board& b = *m.board;
    std::vector<size_t> sizes;
    for (int tick = 1; tick <= 12; ++tick) sizes.push_back(run(b, 8).size());
    EXPECT_EQ(sizes, (std::vector<size_t>{0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 2}));
}

TEST(Sound, FirstChipTicksOnEveryOtherTickStartingWithTheFirst) {
    Machine m = idle();
    board::Board& b = *m.board;
    // A reset tone counter runs out on the first tick, then counts down from 1024.
    const std::vector<std::pair<int, int>> want{{1024, 1024}, {1024, 1023}, {1023, 1022}, {1023, 1021}};
    for (const auto& [sn0, sn1] : want) {
        run(b, 8);
        EXPECT_EQ(b.State().SN[0].count[0], sn0);
        EXPECT_EQ(b.State().SN[1].count[0], sn1);
    }
}

// Rising zero crossings in samples [from, from + length).
int risingCrossings(const std::vector<float>& stereo, size_t from, size_t length) {
    int n = 0;
    for (size_t i = from; i < from + length; ++i) {
        if (stereo[2 * i - 2] < 0 && stereo[2 * i] >= 0) ++n;
    }
    return n;
}

TEST(Sound, ToneFrequencyFollowsEachChipsTickRate) {
    struct Case {
        uint16_t port;
        uint8_t channel;
        int period;
        int hertz;  // ticks per second / (2 x period), the first chip at half the ticks
    };
    const std::vector<Case> cases{
        {0x0400, 0, 100, 960}, {0x0300, 0, 100, 480}, {0x0400, 1, 60, 1600},
        {0x0300, 2, 30, 1600}, {0x0300, 1, 300, 160},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "port 0x" << std::hex << c.port << std::dec << " tone "
                                        << int(c.channel) << " period " << c.period);
        Machine m = idle();
        board::Board& b = *m.board;
        const uint8_t reg = static_cast<uint8_t>(c.channel * 2);
        b.Bus().Write(c.port, static_cast<uint8_t>(0x80 | reg << 4 | (c.period & 0x0F)));
        b.Bus().Write(c.port, static_cast<uint8_t>(c.period >> 4));
        b.Bus().Write(c.port, static_cast<uint8_t>(0x80 | (reg + 1) << 4));  // loudest
        const std::vector<float> s = run(b, cyclesPerSecond);
        ASSERT_EQ(s.size(), 2u * 48000);
        for (size_t i = 0; i < s.size(); i += 2) ASSERT_EQ(s[i], s[i + 1]);
        // Skip the glide's first tenth of a second; count over 0.9 s.
        EXPECT_EQ(risingCrossings(s, 4800, 43200), c.hertz * 9 / 10);
    }
}

TEST(Sound, ConstantInputDecaysThroughTheDCFilter) {
    Machine m = idle();
    board::Board& b = *m.board;
    ASSERT_EQ(run(b, 32 * 10).size(), 20u);  // silence, ending on a sample boundary
    // Tone 0 of the second chip held high at full level, its counter far
    // from running out: a constant input.
    ASSERT_TRUE(boardtest::Change(b, [](board::State& s) {
        sn76489::Chip& chip = s.SN[1];
        chip.output[0] = 1;
        chip.count[0] = 2048;
        chip.volume[0] = chip.level[0] = 8191;
    }));
    const double d = 8191 / 65536.0;
    const std::vector<float> s = run(b, 32 * 200);
    ASSERT_EQ(s.size(), 400u);
    EXPECT_FLOAT_EQ(s[0], static_cast<float>(1.8 * d));
    double y = d;
    for (size_t i = 0; i < s.size(); i += 2) {
        ASSERT_FLOAT_EQ(s[i], static_cast<float>(1.8 * y)) << "sample " << i / 2;
        ASSERT_EQ(s[i + 1], s[i]);
        y *= 0.9986;
    }
    EXPECT_LT(s.back(), s.front() * 0.8f);
}

TEST(Sound, DrainHandsOverAndStartsAfresh) {
    Machine m = idle();
    board::Board& b = *m.board;
    b.Bus().Write(0x0400, 0x90);
    const std::vector<float> first = run(b, 32 * 5);
    EXPECT_EQ(first.size(), 10u);
    EXPECT_TRUE(boardtest::Drain(b).empty());
    const std::vector<float> second = run(b, 32 * 3);
    EXPECT_EQ(second.size(), 6u);
    EXPECT_EQ(first.size(), 10u);
}

TEST(Sound, SetRateAcceptsOnlyPositiveRates) {
    Machine m = idle();
    board::Board& b = *m.board;
    for (int bad : {0, -1, -48000}) {
        EXPECT_FALSE(b.SetRate(bad)) << bad;
        EXPECT_EQ(b.State().snd.rate, 48000);
        EXPECT_EQ(b.State().snd.step, 4.0);
    }
    EXPECT_TRUE(b.SetRate(48484));
    EXPECT_EQ(b.State().snd.rate, 48484);
    EXPECT_DOUBLE_EQ(b.State().snd.step, 192000.0 / 48484);
    EXPECT_TRUE(b.SetRate(1));
    EXPECT_TRUE(b.SetRate(1536001));
}

TEST(Sound, AtMostOneSamplePerTick) {
    // Above the tick rate every tick gives one pair: 192000 per machine second.
    for (int rate : {193939, 384000, 1536001, 2147483647}) {
        Machine m = idle();
        ASSERT_TRUE(m.board->SetRate(rate));
        EXPECT_EQ(run(*m.board, cyclesPerSecond).size() / 2, 192000u) << rate;
    }
    // A raised rate drains what acc holds one sample per tick: after 3 ticks at
    // 48000 (acc 3), at 96000 (step 2) the next two ticks give one pair each.
    Machine m = idle();
    board::Board& b = *m.board;
    EXPECT_TRUE(run(b, 3 * 8).empty());
    b.SetRate(96000);
    for (int tick = 0; tick < 2; ++tick) EXPECT_EQ(run(b, 8).size(), 2u) << tick;
}

}  // namespace

namespace {

// The catch-up done the plain way, one tick at a time, as an oracle for the
// board's own, which skips the ticks that change nothing.
struct plainMixer {
    sn76489::Chip sn0, sn1;
    int64_t cyc = 0;
    bool odd = false;
    int32_t s1 = 0;
    double acc = 0, step = 4, sum = 0, hp = 0, hpX = 0;
    int n = 0;
    std::vector<float> out;

    void Run(int64_t cycles) {
        for (cyc += cycles; cyc >= 8; cyc -= 8) {
            if (!odd) s1 = sn0.Tick();
            odd = !odd;
            const double x = (sn1.Tick() + s1) / 65536.0 + sum;
            sum = x;
            n++;
            acc += 1;
            if (acc < step) continue;
            acc -= step;
            const double avg = x / n;
            sum = 0;
            n = 0;
            const double y = avg - hpX + 0.9986 * hp;
            hpX = avg;
            hp = y;
            out.push_back(static_cast<float>(y * 1.8));
            out.push_back(static_cast<float>(y * 1.8));
        }
    }
};

TEST(Sound, MatchesTickingEveryTick) {
    // Bytes a game might send: tone periods, loud, soft and silent volumes, both noise kinds.
    const std::vector<uint8_t> bytes{0x80, 0x8F, 0x05, 0x3F, 0x90, 0x94, 0x9F, 0xA3, 0x01, 0xB0, 0xBF, 0xC7,
                                     0x12, 0xD2, 0xDF, 0xE0, 0xE3, 0xE4, 0xE7, 0xF0, 0xF5, 0xFF, 0x00, 0x20};
    // Common rates; steps just above 3 and 1, whose sums of 1 round at 4 and
    // 2; a sample every tick; none for many ticks; more than one per tick;
    // and the rate changed every round, which leaves the sample clock with
    // fractions finer than the new step's.
    const std::vector<std::vector<int>> rateLists{{48000}, {48484}, {44100}, {63999}, {191999},
                                                  {192000}, {7}, {250000}, {187000, 700, 48484, 5, 250000}};
    for (const std::vector<int>& rates : rateLists) {
        SCOPED_TRACE(testing::Message() << "rate " << rates[0] << " of " << rates.size());
        Machine m = idle();
        board::Board& b = *m.board;
        plainMixer want;
        uint32_t seed = 12345;
        auto next = [&seed](uint32_t below) {
            seed = seed * 1103515245u + 12345u;
            return (seed >> 8) % below;
        };
        std::vector<float> got;
        auto append = [&got](const std::vector<float>& v) { got.insert(got.end(), v.begin(), v.end()); };
        for (int round = 0; round < 40; ++round) {
            const int rate = rates[static_cast<size_t>(round) % rates.size()];
            ASSERT_TRUE(b.SetRate(rate));
            want.step = 192000.0 / rate;
            // A burst of writes at odd moments, each catching the chips up first.
            for (int w = 0; w < 12; ++w) {
                const int64_t cycles = next(5) == 0 ? next(20000) : next(300);
                const bool second = next(2) == 1;
                const uint8_t v = bytes[next(static_cast<uint32_t>(bytes.size()))];
                ASSERT_TRUE(boardtest::Change(b, [cycles](board::State& s) { s.snd.cyc += cycles; }));
                b.Bus().Write(second ? 0x0400 : 0x0300, v);
                want.Run(cycles);
                (second ? want.sn1 : want.sn0).Write(v);
            }
            // Then whole frames, caught up in the frame loop's small batches.
            for (int f = 0; f < 2; ++f) {
                b.RunFrame();
                want.Run(25344);
            }
            append(boardtest::Drain(b));
            // The sample clock too, to the last bit: it decides the next samples.
            ASSERT_EQ(b.State().snd.acc, want.acc) << "round " << round;
        }
        ASSERT_EQ(got.size(), want.out.size());
        for (size_t i = 0; i < got.size(); ++i) ASSERT_EQ(got[i], want.out[i]) << "sample " << i;
        EXPECT_TRUE(b.State().SN[0] == want.sn0);
        EXPECT_TRUE(b.State().SN[1] == want.sn1);
    }
}

}  // namespace

namespace {

// Everything a frame leaves behind that the next frames or a drain can see.
void expectSameBoard(const board::State& got, const board::State& want, int frame) {
    SCOPED_TRACE(testing::Message() << "frame " << frame);
    const m6809::CPU &c = got.CPU, &w = want.CPU;
    EXPECT_EQ(std::tie(c.A, c.B, c.DP, c.CC, c.X, c.Y, c.U, c.S, c.PC, c.Cycles),
              std::tie(w.A, w.B, w.DP, w.CC, w.X, w.Y, w.U, w.S, w.PC, w.Cycles));
    EXPECT_EQ(std::tie(c.IRQ, c.FIRQ, c.NMI, c.nmiPending, c.nmiArmed, c.Waiting, c.cwai),
              std::tie(w.IRQ, w.FIRQ, w.NMI, w.nmiPending, w.nmiArmed, w.Waiting, w.cwai));
    const board::sound &s = got.snd, &t = want.snd;
    EXPECT_EQ(std::tie(s.cyc, s.odd, s.acc, s.sum, s.n, s.s1, s.hp, s.hpX, s.quiet, s.v1, s.owed, s.out),
              std::tie(t.cyc, t.odd, t.acc, t.sum, t.n, t.s1, t.hp, t.hpX, t.quiet, t.v1, t.owed, t.out));
    EXPECT_TRUE(got.SN == want.SN);
    EXPECT_EQ(
        std::tie(got.SpriteRAM, got.ColorRAM, got.VideoRAM, got.Scroll, got.irq, got.line, got.frame),
        std::tie(want.SpriteRAM, want.ColorRAM, want.VideoRAM, want.Scroll, want.irq, want.line, want.frame));
}

TEST(Sound, FramesWithoutCallbacksEndAsFramesWithThem) {
    // Without callbacks nothing can look at the chips mid-frame, so the frame
    // runs the owed ticks later; at its end everything must be as when the
    // catch-up runs every 64 cycles, as it does with a callback installed.
    for (int rate : {48484, 44100}) {
        SCOPED_TRACE(testing::Message() << "rate " << rate);
        Machine plain = boardtest::Busy(), watched = boardtest::Busy();
        int hooked = 0;
        watched.board->SetHook([&hooked](uint16_t) { ++hooked; });
        for (Machine* m : {&plain, &watched}) ASSERT_TRUE(m->board->SetRate(rate));
        for (int f = 0; f < 12; ++f) {
            plain.board->RunFrame();
            watched.board->RunFrame();
            expectSameBoard(plain.board->State(), watched.board->State(), f);
            if (f % 3 == 2) {
                EXPECT_EQ(boardtest::Drain(*plain.board), boardtest::Drain(*watched.board));
            }
        }
        EXPECT_GT(hooked, 12 * 1000);
    }
}

}  // namespace
