// The board's state as bytes: every field that is state comes back into
// another board over the same ROM set, which keeps its own wiring; states the
// board could never be in are refused with the board untouched.
#include "board/board_state.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <utility>
#include <vector>

#include "m6809/cpu_state.h"
#include "machine.h"

namespace {

using boardtest::Machine;
using boardtest::Program;

std::vector<uint8_t> save(const board::State& b) {
    std::vector<uint8_t> out;
    state::Writer w(out);
    board::SaveState(b, w);
    return out;
}

std::vector<uint8_t> saveCPU(const m6809::CPU& c) {
    std::vector<uint8_t> out;
    state::Writer w(out);
    m6809::SaveState(c, w);
    return out;
}

Machine idle() {
    Program p;
    p.Vector(boardtest::resetVector, p.At(0x6000));
    p.Bra(0x6000);
    return Machine(std::move(p));
}

// A chip playing one settled tone, so that it keeps quiet for a while.
sn76489::Chip toneChip(uint8_t periodLow, uint8_t periodHigh) {
    sn76489::Chip c;
    for (uint8_t b : {uint8_t(0x80 | periodLow), periodHigh, uint8_t(0x90)}) c.Write(b);
    for (int i = 0; i < 400; ++i) c.Tick();
    return c;
}

// Every state field of b away from its value after New, no two alike where
// that can be, and the whole still a state the board can be in.
void setEveryField(board::State& b) {
    m6809::CPU& c = b.CPU;
    c.A = 0x12;
    c.B = 0x34;
    c.DP = 0x56;
    c.CC = 0x78;
    c.X = 0x9ABC;
    c.Y = 0xDEF1;
    c.U = 0x1357;
    c.S = 0x2468;
    c.PC = 0x6ACE;
    c.Cycles = 5'000'077;
    c.IRQ = c.NMI = c.nmiArmed = c.Waiting = true;
    b.SN[0] = toneChip(0x8, 0x3E);
    b.SN[1] = toneChip(0x3, 0x21);
    for (int i = 0; i < 1024; ++i) {
        b.SpriteRAM[0][i] = uint8_t(i * 3 + 1);
        b.SpriteRAM[1][i] = uint8_t(i * 5 + 2);
        b.ColorRAM[i] = uint8_t(i * 7 + 3);
        b.VideoRAM[i] = uint8_t(i * 11 + 4);
    }
    b.System = 0x11;
    b.P1 = 0x22;
    b.P2 = 0x33;
    b.DSW1 = 0x44;
    b.DSW2 = 0x55;
    b.DSW3 = 0x66;
    b.nmiEnable = 0x03;
    b.irq = true;
    b.PalBank = 5;
    b.Scroll = 0x77;
    b.Flip = true;
    b.line = 200;
    b.snd.rate = 48484;
    b.snd.step = 192000.0 / 48484;
    b.snd.cyc = 37;
    b.snd.odd = true;
    b.snd.acc = 2.5;
    b.snd.sum = 0.25;
    b.snd.n = 3;
    b.snd.s1 = -1234;
    b.snd.hp = 0.125;
    b.snd.hpX = -0.5;
    b.snd.out = {0.5f, 0.5f, -0.25f, -0.25f};
    b.snd.quiet = {5, 7};
    b.snd.v1 = 2345;
    b.Frames = 12345;
    b.frame = 5'000'000;
    b.irqVec = 0x7ABC;
}

TEST(BoardState, EveryFieldComesBackAndTheWiringStays) {
    Machine to = idle();
    board::Board& target = *to.board;
    board::State a = target.State();
    setEveryField(a);
    ASSERT_GE(a.SN[0].Quiet(), a.snd.quiet[0]);
    ASSERT_GE(a.SN[1].Quiet(), a.snd.quiet[1]);
    int hooks = 0;
    target.SetHook([&hooks](uint16_t) { ++hooks; });
    target.SetOnWrite([&hooks](uint16_t, uint8_t) { ++hooks; });

    ASSERT_TRUE(board::LoadState(target, save(a)));
    const board::State& b = target.State();

    EXPECT_EQ(saveCPU(b.CPU), saveCPU(a.CPU));  // the CPU's own test covers its list
    EXPECT_EQ(b.SN, a.SN);
    EXPECT_EQ(b.SpriteRAM, a.SpriteRAM);
    EXPECT_EQ(b.ColorRAM, a.ColorRAM);
    EXPECT_EQ(b.VideoRAM, a.VideoRAM);
    EXPECT_EQ(b.System, 0x11);
    EXPECT_EQ(b.P1, 0x22);
    EXPECT_EQ(b.P2, 0x33);
    EXPECT_EQ(b.DSW1, 0x44);
    EXPECT_EQ(b.DSW2, 0x55);
    EXPECT_EQ(b.DSW3, 0x66);
    EXPECT_EQ(b.nmiEnable, 0x03);
    EXPECT_TRUE(b.irq);
    EXPECT_EQ(b.PalBank, 5);
    EXPECT_EQ(b.Scroll, 0x77);
    EXPECT_TRUE(b.Flip);
    EXPECT_EQ(b.line, 200);
    EXPECT_EQ(b.snd.rate, 48484);
    EXPECT_EQ(b.snd.step, a.snd.step);
    EXPECT_EQ(b.snd.cyc, 37);
    EXPECT_TRUE(b.snd.odd);
    EXPECT_EQ(b.snd.acc, 2.5);
    EXPECT_EQ(b.snd.sum, 0.25);
    EXPECT_EQ(b.snd.n, 3);
    EXPECT_EQ(b.snd.s1, -1234);
    EXPECT_EQ(b.snd.hp, 0.125);
    EXPECT_EQ(b.snd.hpX, -0.5);
    EXPECT_EQ(b.snd.out, a.snd.out);
    EXPECT_EQ(b.snd.quiet, a.snd.quiet);
    EXPECT_EQ(b.snd.v1, 2345);
    EXPECT_EQ(b.Frames, 12345u);
    EXPECT_EQ(b.frame, 5'000'000u);
    EXPECT_EQ(b.irqVec, 0x7ABC);

    // The loaded board is still wired to itself: its bus, its ROM set and its watchers.
    EXPECT_EQ(b.CPU.Bus, &target.Bus());
    to.program.ROMs().Main[0x5000] = 0xA5;
    EXPECT_EQ(target.Bus().Read(0x5000), 0xA5);
    target.Bus().Write(0x2800, 1);
    EXPECT_EQ(hooks, 1) << "OnWrite";
    target.RunFrame();
    EXPECT_GT(hooks, 1) << "Hook";
}

TEST(BoardState, StatesTheBoardCannotBeInAreRefusedAndChangeNothing) {
    constexpr double nan = std::numeric_limits<double>::quiet_NaN();
    struct Case {
        std::string name;
        std::function<void(board::State&)> spoil;
    };
    const Case cases[] = {
        // A frame start ahead of the CPU would make the next frame run for ages.
        {"frame start past the CPU's cycles", [](board::State& b) { b.frame = b.CPU.Cycles + 1; }},
        {"CPU a whole frame past the frame start", [](board::State& b) { b.CPU.Cycles = b.frame + 25344; }},
        {"line 264", [](board::State& b) { b.line = 264; }},
        {"line -1", [](board::State& b) { b.line = -1; }},
        {"rate 0", [](board::State& b) { b.snd.rate = 0; }},
        {"step NaN", [](board::State& b) { b.snd.step = nan; }},
        {"step 0", [](board::State& b) { b.snd.step = 0; }},
        {"negative pending cycles", [](board::State& b) { b.snd.cyc = -8; }},
        {"a billion pending cycles", [](board::State& b) { b.snd.cyc = 1'000'000'000; }},
        {"acc NaN", [](board::State& b) { b.snd.acc = nan; }},
        {"negative acc", [](board::State& b) { b.snd.acc = -1; }},
        {"negative tick count", [](board::State& b) { b.snd.n = -1; }},
        {"tick count near overflow", [](board::State& b) { b.snd.n = 0x7FFFFFF0; }},
        {"sum beyond its ticks", [](board::State& b) { b.snd.sum = 3.5; }},
        {"filter output infinite",
         [](board::State& b) { b.snd.hp = std::numeric_limits<double>::infinity(); }},
        {"filter input NaN", [](board::State& b) { b.snd.hpX = nan; }},
        {"tick value beyond four loud channels", [](board::State& b) { b.snd.v1 = 40000; }},
        // A negative skip would never end; a long one would skip audible ticks.
        {"negative quiet run", [](board::State& b) { b.snd.quiet[1] = -1; }},
        {"quiet run past the chip's", [](board::State& b) { b.snd.quiet[0] = b.SN[0].Quiet() + 1; }},
        {"a NaN sample", [](board::State& b) { b.snd.out[2] = std::nanf(""); }},
        {"a chip register picked past 7", [](board::State& b) { b.SN[1].last = 9; }},
    };
    Machine to = idle();
    board::Board& target = *to.board;
    target.RunFrame();
    const std::vector<uint8_t> before = save(target.State());
    for (const Case& k : cases) {
        board::State from = target.State();
        setEveryField(from);
        k.spoil(from);
        const std::vector<uint8_t> bytes = save(from);
        EXPECT_FALSE(board::CheckState(bytes)) << k.name;
        EXPECT_FALSE(board::LoadState(target, bytes)) << k.name;
        ASSERT_EQ(save(target.State()), before) << k.name;
    }
}

TEST(BoardState, OnlyExactlyOneStateIsTaken) {
    Machine to = idle();
    board::State from = to.board->State();
    setEveryField(from);
    const std::vector<uint8_t> good = save(from);
    ASSERT_TRUE(board::CheckState(good));
    const std::vector<uint8_t> before = save(to.board->State());

    std::vector<uint8_t> longer = good;
    longer.push_back(0);
    const std::vector<uint8_t> shorter(good.begin(), good.end() - 1);
    // A flag byte of 2, at Flip's place: the one byte that changes when Flip
    // alone does.
    std::vector<uint8_t> badFlag = good;
    from.Flip = false;
    const std::vector<uint8_t> noFlip = save(from);
    size_t flipAt = 0;
    while (flipAt < good.size() && good[flipAt] == noFlip[flipAt]) ++flipAt;
    ASSERT_LT(flipAt, good.size());
    badFlag[flipAt] = 2;

    for (const std::vector<uint8_t>* bytes : {&std::as_const(longer), &shorter, &std::as_const(badFlag)}) {
        EXPECT_FALSE(board::LoadState(*to.board, *bytes));
        EXPECT_EQ(save(to.board->State()), before);
    }
    EXPECT_FALSE(board::LoadState(*to.board, {}));
}

}  // namespace
