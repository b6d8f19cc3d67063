// One machine frame plus its sound drain, on the board tests' busy program,
// which keeps the CPU, the RAM, the ports, both interrupts and both sound
// chips busy.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "board/board.h"
#include "board/gfx.h"
#include "board/machine.h"
#include "video/landscape.h"

namespace {

void BM_FramePlusDrain(benchmark::State& state) {
    boardtest::Machine m = boardtest::Busy();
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

// What an update with a landscape draw asks of the board: the frame, its
// drain and the landscape picture, over graphics decoded from random chips.
void BM_FramePlusDrainPlusLandscape(benchmark::State& state) {
    boardtest::Machine m = boardtest::Busy();
    assets::ROMs& roms = m.program.ROMs();
    std::mt19937 rng(1);
    for (auto& v : roms.Tiles) v = uint8_t(rng());
    for (auto& v : roms.Sprites) v = uint8_t(rng());
    for (auto& v : roms.PROM) v = uint8_t(rng());
    const auto gfx = board::NewGfx(roms.Tiles, roms.Sprites, roms.PROM);
    canvas::Canvas land(384, 216);
    board::Board* b = m.board.get();
    b->SetRate(48484);
    for (auto _ : state) {
        b->RunFrame();
        const std::vector<float> out = b->DrainSamples();
        benchmark::DoNotOptimize(out.data());
        video::DrawLandscape(*b, *gfx, land);
        benchmark::DoNotOptimize(land.Pix.data());
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_FramePlusDrainPlusLandscape);

}  // namespace

namespace {
// The sound share alone: one frame's cycles turned into samples in one go,
// as a frame without callbacks does between its chip writes (with the
// drained buffer's allocation and release).
void BM_SoundOnly(benchmark::State& state) {
    boardtest::Machine m = boardtest::Busy();
    board::Board* b = m.board.get();
    b->SetRate(48484);
    for (uint8_t v : {0x8A, 0x01, 0x90}) b->Bus().Write(0x0300, v);
    for (uint8_t v : {0xC3, 0x02, 0xD4, 0xE4, 0xF2}) b->Bus().Write(0x0400, v);
    for (auto _ : state) {
        // A frame's cycles owed to the chips, put in by loading a state,
        // which is not timed.
        state.PauseTiming();
        if (!boardtest::Change(*b, [](board::State& s) { s.snd.cyc += 25344; }))
            state.SkipWithError("refused");
        state.ResumeTiming();
        const std::vector<float> out = b->DrainSamples();
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(state.iterations() / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoundOnly);
}  // namespace
