// One landscape draw the long way, as the tests' reference draws it (render,
// turn upright, tiles-only render, turn upright, compose), its steps on their
// own, and the same pictures drawn straight from the board.
#include <benchmark/benchmark.h>

#include <memory>
#include <random>

#include "assets/roms.h"
#include "board/board.h"
#include "board/gfx.h"
#include "board/tilelayer.h"
#include "support/reference_draw.h"
#include "video/landscape.h"

namespace {

struct fixture {
    std::unique_ptr<assets::ROMs> roms = std::make_unique<assets::ROMs>();
    std::unique_ptr<board::Gfx> gfx;
    std::unique_ptr<board::Board> b;
    canvas::Canvas raw{256, 224}, up{224, 256}, hud{224, 256}, land{384, 216};

    fixture() {
        std::mt19937 rng(1);
        for (auto& v : roms->Tiles) v = uint8_t(rng());
        for (auto& v : roms->Sprites) v = uint8_t(rng());
        for (auto& v : roms->PROM) v = uint8_t(rng());
        gfx = board::NewGfx(roms->Tiles, roms->Sprites, roms->PROM);
        b = board::Board::New(*roms);
        board::bus& bus = b->Bus();
        for (uint16_t a = 0x3C00; a < 0x4000; ++a) bus.Write(a, uint8_t(rng()));  // video RAM
        for (uint16_t a = 0x3800; a < 0x3C00; ++a) bus.Write(a, uint8_t(rng()));  // colour RAM
        // Every sprite on the picture, so the draw does its most work.
        for (uint16_t k = 0; k < 24; ++k) {
            bus.Write(0x2800 + 2 * k, uint8_t(rng()));
            bus.Write(0x2800 + 2 * k + 1, uint8_t(30 + 8 * k));
            bus.Write(0x3000 + 2 * k, uint8_t(10 * k));
            bus.Write(0x3000 + 2 * k + 1, uint8_t(rng()));
        }
        bus.Write(0x2000, 99);  // scroll
        bus.Write(0x1800, 5);   // palette bank
    }
};

void perSecond(benchmark::State& state, const char* name) {
    state.counters[name] = benchmark::Counter(double(state.iterations()), benchmark::Counter::kIsRate);
}

void landscapeDraw(benchmark::State& state) {
    fixture f;
    for (auto _ : state) {
        reference::Render(*f.b, *f.gfx, f.raw);
        reference::Rotate(f.raw, f.up);
        reference::RenderHUD(*f.b, *f.gfx, f.raw);
        reference::Rotate(f.raw, f.hud);
        reference::Landscape(f.land, f.up, f.hud);
        benchmark::DoNotOptimize(f.land.Pix.data());
        benchmark::ClobberMemory();
    }
    perSecond(state, "draws/s");
}
BENCHMARK(landscapeDraw);

void render(benchmark::State& state) {
    fixture f;
    for (auto _ : state) {
        reference::Render(*f.b, *f.gfx, f.raw);
        benchmark::DoNotOptimize(f.raw.Pix.data());
        benchmark::ClobberMemory();
    }
    perSecond(state, "renders/s");
}
BENCHMARK(render);

void rotate(benchmark::State& state) {
    fixture f;
    reference::Render(*f.b, *f.gfx, f.raw);
    for (auto _ : state) {
        reference::Rotate(f.raw, f.up);
        benchmark::DoNotOptimize(f.up.Pix.data());
        benchmark::ClobberMemory();
    }
    perSecond(state, "rotates/s");
}
BENCHMARK(rotate);

void compose(benchmark::State& state) {
    fixture f;
    for (auto _ : state) {
        reference::Landscape(f.land, f.up, f.hud);
        benchmark::DoNotOptimize(f.land.Pix.data());
        benchmark::ClobberMemory();
    }
    perSecond(state, "composes/s");
}
BENCHMARK(compose);

// The same landscape picture in one call, with no sideways or whole upright
// pictures; a new tile layer each time, so the whole map is drawn as for a
// first picture.
void drawLandscape(benchmark::State& state) {
    fixture f;
    for (auto _ : state) {
        video::DrawLandscape(*f.b, *f.gfx, f.land);
        benchmark::DoNotOptimize(f.land.Pix.data());
        benchmark::ClobberMemory();
    }
    perSecond(state, "draws/s");
}
BENCHMARK(drawLandscape);

// As the cabinet draws: the tile layer kept, and between pictures the scroll
// moves and a score's eight cells change.
void drawLandscapeKept(benchmark::State& state) {
    fixture f;
    board::TileLayer layer;
    uint8_t n = 0;
    for (auto _ : state) {
        ++n;
        f.b->Bus().Write(0x2000, n);
        for (uint16_t k = 0; k < 8; ++k) f.b->Bus().Write(uint16_t(0x3C00 + 32 * k + 2), uint8_t(n + k));
        video::DrawLandscape(*f.b, *f.gfx, f.land, layer);
        benchmark::DoNotOptimize(f.land.Pix.data());
        benchmark::ClobberMemory();
    }
    perSecond(state, "draws/s");
}
BENCHMARK(drawLandscapeKept);

// The classic view's picture: render and rotate in one step (a new tile
// layer each time).
void renderUpright(benchmark::State& state) {
    fixture f;
    for (auto _ : state) {
        f.b->RenderUpright(*f.gfx, f.up);
        benchmark::DoNotOptimize(f.up.Pix.data());
        benchmark::ClobberMemory();
    }
    perSecond(state, "renders/s");
}
BENCHMARK(renderUpright);

}  // namespace
