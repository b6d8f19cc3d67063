// Random bytes as a program, with the interrupt lines toggled at random: the
// core must keep going, count every step, and never step outside 1 to 20
// cycles (CWAI's 20 is the longest unit of work).
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "m6809/cpu.h"

namespace m6809test {
namespace {

struct PlainBus final : m6809::Bus {
    std::array<uint8_t, 65536> mem{};
    uint8_t Read(uint16_t addr) override { return mem[addr]; }
    void Write(uint16_t addr, uint8_t v) override { mem[addr] = v; }
};

void RunRandom(uint32_t seed, bool hooks) {
    std::mt19937 rng(seed);
    PlainBus bus;
    for (uint8_t& b : bus.mem) b = static_cast<uint8_t>(rng());
    m6809::CPU cpu;
    cpu.Bus = &bus;
    int illegal = 0;
    if (hooks) {
        cpu.Illegal = [&](m6809::CPU&, uint16_t, uint8_t) { illegal++; };
        cpu.Decrypt = [](uint16_t addr, uint8_t b) { return static_cast<uint8_t>(b ^ addr); };
    }
    cpu.Reset();
    cpu.A = static_cast<uint8_t>(rng());
    cpu.X = static_cast<uint16_t>(rng());
    cpu.S = static_cast<uint16_t>(rng());

    uint64_t sum = 0;
    for (int i = 0; i < 200000; i++) {
        const uint32_t r = rng();
        if ((r & 0xFF) == 0) cpu.IRQ = !cpu.IRQ;
        if ((r & 0xFF00) == 0) cpu.FIRQ = !cpu.FIRQ;
        if ((r & 0xFF0000) == 0) cpu.SetNMI(!cpu.NMI);
        if ((r & 0x3FF000) == 0) cpu.Reset();
        const int n = i % 2 ? cpu.Step() : cpu.StepOn(bus);
        ASSERT_GE(n, 1) << "seed " << seed << " step " << i;
        ASSERT_LE(n, 20) << "seed " << seed << " step " << i;
        sum += static_cast<uint64_t>(n);
    }
    EXPECT_EQ(cpu.Cycles, sum) << "seed " << seed;
    if (hooks) {
        EXPECT_GT(illegal, 0);
    }
}

TEST(RandomProgram, AnyByteSequenceRuns) {
    for (uint32_t seed = 1; seed <= 8; seed++) RunRandom(seed, seed % 2 == 0);
}

}  // namespace
}  // namespace m6809test
