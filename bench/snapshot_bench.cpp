// Snapshots against the update they must not slow down: taking a board's
// state (what the rewind keeps every update), a whole snapshot with its
// checksum, restoring either, and the rewind ring's push and pop. One update
// of the busy machine is measured alongside for comparison.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "board/board_state.h"
#include "snapshot/busy.h"
#include "snapshot/fingerprint.h"
#include "snapshot/format.h"
#include "snapshot/rewind.h"

namespace {

using snapshottest::Busy;

// A busy machine some frames in, drained, as between two updates.
Busy warm() {
    Busy busy;
    snapshottest::play(busy.b, *busy.gfx, 30);
    return busy;
}

// The yardstick for the rest: each pass runs one frame and drains it at once, so every iteration
// pays for its own frame's sound.
void BM_Update(benchmark::State& state) {
    Busy busy = warm();
    std::vector<float> out;
    for (auto _ : state) {
        busy.b.RunFrame();
        busy.b.DrainSamples(out);
        benchmark::DoNotOptimize(out.data());
    }
}
BENCHMARK(BM_Update);

// The machine stands still while it is timed, so each iteration saves the same state and the
// figure holds no emulation.
void BM_SaveState(benchmark::State& state) {
    Busy busy = warm();
    std::vector<uint8_t> out;
    // Reserved before the loop to keep allocation out of the timing; clear() below empties the
    // vector but keeps its capacity, so later iterations reuse the same storage.
    out.reserve(8192);
    for (auto _ : state) {
        out.clear();
        state::Writer w(out);
        board::SaveState(busy.b, w);
        benchmark::DoNotOptimize(out.data());
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_SaveState);

// The bytes come from this same board, and no frame runs between loads, so each load puts back the
// state the board already holds.
void BM_LoadState(benchmark::State& state) {
    Busy busy = warm();
    const std::vector<uint8_t> bytes = snapshottest::stateOf(busy.b);
    for (auto _ : state) {
        const bool ok = board::LoadState(busy.b, bytes);
        benchmark::DoNotOptimize(ok);
    }
}
BENCHMARK(BM_LoadState);

void BM_EncodeSnapshot(benchmark::State& state) {
    Busy busy = warm();
    // Worked out once before the loop, so the cost of hashing the ROMs stays out of the encoding
    // figure; BM_Fingerprint times it alone.
    const uint64_t fp = snapshot::Fingerprint(busy.m.program.ROMs());
    std::vector<uint8_t> out;
    out.reserve(8192);
    for (auto _ : state) {
        const auto made = snapshot::Encode(busy.b, fp, {}, out);
        benchmark::DoNotOptimize(made);
    }
    state.counters["bytes"] = static_cast<double>(out.size());
}
BENCHMARK(BM_EncodeSnapshot);

void BM_LoadSnapshot(benchmark::State& state) {
    Busy busy = warm();
    // One fingerprint serves both the encoding and the load, so the snapshot is offered back to
    // the ROM set it was made for.
    const uint64_t fp = snapshot::Fingerprint(busy.m.program.ROMs());
    std::vector<uint8_t> file;
    (void)snapshot::Encode(busy.b, fp, {}, file);
    for (auto _ : state) {
        const auto loaded = snapshot::Load(busy.b, file, fp);
        benchmark::DoNotOptimize(loaded);
    }
}
BENCHMARK(BM_LoadSnapshot);

void BM_RewindPush(benchmark::State& state) {
    Busy busy = warm();
    snapshot::Rewind rewind;
    // Filled to capacity before timing, so that the loop measures pushes into a full ring, not the
    // cheaper start. No frame runs between pushes, so all entries hold the same state, unlike
    // BM_UpdateRewindPush in the cabinet's benchmark.
    for (size_t i = 0; i < rewind.Capacity(); ++i) rewind.Push(busy.b);
    for (auto _ : state) rewind.Push(busy.b);
    state.counters["ten_seconds_bytes"] = static_cast<double>(rewind.Bytes());
}
BENCHMARK(BM_RewindPush);

void BM_RewindPushPop(benchmark::State& state) {
    Busy busy = warm();
    snapshot::Rewind rewind;
    for (size_t i = 0; i < rewind.Capacity(); ++i) rewind.Push(busy.b);
    // Each pop is paired with a push, since pops alone would empty the ring after Capacity()
    // iterations. The time reported covers both.
    for (auto _ : state) {
        rewind.Push(busy.b);
        benchmark::DoNotOptimize(rewind.Pop(busy.b));
    }
}
BENCHMARK(BM_RewindPushPop);

void BM_Fingerprint(benchmark::State& state) {
    Busy busy = warm();
    for (auto _ : state) benchmark::DoNotOptimize(snapshot::Fingerprint(busy.m.program.ROMs()));
}
BENCHMARK(BM_Fingerprint);

}  // namespace
