// The libretro core beside the cabinet it runs: retro_run (input read, an
// update and a draw, the picture converted and handed over, the sound handed
// over) against the cabinet's own update and draw with its sound taken from
// the ring, both over the busy program with left held; and a save state
// written and read back, which run-ahead does every frame.
#include <benchmark/benchmark.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "cabinet/cabinet.h"
#include "cabinet/machines.h"
#include "libretro/abi.h"
#include "platform/headless/window.h"
#include "support/zipfixture.h"

extern "C" {
void retro_set_environment(lr::EnvironmentFn);
void retro_set_video_refresh(lr::VideoRefreshFn);
void retro_set_audio_sample_batch(lr::AudioSampleBatchFn);
void retro_set_input_poll(lr::InputPollFn);
void retro_set_input_state(lr::InputStateFn);
void retro_init();
void retro_deinit();
bool retro_load_game(const lr::GameInfo*);
void retro_unload_game();
void retro_run();
size_t retro_serialize_size();
bool retro_serialize(void*, size_t);
bool retro_unserialize(const void*, size_t);
}

namespace {

// A scratch folder for the configuration and the ROM set, so nothing of the
// user's is read or written.
struct scratch {
    std::filesystem::path dir;
    std::string zip;
    scratch() {
        char name[] = "/tmp/torvik-bench-XXXXXX";
        if (mkdtemp(name) == nullptr) return;
        dir = name;
        setenv("XDG_CONFIG_HOME", name, 1);
        zip = (dir / "busy.zip").string();
        testsupport::WriteZip(zip, cabtest::ChipImages(*cabtest::BusyROMs()));
    }
};
const scratch files;

size_t frontendSound = 0;

bool environment(unsigned cmd, void* data) {
    switch (cmd) {
        case lr::envSetPixelFormat:
            return *static_cast<const int*>(data) == lr::pixelXRGB8888;
        case lr::envGetInputBitmasks:
            return true;
        default:
            return false;
    }
}
void video(const void* data, unsigned, unsigned, size_t) { benchmark::DoNotOptimize(data); }
size_t batch(const int16_t*, size_t frames) {
    frontendSound += frames;
    return frames;
}
void poll() {}
int16_t input(unsigned port, unsigned device, unsigned, unsigned id) {
    if (port != 0 || device != lr::deviceJoypad) return 0;
    return id == lr::padMask ? int16_t{1 << lr::padLeft} : int16_t(id == lr::padLeft);
}

// The core loaded with the busy set, until the benchmark ends.
struct loadedCore {
    bool ok = false;
    explicit loadedCore(benchmark::State& state) {
        retro_set_environment(environment);
        retro_set_video_refresh(video);
        retro_set_audio_sample_batch(batch);
        retro_set_input_poll(poll);
        retro_set_input_state(input);
        retro_init();
        lr::GameInfo game{files.zip.c_str(), nullptr, 0, nullptr};
        ok = retro_load_game(&game);
        if (!ok) state.SkipWithError("the core did not load the busy set");
    }
    ~loadedCore() {
        retro_unload_game();
        retro_deinit();
    }
};

void BM_RetroRun(benchmark::State& state) {
    loadedCore core(state);
    if (!core.ok) return;
    frontendSound = 0;
    for (auto _ : state) retro_run();
    state.counters["sound_frames"] = static_cast<double>(frontendSound) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_RetroRun);

void BM_CabinetUpdateDraw(benchmark::State& state) {
    platform::headless::Window win;
    win.SetSize(1152, 648);
    cabinet::Session session;
    session.View = cabinet::landscapeView;
    session.Plus = true;
    session.HasFolder = false;
    auto made = cabinet::Cabinet::NewWithROMs(win, cabtest::BusyROMs(), session);
    if (!made) {
        state.SkipWithError(made.error().c_str());
        return;
    }
    cabinet::Cabinet& cab = **made;
    win.Hold(platform::Key::ArrowLeft);
    std::vector<uint8_t> sound(48000);
    for (auto _ : state) {
        win.Step(cab);
        benchmark::DoNotOptimize(cab.TakeSound(sound));
    }
    cab.Close();
}
BENCHMARK(BM_CabinetUpdateDraw);

void BM_SerializeUnserialize(benchmark::State& state) {
    loadedCore core(state);
    if (!core.ok) return;
    for (int i = 0; i < 10; i++) retro_run();
    std::vector<uint8_t> buf(retro_serialize_size());
    if (buf.empty()) {
        state.SkipWithError("no save states");
        return;
    }
    for (auto _ : state) {
        if (!retro_serialize(buf.data(), buf.size()) || !retro_unserialize(buf.data(), buf.size())) {
            state.SkipWithError("refused");
            return;
        }
    }
    state.counters["bytes"] = static_cast<double>(buf.size());
}
BENCHMARK(BM_SerializeUnserialize);

}  // namespace
