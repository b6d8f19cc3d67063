// Emulated MC6809 cycles per second on a mixed instruction workload over a
// plain 64 KiB memory bus, through the devirtualized StepOn and through the
// virtual Bus.
#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <initializer_list>

#include "m6809/cpu.h"

namespace {

constexpr double kMachineHz = 1'536'000;
constexpr uint64_t kFrameCycles = 25'344;

struct PlainBus final : m6809::Bus {
    std::array<uint8_t, 65536> mem{};
    uint8_t Read(uint16_t addr) override { return mem[addr]; }
    void Write(uint16_t addr, uint8_t v) override { mem[addr] = v; }
};

// An endless loop of loads, stores, arithmetic, read-modify-write, indexed
// modes, branches, a subroutine and stack traffic.
void LoadWorkload(PlainBus& bus) {
    const std::initializer_list<uint8_t> program = {
        0x8E, 0x20, 0x00,  // 0100 start: LDX #$2000
        0x86, 0x40,        // 0103 LDA #64
        0x97, 0x46,        // 0105 STA $46
        0xA6, 0x80,        // 0107 loop: LDA ,X+
        0x8B, 0x03,        // 0109 ADDA #3
        0x97, 0x40,        // 010B STA $40
        0x98, 0x41,        // 010D EORA $41
        0xA7, 0x1F,        // 010F STA -1,X
        0xEC, 0x84,        // 0111 LDD ,X
        0xC3, 0x01, 0x01,  // 0113 ADDD #$0101
        0xDD, 0x42,        // 0116 STD $42
        0x8D, 0x08,        // 0118 BSR sub
        0x0A, 0x46,        // 011A DEC $46
        0x26, 0xE9,        // 011C BNE loop
        0x31, 0x21,        // 011E LEAY 1,Y
        0x20, 0xDE,        // 0120 BRA start
        0x34, 0x06,        // 0122 sub: PSHS A,B
        0xB6, 0x30, 0x00,  // 0124 LDA $3000
        0x0C, 0x44,        // 0127 INC $44
        0x48,              // 0129 ASLA
        0x06, 0x45,        // 012A ROR $45
        0x35, 0x86,        // 012C PULS A,B,PC
    };
    uint16_t addr = 0x0100;
    for (uint8_t b : program) bus.mem[addr++] = b;
    bus.mem[0xFFFE] = 0x01;
    bus.mem[0xFFFF] = 0x00;
}

void Report(benchmark::State& state, uint64_t cycles) {
    const auto n = static_cast<double>(cycles);
    state.counters["cycles/s"] = benchmark::Counter(n, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(n / kMachineHz, benchmark::Counter::kIsRate);
}

// One machine frame of cycles per iteration, as the board runs them; step
// is either the devirtualized StepOn or Step through the virtual Bus.
template <class StepFn>
void RunFrames(benchmark::State& state, StepFn step) {
    PlainBus bus;
    LoadWorkload(bus);
    m6809::CPU cpu;
    cpu.Bus = &bus;
    cpu.Reset();
    cpu.S = 0x8000;
    for (auto _ : state) {
        const uint64_t end = cpu.Cycles + kFrameCycles;
        while (cpu.Cycles < end) step(cpu, bus);
    }
    benchmark::DoNotOptimize(bus.mem.data());
    Report(state, cpu.Cycles);
}

void BM_StepOnFinalBus(benchmark::State& state) {
    RunFrames(state, [](m6809::CPU& cpu, PlainBus& bus) { return cpu.StepOn(bus); });
}
BENCHMARK(BM_StepOnFinalBus);

void BM_StepVirtualBus(benchmark::State& state) {
    RunFrames(state, [](m6809::CPU& cpu, PlainBus&) { return cpu.Step(); });
}
BENCHMARK(BM_StepVirtualBus);

}  // namespace
