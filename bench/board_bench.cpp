// One machine frame plus its sound drain, on the board tests' busy program,
// which keeps the CPU, the RAM, the ports, both interrupts and both sound
// chips busy, and on the never-idle program, which also never waits for the
// interrupt.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <random>

#include "board/board.h"
#include "board/gfx.h"
#include "board/machine.h"
#include "board/tilelayer.h"
#include "programs.h"
#include "video/landscape.h"

namespace {

boardtest::Machine machine(bool neverIdle) {
    return boardtest::Machine(neverIdle ? benchprograms::NeverIdle() : boardtest::BusyProgram());
}

// A byte of the work RAM at 0x2800-0x2BFF.
uint8_t ram(const board::Board& b, uint16_t addr) { return b.State().SpriteRAM[0][addr - 0x2800]; }

// Whether the never-idle program is as busy as it claims: its main loop
// passes every frame (never waiting) and its score moves within a second.
void checkNeverIdle(benchmark::State& state, board::Board& b) {
    const auto passes = [&b] {
        return ram(b, benchprograms::neverIdlePasses) << 8 | ram(b, benchprograms::neverIdlePasses + 1);
    };
    const auto score = [&b] {
        return ram(b, benchprograms::neverIdleScore) << 16 | ram(b, benchprograms::neverIdleScore + 1) << 8 |
               ram(b, benchprograms::neverIdleScore + 2);
    };
    for (int f = 0; f < 5; ++f) b.RunFrame();  // past the start-up
    const int firstScore = score();
    int total = 0;
    for (int f = 0; f < 60; ++f) {
        const int before = passes();
        b.RunFrame();
        const int passed = (passes() - before) & 0xFFFF;
        if (passed == 0) state.SkipWithError("a frame without a main loop pass");
        total += passed;
    }
    if (score() == firstScore) state.SkipWithError("the score stood still for a second");
    static_cast<void>(boardtest::Drain(b));
    state.counters["passes_per_frame"] = total / 60.0;
}

void BM_FramePlusDrain(benchmark::State& state, bool neverIdle) {
    boardtest::Machine m = machine(neverIdle);
    board::Board* b = m.board.get();
    b->SetRate(48484);
    if (neverIdle) checkNeverIdle(state, *b);
    size_t samples = 0;
    std::vector<float> out;
    for (auto _ : state) {
        b->RunFrame();
        b->DrainSamples(out);
        samples += out.size();
        benchmark::DoNotOptimize(out.data());
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["fps"] = benchmark::Counter(frames, benchmark::Counter::kIsRate);
    state.counters["x_realtime"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
    state.counters["pairs_per_frame"] = static_cast<double>(samples) / 2 / frames;
}
BENCHMARK_CAPTURE(BM_FramePlusDrain, busy, false);
BENCHMARK_CAPTURE(BM_FramePlusDrain, neveridle, true);

// What an update with a landscape draw asks of the board: the frame, its
// drain and the landscape picture, over graphics decoded from random chips
// (the busy program) or the cartridge's (the never-idle one).
void BM_FramePlusDrainPlusLandscape(benchmark::State& state, bool neverIdle) {
    boardtest::Machine m = machine(neverIdle);
    assets::ROMs& roms = m.program.ROMs();
    if (!neverIdle) {
        std::mt19937 rng(1);
        for (auto& v : roms.Tiles) v = uint8_t(rng());
        for (auto& v : roms.Sprites) v = uint8_t(rng());
        for (auto& v : roms.PROM) v = uint8_t(rng());
    }
    const auto gfx = board::NewGfx(roms.Tiles, roms.Sprites, roms.PROM);
    canvas::Canvas land(384, 216);
    board::TileLayer layer;  // kept between draws, as the cabinet keeps it
    board::Board* b = m.board.get();
    b->SetRate(48484);
    std::vector<float> out;
    for (auto _ : state) {
        b->RunFrame();
        b->DrainSamples(out);
        benchmark::DoNotOptimize(out.data());
        video::DrawLandscape(*b, *gfx, land, layer);
        benchmark::DoNotOptimize(land.Pix.data());
        benchmark::ClobberMemory();
    }
    const double frames = static_cast<double>(state.iterations());
    state.counters["x_realtime"] = benchmark::Counter(frames / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK_CAPTURE(BM_FramePlusDrainPlusLandscape, busy, false);
BENCHMARK_CAPTURE(BM_FramePlusDrainPlusLandscape, neveridle, true);

}  // namespace

namespace {
// The sound share alone: one frame's cycles turned into samples in one go,
// as a frame without callbacks does between its chip writes.
void BM_SoundOnly(benchmark::State& state) {
    boardtest::Machine m = boardtest::Busy();
    board::Board* b = m.board.get();
    b->SetRate(48484);
    for (uint8_t v : {0x8A, 0x01, 0x90}) b->Bus().Write(0x0300, v);
    for (uint8_t v : {0xC3, 0x02, 0xD4, 0xE4, 0xF2}) b->Bus().Write(0x0400, v);
    std::vector<float> out;
    for (auto _ : state) {
        // A frame's cycles owed to the chips, put in by loading a state,
        // which is not timed.
        state.PauseTiming();
        if (!boardtest::Change(*b, [](board::State& s) { s.snd.cyc += 25344; }))
            state.SkipWithError("refused");
        state.ResumeTiming();
        b->DrainSamples(out);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["x_realtime"] = benchmark::Counter(state.iterations() / 60.0, benchmark::Counter::kIsRate);
}
BENCHMARK(BM_SoundOnly);
}  // namespace
