// Frame timing and interrupts, shown by small machine programs that run on
// the real CPU and leave their findings in RAM.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <ostream>
#include <utility>
#include <vector>

#include "board/board.h"
#include "machine.h"

namespace {

using boardtest::Machine;
using boardtest::Program;
namespace op = boardtest::op;

constexpr uint8_t nmiMark = 'N';
constexpr uint8_t irqMark = 'I';
constexpr uint16_t logCount = 0x2800;  // events logged so far
constexpr uint16_t logStart = 0x2810;  // (line, mark) pairs

// An interrupt handler that appends (line read at 0x0200, mark) to the log.
uint16_t logHandler(Program& p, uint16_t at, uint8_t mark) {
    p.At(at);
    p.Op16({op::LDBext}, logCount)
        .Op16({op::LDXimm}, logStart)
        .Op16({op::LDAext}, 0x0200)
        .Op({op::STAidx, op::postBX, op::INCB, op::LDAimm, mark, op::STAidx, op::postBX, op::INCB})
        .Op16({op::STBext}, logCount)
        .Op({op::RTI});
    return at;
}

// Both vectors point at logging handlers; the stack sits at the top of bank 1.
Program withHandlers() {
    Program p;
    p.Vector(boardtest::nmiVector, logHandler(p, 0x7000, nmiMark));
    p.Vector(boardtest::irqVector, logHandler(p, 0x7100, irqMark));
    p.Vector(boardtest::resetVector, p.At(0x6000));
    p.Op16({op::page2, op::LDSimm}, 0x3400);
    return p;
}

struct event {
    int line;
    char mark;
    bool operator==(const event&) const = default;
};

std::ostream& operator<<(std::ostream& os, const event& e) { return os << e.mark << '@' << e.line; }

// The log since the last call, which it empties.
std::vector<event> takeLog(board::Board& b) {
    std::vector<event> out;
    const int bytes = b.State().SpriteRAM[0][logCount & 0x3FF];
    for (int i = 0; i + 1 < bytes; i += 2) {
        const int at = (logStart & 0x3FF) + i;
        out.push_back({b.State().SpriteRAM[0][at], static_cast<char>(b.State().SpriteRAM[0][at + 1])});
    }
    b.Bus().Write(0x2800 + (logCount & 0x3FF), 0);
    return out;
}

TEST(BoardFrame, InterruptsPerFrame) {
    struct Case {
        uint8_t enable;
        bool nmis;
    };
    for (const Case c : {Case{0x00, false}, Case{0x01, false}, Case{0x02, true}, Case{0x03, true},
                         Case{0xFD, false}, Case{0xFF, true}}) {
        SCOPED_TRACE(testing::Message() << "nmiEnable 0x" << std::hex << int(c.enable));
        Program p = withHandlers();
        p.Op({op::LDAimm, c.enable}).Op16({op::STAext}, 0x0000).Op({op::ANDCC, 0xEF});
        p.Bra(p.Here());
        Machine m(std::move(p));
        board::Board& b = *m.board;
        for (int f = 0; f < 3; ++f) {
            b.RunFrame();
            std::vector<event> log = takeLog(b);
            ASSERT_FALSE(log.empty());
            // The IRQ comes after the NMI of line 240, so it may spill into line 241.
            EXPECT_EQ(log.back().mark, irqMark);
            EXPECT_GE(log.back().line, 240);
            EXPECT_LE(log.back().line, c.nmis ? 241 : 240);
            log.pop_back();
            std::vector<event> want;
            if (c.nmis) {
                for (int line = 16; line < 264; line += 32) want.push_back({line, nmiMark});
            }
            EXPECT_EQ(log, want) << "frame " << f;
            EXPECT_FALSE(b.State().irq);
        }
        EXPECT_EQ(b.State().Frames, 3u);
        EXPECT_EQ(b.State().Flip, (c.enable & 1) != 0);
    }
}

TEST(BoardFrame, MaskedIRQWaitsAcrossFramesUntilUnmasked) {
    Program p = withHandlers();
    // About 1.3 frames of delay with interrupts masked, as reset leaves them.
    p.Op16({op::LDXimm}, 4200);
    const uint16_t delay = p.Here();
    p.Op({op::LEAX, op::postXMinus1}).Branch(op::BNE, delay);
    p.Op16({op::LDAext}, 0x0200).Op16({op::STAext}, 0x3000).Op({op::ANDCC, 0xEF});
    p.Bra(p.Here());
    Machine m(std::move(p));
    board::Board& b = *m.board;

    b.RunFrame();
    EXPECT_TRUE(takeLog(b).empty());
    EXPECT_TRUE(b.State().irq);
    EXPECT_TRUE(b.State().CPU.IRQ);

    b.RunFrame();
    const int unmasked = b.State().SpriteRAM[1][0];
    ASSERT_GT(unmasked, 0);
    ASSERT_LT(unmasked, 239);
    const std::vector<event> log = takeLog(b);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[0].mark, irqMark);
    EXPECT_GE(log[0].line, unmasked);
    EXPECT_LE(log[0].line, unmasked + 1);
    EXPECT_EQ(log[1], (event{240, irqMark}));
    EXPECT_FALSE(b.State().irq);
}

TEST(BoardFrame, LineCounterFollowsTheCycleCount) {
    Program p;
    p.Vector(boardtest::resetVector, p.At(0x6000));
    p.Op16({op::LDXimm}, 0x3800);  // 3 cycles, then 18 per read
    const uint16_t loop = p.Here();
    p.Op16({op::LDAext}, 0x0200).Op({op::STAidx, op::postXInc}).Op16({op::CMPXimm}, 0x4000);
    p.Branch(op::BNE, loop);
    p.Bra(p.Here());
    Machine m(std::move(p));
    board::Board& b = *m.board;
    b.RunFrame();
    // Read k starts at cycle 3 + 18k; 18 does not divide 96, so reads
    // straddle line ends and each line's end must still count from the start.
    int checked = 0;
    for (int k = 0; 3 + 18 * k < 25344; ++k) {
        const uint8_t got = k < 1024 ? b.State().ColorRAM[k] : b.State().VideoRAM[k - 1024];
        ASSERT_EQ(got, ((3 + 18 * k) / 96) & 0xFF) << "read " << k;
        ++checked;
    }
    EXPECT_EQ(checked, 1408);
}

TEST(BoardFrame, OverrunCarriesAcrossLinesAndFrames) {
    Program p;
    p.Vector(boardtest::resetVector, p.At(0x6000));
    // 7 + 3 cycles a turn: neither a line nor a frame is a whole number of turns.
    const uint16_t loop = p.Here();
    p.Op16({op::INCext}, 0x2800).Bra(loop);
    Machine m(std::move(p));
    board::Board& b = *m.board;
    long steps = 0, misplaced = 0;
    b.SetHook([&](uint16_t pc) {
        ++steps;
        const uint64_t into = b.State().CPU.Cycles - b.State().frame;
        if (pc != loop && pc != loop + 3) ++misplaced;
        if (static_cast<uint64_t>(b.State().line) != into / 96) ++misplaced;
    });
    int overruns = 0;
    for (int f = 1; f <= 7; ++f) {
        b.RunFrame();
        EXPECT_EQ(b.State().frame, 25344u * f);
        const uint64_t over = b.State().CPU.Cycles - b.State().frame;
        EXPECT_LT(over, 7u);
        if (over > 0) ++overruns;
    }
    EXPECT_EQ(misplaced, 0);
    EXPECT_GT(overruns, 0);
    // Instructions start at cycles 10j and 10j + 7 below 7 x 25344: no more, no fewer.
    EXPECT_EQ(steps, 2 * 17741);
}

TEST(BoardFrame, ProgramReadsPortsAndWritesLatchesAndSound) {
    Program p;
    p.Vector(boardtest::resetVector, p.At(0x6000));
    const uint16_t ports[] = {0x0700, 0x0701, 0x0702, 0x0703, 0x0500, 0x0600, 0x0200};
    for (int i = 0; i < 7; ++i) p.Op16({op::LDAext}, ports[i]).Op16({op::STAext}, 0x3000 + i);
    auto store = [&p](uint16_t addr, uint8_t v) { p.Op({op::LDAimm, v}).Op16({op::STAext}, addr); };
    for (uint8_t v : {0x8A, 0x00, 0x90}) store(0x0300, v);  // tone 0 of SN[0]: period 10, loud
    for (uint8_t v : {0xC5, 0x01, 0xD0}) store(0x0400, v);  // tone 2 of SN[1]: period 0x15, loud
    store(0x1800, 0x0D);
    store(0x2000, 0x66);
    store(0x0000, 0x01);
    p.Bra(p.Here());
    Machine m(std::move(p));
    board::Board& b = *m.board;
    b.SetSystem(0xFE);
    b.SetP1(0xFD);
    b.SetP2(0xFB);
    b.SetDSW1(0x12);
    b.SetDSW2(0x34);
    b.SetDSW3(0x56);
    b.RunFrame();
    EXPECT_EQ(std::vector<uint8_t>(b.State().SpriteRAM[1].begin(), b.State().SpriteRAM[1].begin() + 7),
              (std::vector<uint8_t>{0xFE, 0xFD, 0xFB, 0x12, 0x34, 0x56, 0x00}));
    EXPECT_EQ(b.State().SN[0].period[0], 10);
    EXPECT_EQ(b.State().SN[0].volume[0], 8191);
    EXPECT_EQ(b.State().SN[1].period[2], 0x15);
    EXPECT_EQ(b.State().SN[1].volume[2], 8191);
    EXPECT_EQ(b.State().PalBank, 5);
    EXPECT_EQ(b.State().Scroll, 0x66);
    EXPECT_TRUE(b.State().Flip);
    const std::vector<float> samples = boardtest::Drain(b);
    ASSERT_EQ(samples.size(), 2u * 792);
    float loudest = 0;
    for (float s : samples) loudest = std::max(loudest, std::abs(s));
    EXPECT_GT(loudest, 0.1f);
}

TEST(BoardFrame, ChipWriteLandsAfterTheTicksDueBeforeIt) {
    Program p;
    p.Vector(boardtest::resetVector, p.At(0x6000));
    for (int i = 0; i < 22; ++i) p.Op({op::NOP});
    p.Op({op::LDAimm, 0x90});      // 46 cycles so far: 5 ticks due, 6 cycles over
    p.Op16({op::STAext}, 0x0400);  // its own 5 cycles would make a sixth tick
    const uint16_t after = p.Here();
    p.Bra(after);
    Machine m(std::move(p));
    board::Board& b = *m.board;
    bool seen = false;
    b.SetHook([&](uint16_t pc) {
        if (pc != after || seen) return;
        seen = true;
        // A reset tone counter runs out on the first tick, then counts down from 1024.
        EXPECT_EQ(b.State().SN[1].count[0], 1020);
        EXPECT_EQ(b.State().SN[0].count[0], 1022);  // ticked on ticks 1, 3 and 5
        EXPECT_EQ(b.State().SN[1].volume[0], 8191);
        EXPECT_EQ(b.State().SN[1].level[0], 0);  // not yet ticked since the write
    });
    b.RunFrame();
    EXPECT_TRUE(seen);
}

}  // namespace
