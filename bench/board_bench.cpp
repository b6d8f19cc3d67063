// One machine frame plus its sound drain, on a program that keeps the CPU,
// the RAM, the ports, both interrupts and both sound chips busy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <initializer_list>
#include <memory>

#include "assets/roms.h"
#include "board/board.h"

namespace {

struct writer {
    assets::ROMs& roms;
    uint16_t pc;
    writer& op(std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) roms.Main[pc++] = b;
        return *this;
    }
    writer& op16(std::initializer_list<uint8_t> opcode, uint16_t operand) {
        op(opcode);
        return op({static_cast<uint8_t>(operand >> 8), static_cast<uint8_t>(operand)});
    }
    writer& branch(uint8_t opcode, uint16_t target) {
        return op({opcode, static_cast<uint8_t>(target - (pc + 2))});
    }
    void vector(uint16_t at, uint16_t target) {
        roms.Main[at] = static_cast<uint8_t>(target >> 8);
        roms.Main[at + 1] = static_cast<uint8_t>(target);
    }
};

std::unique_ptr<assets::ROMs> busyProgram() {
    auto roms = std::make_unique<assets::ROMs>();
    writer w{*roms, 0x6000};
    w.vector(0xFFFE, 0x6000);
    w.op16({0x10, 0xCE}, 0x3400);             // LDS #$3400
    w.op({0x86, 0x02}).op16({0xB7}, 0x0000);  // NMIs on
    w.op({0x1C, 0xEF});                       // ANDCC: IRQs on
    const uint16_t outer = w.pc;
    w.op16({0x8E}, 0x2800);  // LDX #$2800
    const uint16_t inner = w.pc;
    w.op({0xA6, 0x84, 0x8B, 0x01, 0xA7, 0x80});   // LDA ,X  ADDA #1  STA ,X+
    w.op16({0xF6}, 0x0701).op16({0xF7}, 0x3C00);  // LDB $0701  STB $3C00
    w.op16({0xFC}, 0x3800).op16({0xFD}, 0x3802);  // LDD $3800  STD $3802
    w.op16({0x8C}, 0x2A00).branch(0x26, inner);   // CMPX #$2A00  BNE inner
    for (uint8_t v : {0x8A, 0x01, 0x90}) w.op({0x86, v}).op16({0xB7}, 0x0300);
    for (uint8_t v : {0xC3, 0x02, 0xD4, 0xE4, 0xF2}) w.op({0x86, v}).op16({0xB7}, 0x0400);
    w.op({0x3D});            // MUL
    w.op16({0x7E}, outer);   // JMP outer
    w.vector(0xFFFC, w.pc);  // NMI: count, return
    w.op16({0x7C}, 0x3000).op({0x3B});
    w.vector(0xFFF8, w.pc);  // IRQ: read a port, scroll
    w.op16({0xB6}, 0x0700).op16({0xB7}, 0x2000).op16({0x7C}, 0x3001).op({0x3B});
    return roms;
}

void BM_FramePlusDrain(benchmark::State& state) {
    const std::unique_ptr<assets::ROMs> roms = busyProgram();
    std::unique_ptr<board::Board> b = board::Board::New(*roms);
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
    const std::unique_ptr<assets::ROMs> roms = busyProgram();
    std::unique_ptr<board::Board> b = board::Board::New(*roms);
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
