// Emulated MC6809 cycles per second: a mixed instruction workload over a
// plain 64 KiB memory bus, through the devirtualized StepOn and through the
// virtual Bus; the same workload on the board's own bus, code in its ROM and
// data in its RAM; and the never-idle benchmark program on the board's bus.
// The CPU here is the benchmark's own, not the board's, so that no frame
// loop, interrupt or sound catch-up runs beside it.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <optional>
#include <string>

#include "board/board.h"
#include "board/machine.h"
#include "files/read.h"
#include "m6809/cpu.h"

namespace {

constexpr double kMachineHz = 1'536'000;
constexpr uint64_t kFrameCycles = 25'344;

struct PlainBus final : m6809::Bus {
    std::array<uint8_t, 65536> mem{};
    uint8_t Read(uint16_t addr) override { return mem[addr]; }
    void Write(uint16_t addr, uint8_t v) override { mem[addr] = v; }
};

// Where the workload keeps its data: a 64-byte table it walks with X, one
// byte it reads by extended address, and a direct page for the rest.
struct Layout {
    uint16_t table, ext;
    uint8_t dp;
};
constexpr Layout kPlainLayout{0x2000, 0x3000, 0x00};
// All in the board's RAM: the first sprite bank, colour RAM and the second
// sprite bank, with the stack below 0x3400 as the machine's programs keep it.
constexpr Layout kBoardLayout{0x2800, 0x3800, 0x30};
constexpr uint16_t kBoardStack = 0x3400;

// An endless loop of loads, stores, arithmetic, read-modify-write, indexed
// modes, branches, a subroutine and stack traffic, stored from origin on.
// It starts with DP = layout.dp; the offsets below are from 0x0100.
template <class Store>
void StoreWorkload(const Layout& layout, uint16_t origin, Store store) {
    const auto hi = [](uint16_t v) { return static_cast<uint8_t>(v >> 8); };
    const auto lo = [](uint16_t v) { return static_cast<uint8_t>(v); };
    const std::initializer_list<uint8_t> program = {
        0x8E, hi(layout.table), lo(layout.table),  // 0100 start: LDX #table
        0x86, 0x40,                                // 0103 LDA #64
        0x97, 0x46,                                // 0105 STA <$46
        0xA6, 0x80,                                // 0107 loop: LDA ,X+
        0x8B, 0x03,                                // 0109 ADDA #3
        0x97, 0x40,                                // 010B STA <$40
        0x98, 0x41,                                // 010D EORA <$41
        0xA7, 0x1F,                                // 010F STA -1,X
        0xEC, 0x84,                                // 0111 LDD ,X
        0xC3, 0x01, 0x01,                          // 0113 ADDD #$0101
        0xDD, 0x42,                                // 0116 STD <$42
        0x8D, 0x08,                                // 0118 BSR sub
        0x0A, 0x46,                                // 011A DEC <$46
        0x26, 0xE9,                                // 011C BNE loop
        0x31, 0x21,                                // 011E LEAY 1,Y
        0x20, 0xDE,                                // 0120 BRA start
        0x34, 0x06,                                // 0122 sub: PSHS A,B
        0xB6, hi(layout.ext), lo(layout.ext),      // 0124 LDA ext
        0x0C, 0x44,                                // 0127 INC <$44
        0x48,                                      // 0129 ASLA
        0x06, 0x45,                                // 012A ROR <$45
        0x35, 0x86,                                // 012C PULS A,B,PC
    };
    uint16_t addr = origin;
    for (uint8_t b : program) store(addr++, b);
    store(0xFFFE, hi(origin));
    store(0xFFFF, lo(origin));
}

void Report(benchmark::State& state, uint64_t cycles) {
    const auto n = static_cast<double>(cycles);
    state.counters["cycles/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(n / kMachineHz, benchmark::Counter::kIsRate);
}

// One machine frame of cycles per iteration, as the board runs them; step
// is either the devirtualized StepOn or Step through the virtual Bus.
template <class StepFn>
void RunFrames(benchmark::State& state, m6809::CPU& cpu, StepFn step) {
    const uint64_t start = cpu.Cycles;
    for (auto _ : state) {
        const uint64_t end = cpu.Cycles + kFrameCycles;
        while (cpu.Cycles < end) step();
    }
    Report(state, cpu.Cycles - start);
}

void RunPlain(benchmark::State& state, bool virtualBus) {
    PlainBus bus;
    StoreWorkload(kPlainLayout, 0x0100, [&](uint16_t addr, uint8_t v) { bus.mem[addr] = v; });
    m6809::CPU cpu;
    cpu.Bus = &bus;
    cpu.Reset();
    cpu.S = 0x8000;
    if (virtualBus) {
        RunFrames(state, cpu, [&] { return cpu.Step(); });
    } else {
        RunFrames(state, cpu, [&] { return cpu.StepOn(bus); });
    }
    benchmark::DoNotOptimize(bus.mem.data());
}

void BM_StepOnFinalBus(benchmark::State& state) { RunPlain(state, false); }
BENCHMARK(BM_StepOnFinalBus);

void BM_StepVirtualBus(benchmark::State& state) { RunPlain(state, true); }
BENCHMARK(BM_StepVirtualBus);

// A CPU of the benchmark's own on a board's bus, reset into its program.
void RunOnBoard(benchmark::State& state, boardtest::Program program, uint16_t stack, uint8_t dp,
                bool virtualBus) {
    boardtest::Machine m(std::move(program));
    board::bus& bus = m.board->Bus();
    m6809::CPU cpu;
    cpu.Bus = &bus;
    cpu.Reset();
    cpu.S = stack;
    cpu.DP = dp;
    if (virtualBus) {
        RunFrames(state, cpu, [&] { return cpu.Step(); });
    } else {
        RunFrames(state, cpu, [&] { return cpu.StepOn(bus); });
    }
}

void BM_StepOnBoardBus(benchmark::State& state) {
    boardtest::Program p;
    assets::ROMs& roms = p.ROMs();
    StoreWorkload(kBoardLayout, 0x6100, [&](uint16_t addr, uint8_t v) { roms.Main[addr] = v; });
    RunOnBoard(state, std::move(p), kBoardStack, kBoardLayout.dp, false);
}
BENCHMARK(BM_StepOnBoardBus);

// The never-idle program sets its own stack and direct page. Its image is
// made at build time; a build without it skips these cases.
void RunNeverIdle(benchmark::State& state, bool virtualBus) {
    boardtest::Program p;
    assets::ROMs& roms = p.ROMs();
    const std::optional<std::string> image = files::ReadFile(TORVIK_TEST_PROGRAMS "/neveridle.bin");
    if (!image || image->size() != roms.Main.size() - 0x6000) {
        state.SkipWithError("no never-idle program image in " TORVIK_TEST_PROGRAMS);
        return;
    }
    std::memcpy(roms.Main.data() + 0x6000, image->data(), image->size());
    RunOnBoard(state, std::move(p), 0, 0, virtualBus);
}

void BM_StepOnBoardBus_NeverIdle(benchmark::State& state) { RunNeverIdle(state, false); }
BENCHMARK(BM_StepOnBoardBus_NeverIdle);

void BM_StepVirtualBus_NeverIdle(benchmark::State& state) { RunNeverIdle(state, true); }
BENCHMARK(BM_StepVirtualBus_NeverIdle);

}  // namespace
