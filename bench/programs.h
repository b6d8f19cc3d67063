#pragma once
// The programs the benchmarks run: the tests' busy program, and the
// never-idle one (bench/neveridle), which uses every cycle of every frame
// and draws with the cartridge's graphics and colours.
#include <cstdint>
#include <memory>

#include "assets/roms.h"
#include "board/machine.h"
#include "cabinet/machines.h"
#include "cartridge/cartridge.h"

namespace benchprograms {

// The never-idle program over the cartridge's graphics.
inline boardtest::Program NeverIdle() {
    boardtest::Program p = boardtest::BuiltProgram("neveridle");
    const std::unique_ptr<assets::ROMs> cart = cartridge::ROMs();
    assets::ROMs& roms = p.ROMs();
    roms.Tiles = cart->Tiles;
    roms.Sprites = cart->Sprites;
    roms.PROM = cart->PROM;
    return p;
}

// Where the never-idle program counts its main loop's passes (16 bits,
// highest byte first) and keeps its packed-decimal score (3 bytes).
inline constexpr uint16_t neverIdlePasses = 0x2834;
inline constexpr uint16_t neverIdleScore = 0x2A82;

// A whole ROM set of either program, for a cabinet: the busy program over
// varied graphics, or the never-idle one.
inline std::unique_ptr<assets::ROMs> ROMs(bool neverIdle) {
    if (!neverIdle) return cabtest::BusyROMs();
    return std::make_unique<assets::ROMs>(NeverIdle().ROMs());
}

}  // namespace benchprograms
