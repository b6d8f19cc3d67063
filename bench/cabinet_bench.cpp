// One whole update and draw of the cabinet on the in-memory platform: the
// controls, a machine frame of a busy program, its sound into the ring, the
// picture composed, uploaded and placed. Reported as updates per second and
// as a multiple of the 60 the run loop needs.
#include <benchmark/benchmark.h>

#include "cabinet/cabinet.h"
#include "cabinet/machines.h"
#include "platform/headless/window.h"

namespace {

void run(benchmark::State& state, bool classic) {
    platform::headless::Window win;
    win.SetSize(1152, 648);
    auto made = cabinet::Cabinet::NewWithROMs(win, cabtest::BusyROMs(), classic, false);
    if (!made) {
        state.SkipWithError(made.error().c_str());
        return;
    }
    cabinet::Cabinet& cab = **made;
    win.Hold(platform::Key::ArrowLeft);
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

void BM_UpdateDrawLandscape(benchmark::State& state) { run(state, false); }
BENCHMARK(BM_UpdateDrawLandscape);

void BM_UpdateDrawClassic(benchmark::State& state) { run(state, true); }
BENCHMARK(BM_UpdateDrawClassic);

}  // namespace
