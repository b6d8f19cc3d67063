#pragma once
// ROM sets for cabinet tests and the cabinet benchmark: graphics and colour
// chips full of varied bytes, so every picture is busy and a misplaced pixel
// shows, and small machine programs.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "assets/roms.h"
#include "board/machine.h"
#include "support/zipfixture.h"

namespace cabtest {

// Where the echo program copies the input ports, once per loop pass.
inline constexpr uint16_t echoSystem = 0x2800, echoP1 = 0x2801, echoP2 = 0x2802;

// Graphics and colour chips whose bytes differ from place to place.
inline void fillGraphics(assets::ROMs& r) {
    uint32_t x = 0x2468ACE1;
    auto next = [&x] {
        x ^= x << 13;
        x ^= x >> 17;
        x ^= x << 5;
        return static_cast<uint8_t>(x);
    };
    for (auto& v : r.Tiles) v = next();
    for (auto& v : r.Sprites) v = next();
    for (auto& v : r.PROM) v = next();
}

// Sounds a tone on the first chip, writes a different tile code into every
// video RAM cell, then loops copying System, P1 and P2 into work RAM.
inline std::unique_ptr<assets::ROMs> EchoROMs() {
    boardtest::Program p;
    p.Vector(boardtest::resetVector, p.Here());
    p.Op16({0x10, 0xCE}, 0x3400);  // LDS #$3400
    for (uint8_t v : {0x8A, 0x01, 0x90}) p.Op({0x86, v}).Op16({0xB7}, 0x0300);
    p.Op16({0x8E}, 0x3C00).Op({0xC6, 0x00});  // LDX #$3C00  LDB #0
    const uint16_t fill = p.Here();
    p.Op({0xE7, 0x80, 0x5C});                   // STB ,X+  INCB
    p.Op16({0x8C}, 0x4000).Branch(0x26, fill);  // CMPX #$4000  BNE fill
    const uint16_t loop = p.Here();
    for (uint16_t port : {0x0700, 0x0701, 0x0702})
        p.Op16({0xB6}, port).Op16({0xB7}, static_cast<uint16_t>(echoSystem + (port - 0x0700)));
    p.Bra(loop);
    auto roms = std::make_unique<assets::ROMs>(p.ROMs());
    fillGraphics(*roms);
    return roms;
}

// The busy program of the board tests, over busy graphics.
inline std::unique_ptr<assets::ROMs> BusyROMs() {
    auto roms = std::make_unique<assets::ROMs>(boardtest::BusyProgram().ROMs());
    fillGraphics(*roms);
    return roms;
}

// The twelve chip images of a ROM set under their primary names (the first
// tile chip under its second-revision name when valdrine is set).
inline std::vector<testsupport::ZipMember> ChipImages(const assets::ROMs& r, bool valdrine = false) {
    struct chip {
        const char* name;
        const uint8_t* from;
        size_t size;
    };
    const chip chips[] = {
        {"912r03.c4", r.Main.data() + 0x6000, 0x2000},
        {"912r04.c14", r.Main.data() + 0x8000, 0x4000},
        {"912r05.c15", r.Main.data() + 0xC000, 0x4000},
        {valdrine ? "912n06.e12" : "912p06.e12", r.Tiles.data(), 0x2000},
        {"912p07.e13", r.Tiles.data() + 0x2000, 0x2000},
        {"912p02.k18", r.Sprites.data(), 0x4000},
        {"912p01.k17", r.Sprites.data() + 0x4000, 0x4000},
        {"912n10.e14", r.PROM.data(), 0x100},
        {"912n11.e15", r.PROM.data() + 0x100, 0x100},
        {"912n12.e16", r.PROM.data() + 0x200, 0x100},
        {"912n09.f1", r.PROM.data() + 0x300, 0x100},
        {"912n08.h19", r.PROM.data() + 0x400, 0x100},
    };
    std::vector<testsupport::ZipMember> out;
    for (const chip& c : chips) out.push_back({c.name, std::vector<uint8_t>(c.from, c.from + c.size), true});
    return out;
}

}  // namespace cabtest
