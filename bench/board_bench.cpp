// One machine frame plus its sound drain, on a program that keeps the CPU,
// the RAM, the ports, both interrupts and both sound chips busy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>

#include "board/board.h"
#include "board/machine.h"

namespace {

// The busy program, as a machine whose ROM image lives as long as it does.
boardtest::Machine busyMachine() {
    boardtest::Program w;
    w.Vector(boardtest::resetVector, w.Here());
    w.Op16({0x10, 0xCE}, 0x3400);             // LDS #$3400
    w.Op({0x86, 0x02}).Op16({0xB7}, 0x0000);  // NMIs on
    w.Op({0x1C, 0xEF});                       // ANDCC: IRQs on
    const uint16_t outer = w.Here();
    w.Op16({0x8E}, 0x2800);  // LDX #$2800
    const uint16_t inner = w.Here();
    w.Op({0xA6, 0x84, 0x8B, 0x01, 0xA7, 0x80});   // LDA ,X  ADDA #1  STA ,X+
    w.Op16({0xF6}, 0x0701).Op16({0xF7}, 0x3C00);  // LDB $0701  STB $3C00
    w.Op16({0xFC}, 0x3800).Op16({0xFD}, 0x3802);  // LDD $3800  STD $3802
    w.Op16({0x8C}, 0x2A00).Branch(0x26, inner);   // CMPX #$2A00  BNE inner
    for (uint8_t v : {0x8A, 0x01, 0x90}) w.Op({0x86, v}).Op16({0xB7}, 0x0300);
    for (uint8_t v : {0xC3, 0x02, 0xD4, 0xE4, 0xF2}) w.Op({0x86, v}).Op16({0xB7}, 0x0400);
    w.Op({0x3D});                              // MUL
    w.Op16({0x7E}, outer);                     // JMP outer
    w.Vector(boardtest::nmiVector, w.Here());  // NMI: count, return
    w.Op16({0x7C}, 0x3000).Op({0x3B});
    w.Vector(boardtest::irqVector, w.Here());  // IRQ: read a port, scroll
    w.Op16({0xB6}, 0x0700).Op16({0xB7}, 0x2000).Op16({0x7C}, 0x3001).Op({0x3B});
    return boardtest::Machine(std::move(w));
}

void BM_FramePlusDrain(benchmark::State& state) {
    boardtest::Machine m = busyMachine();
    board::Board* b = m.board.get();
    b->SetRate(48484);
    size_t samples = 0;
    for (auto _ : state) {
        b->RunFrame();
        const std::vector<float> out = b->DrainSamples();
        samples += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
    state.counters["pairs_per_frame"] = static_cast<double>(samples) / 2 / frames;
}
BENCHMARK(BM_FramePlusDrain);

}  // namespace

namespace {
// The sound share alone: one frame's cycles turned into samples in one go
// (the frame loop does it in batches of 64 cycles or more).
void BM_SoundOnly(benchmark::State& state) {
    boardtest::Machine m = busyMachine();
    board::Board* b = m.board.get();
    b->SetRate(48484);
    for (uint8_t v : {0x8A, 0x01, 0x90}) b->busAdapter.Write(0x0300, v);
    for (uint8_t v : {0xC3, 0x02, 0xD4, 0xE4, 0xF2}) b->busAdapter.Write(0x0400, v);
    for (auto _ : state) {
        b->snd.cyc += 25344;
        const std::vector<float> out = b->DrainSamples();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(state.iterations() / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoundOnly);
}  // namespace
