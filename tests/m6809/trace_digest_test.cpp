// Long runs of random bytes as programs, with the interrupt inputs toggled at
// random, folded into one digest of every bus access and of the registers
// after every step. A digest pins the core's whole behaviour at once (bus
// order, cycles, flags, interrupts, illegal opcodes), so a change to how the
// core is built inside that alters any of it shows here.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <random>

#include "m6809/cpu.h"

namespace m6809test {
namespace {

struct HashingBus final : m6809::Bus {
    std::array<uint8_t, 65536> mem{};
    uint64_t hash = 0xcbf29ce484222325ULL;

    void Mix(uint64_t v) {
        for (int i = 0; i < 8; ++i) {
            hash ^= (v >> (8 * i)) & 0xFF;
            hash *= 0x100000001b3ULL;
        }
    }
    uint8_t Read(uint16_t addr) override {
        Mix(uint64_t{addr} << 8 | mem[addr]);
        return mem[addr];
    }
    void Write(uint16_t addr, uint8_t v) override {
        Mix(1ULL << 24 | uint64_t{addr} << 8 | v);
        mem[addr] = v;
    }
};

struct trace {
    uint32_t seed;
    bool hooks;       // Illegal and Decrypt installed
    bool virtualBus;  // Step through the Bus interface rather than StepOn
    uint64_t want;
    int steps = 100000;
};

// The registers and the step's cycles after a step; cycles is what Cycles
// holds once the step is counted.
void MixStep(HashingBus& bus, const m6809::CPU& cpu, int n, uint64_t cycles) {
    bus.Mix(uint64_t{cpu.A} | uint64_t{cpu.B} << 8 | uint64_t{cpu.DP} << 16 | uint64_t{cpu.CC} << 24 |
            uint64_t(n) << 32 | uint64_t{cpu.Waiting} << 40 | uint64_t{cpu.cwai} << 41 |
            uint64_t{cpu.nmiPending} << 42);
    bus.Mix(uint64_t{cpu.X} | uint64_t{cpu.Y} << 16 | uint64_t{cpu.U} << 32 | uint64_t{cpu.S} << 48);
    bus.Mix(uint64_t{cpu.PC} | cycles << 16);
}

// quiet: step with StepQuietOn whenever no interrupt is asserted or latched,
// as the board does.
uint64_t Digest(const trace& run, bool quiet = false) {
    std::mt19937 rng(run.seed);
    HashingBus bus;
    for (uint8_t& b : bus.mem) b = static_cast<uint8_t>(rng());
    m6809::CPU cpu;
    cpu.Bus = &bus;
    if (run.hooks) {
        cpu.Illegal = [&bus](m6809::CPU& c, uint16_t addr, uint8_t op) {
            bus.Mix(uint64_t{0xEE} << 40 | uint64_t{addr} << 8 | op | uint64_t{c.CC} << 32);
        };
        cpu.Decrypt = [](uint16_t addr, uint8_t b) { return static_cast<uint8_t>(b ^ (addr >> 3)); };
    }
    cpu.Reset();
    for (int i = 0; i < run.steps; i++) {
        const uint32_t r = rng();
        if ((r & 0xFF) == 0) cpu.IRQ = !cpu.IRQ;
        if ((r & 0xFF00) == 0) cpu.FIRQ = !cpu.FIRQ;
        if ((r & 0xFF0000) == 0) cpu.SetNMI(!cpu.NMI);
        if ((r & 0x3FF000) == 0) cpu.Reset();
        const bool asserted = cpu.IRQ || cpu.FIRQ || cpu.nmiPending;
        const int n = run.virtualBus       ? cpu.Step()
                      : quiet && !asserted ? cpu.StepQuietOn(bus)
                                           : cpu.StepOn(bus);
        MixStep(bus, cpu, n, cpu.Cycles);
    }
    return bus.hash;
}

TEST(TraceDigest, RandomProgramsRunAsRecorded) {
    const trace runs[] = {
        {1, false, false, 0x8d843bba9f265d95ULL},
        {2, true, false, 0xb36cab32b022d009ULL},
        {3, false, true, 0x64305a26b286ff86ULL},
        {4, true, true, 0x90a0a16b793ae9a2ULL},
    };
    for (const trace& run : runs) {
        const uint64_t got = Digest(run);
        EXPECT_EQ(got, run.want) << "seed " << run.seed << ": 0x" << std::hex << got;
    }
}

// Millions of steps more, recorded before the core was last rebuilt for
// speed: rare paths (NMI during CWAI, SYNC ended by a masked line, illegal
// opcodes behind a prefix) come round often enough here to be pinned.
TEST(TraceDigest, LongRandomProgramsRunAsRecorded) {
    const trace runs[] = {
        {5, false, false, 0xdc5d5bf1db840977ULL, 1'500'000},
        {6, true, false, 0xf3c8408701ca67afULL, 1'500'000},
        {7, false, true, 0x7aa96d4885fa1e64ULL, 1'500'000},
        {8, true, true, 0xc0e184395b13e5f1ULL, 1'500'000},
    };
    for (const trace& run : runs) {
        const uint64_t got = Digest(run);
        EXPECT_EQ(got, run.want) << "seed " << run.seed << ": 0x" << std::hex << got;
    }
}

// The quiet step, taken whenever nothing is asserted, runs exactly as
// StepOn: the digests recorded for StepOn come out again.
TEST(TraceDigest, QuietStepsRunAsStepOn) {
    const trace runs[] = {
        {1, false, false, 0x8d843bba9f265d95ULL},
        {2, true, false, 0xb36cab32b022d009ULL},
        {5, false, false, 0xdc5d5bf1db840977ULL, 1'500'000},
    };
    for (const trace& run : runs) {
        const uint64_t got = Digest(run, true);
        EXPECT_EQ(got, run.want) << "seed " << run.seed << ": 0x" << std::hex << got;
    }
}

// Random programs with nothing asserted, run to cycle budgets of random
// length (resetting now and then, as SYNC and CWAI wait for good): by
// RunQuietOn, or by StepQuietOn until each budget is reached.
uint64_t QuietDigest(uint32_t seed, bool hooks, bool byRuns) {
    std::mt19937 rng(seed);
    HashingBus bus;
    for (uint8_t& b : bus.mem) b = static_cast<uint8_t>(rng());
    m6809::CPU cpu;
    cpu.Bus = &bus;
    if (hooks) cpu.Decrypt = [](uint16_t addr, uint8_t b) { return static_cast<uint8_t>(b ^ (addr >> 3)); };
    cpu.Reset();
    for (int run = 0; run < 20000; run++) {
        const uint32_t r = rng();
        if ((r & 0x3F) == 0) cpu.Reset();
        const uint64_t end = cpu.Cycles + 1 + (r >> 8) % 100;
        if (byRuns) {
            uint64_t cycles = cpu.Cycles;
            cpu.RunQuietOn(bus, end, [&](int n, uint64_t now) {
                cycles += static_cast<uint64_t>(n);
                MixStep(bus, cpu, n, now);
            });
            EXPECT_EQ(cpu.Cycles, cycles);
        } else {
            while (cpu.Cycles < end) {
                const int n = cpu.StepQuietOn(bus);
                MixStep(bus, cpu, n, cpu.Cycles);
            }
        }
    }
    return bus.hash;
}

// A run to a cycle budget is exactly its steps, with and without a
// Decrypt hook, budgets ending mid-instruction included.
TEST(TraceDigest, QuietRunsRunAsQuietSteps) {
    for (const bool hooks : {false, true}) {
        EXPECT_EQ(QuietDigest(9, hooks, true), QuietDigest(9, hooks, false)) << "hooks " << hooks;
    }
}

}  // namespace
}  // namespace m6809test
