// One whole update and draw of the cabinet on the in-memory platform: the
// controls, the rewind state kept, a machine frame of a busy program, its
// sound into the ring, the picture composed, uploaded and placed; on the
// busy program and on the never-idle one. Reported as updates per second
// and as a multiple of the 60 the run loop needs.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <vector>

#include "cabinet/cabinet.h"
#include "cabinet/machines.h"
#include "platform/headless/window.h"
#include "programs.h"
#include "snapshot/rewind.h"

namespace {

// The cabinets read and write the configuration folder; the benchmark gives
// them an empty one of their own, so the user's settings neither change a
// figure nor get written.
struct privateConfig {
    privateConfig() {
        char dir[] = "/tmp/torvik-bench-XXXXXX";
        if (mkdtemp(dir) != nullptr) setenv("XDG_CONFIG_HOME", dir, 1);
    }
};
const privateConfig config;

// A cabinet over either program with ArrowLeft held, or null after
// telling the benchmark why not.
std::unique_ptr<cabinet::Cabinet> heldCabinet(benchmark::State& state, platform::headless::Window& win,
                                              bool classic, bool neverIdle) {
    auto made = cabinet::Cabinet::NewWithROMs(win, benchprograms::ROMs(neverIdle),
                                              cabinet::SessionFor({.Classic = classic}));
    if (!made) {
        state.SkipWithError(made.error().c_str());
        return nullptr;
    }
    win.Hold(platform::Key::ArrowLeft);
    return std::move(*made);
}

// Updates, drawn (on a window of 1152 x 648) or not.
void run(benchmark::State& state, bool drawing, bool classic, bool neverIdle) {
    platform::headless::Window win;
    win.SetSize(1152, 648);
    win.SetDrawing(drawing);
    auto made = heldCabinet(state, win, classic, neverIdle);
    if (!made) return;
    cabinet::Cabinet& cab = *made;
    for (auto _ : state) {
        if (!win.Step(cab).IsOk()) {
            state.SkipWithError("the run ended");
            return;
        }
    }
    const double updates = static_cast<double>(state.iterations());
    state.counters["updates_per_s"] = benchmark::Counter(updates, benchmark::Counter::kIsRate);
    state.counters["x_60"] = benchmark::Counter(updates / 60.0, benchmark::Counter::kIsRate);
}

void BM_UpdateDrawLandscape(benchmark::State& state, bool neverIdle) { run(state, true, false, neverIdle); }
BENCHMARK_CAPTURE(BM_UpdateDrawLandscape, busy, false);
BENCHMARK_CAPTURE(BM_UpdateDrawLandscape, neveridle, true);

void BM_UpdateDrawClassic(benchmark::State& state, bool neverIdle) { run(state, true, true, neverIdle); }
BENCHMARK_CAPTURE(BM_UpdateDrawClassic, busy, false);
BENCHMARK_CAPTURE(BM_UpdateDrawClassic, neveridle, true);

// One update without its draw, which keeps the rewind state before its
// machine frame; and that keeping alone (the board's state and the controls
// into the ring of ten seconds): the share of an update a snapshot costs.
void BM_Update(benchmark::State& state, bool neverIdle) { run(state, false, false, neverIdle); }
BENCHMARK_CAPTURE(BM_Update, busy, false);
BENCHMARK_CAPTURE(BM_Update, neveridle, true);

void BM_UpdateRewindPush(benchmark::State& state) {
    // The cabinet's machine with the controls' bytes beside it, as an update keeps them.
    cabinet::Machine m;
    if (!m.Open(cabtest::BusyROMs(), cabinet::soundRate(cabinet::outputRate))) {
        state.SkipWithError("the machine refused the rate");
        return;
    }
    std::vector<uint8_t> between;
    cabinet::saveControls(cabinet::controls{}, between);
    // A full ring of a running machine, as after ten seconds of play.
    snapshot::Rewind rewind;
    for (size_t i = 0; i < rewind.Capacity(); ++i) {
        m.SetInput({.System = 0xFF, .Player = 0xFE});  // ArrowLeft held
        static_cast<void>(m.RunFrame());
        rewind.Push(m.Board(), between);
    }
    for (auto _ : state) rewind.Push(m.Board(), between);
    state.counters["ten_seconds_bytes"] = static_cast<double>(rewind.Bytes());
}
BENCHMARK(BM_UpdateRewindPush);

}  // namespace
