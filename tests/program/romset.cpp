#include "program/romset.h"

#include <algorithm>
#include <span>
#include <string>

#include "board/machine.h"
#include "board/planar.h"

namespace programtest {

namespace {

struct chip {
    const char* name;
    const char* valdrineName;  // nullptr: the same in both revisions
    int region;                // 0 main, 1 tiles, 2 sprites, 3 PROM
    size_t offset, size;
};

constexpr chip chips[] = {
    {"912r03.c4", nullptr, 0, 0x6000, 0x2000},  {"912r04.c14", nullptr, 0, 0x8000, 0x4000},
    {"912r05.c15", nullptr, 0, 0xC000, 0x4000}, {"912p06.e12", "912n06.e12", 1, 0x0000, 0x2000},
    {"912p07.e13", nullptr, 1, 0x2000, 0x2000}, {"912p02.k18", nullptr, 2, 0x0000, 0x4000},
    {"912p01.k17", nullptr, 2, 0x4000, 0x4000}, {"912n10.e14", nullptr, 3, 0x000, 0x100},
    {"912n11.e15", nullptr, 3, 0x100, 0x100},   {"912n12.e16", nullptr, 3, 0x200, 0x100},
    {"912n09.f1", nullptr, 3, 0x300, 0x100},    {"912n08.h19", nullptr, 3, 0x400, 0x100},
};

}  // namespace

std::vector<testsupport::ZipMember> chipImages(const assets::ROMs& r, bool valdrine) {
    std::vector<testsupport::ZipMember> members;
    for (const auto& c : chips) {
        const std::span<const uint8_t> region = c.region == 0   ? std::span<const uint8_t>(r.Main)
                                                : c.region == 1 ? std::span<const uint8_t>(r.Tiles)
                                                : c.region == 2 ? std::span<const uint8_t>(r.Sprites)
                                                                : std::span<const uint8_t>(r.PROM);
        const auto part = region.subspan(c.offset, c.size);
        members.push_back(
            {valdrine && c.valdrineName ? c.valdrineName : c.name, {part.begin(), part.end()}, true});
    }
    return members;
}

std::unique_ptr<assets::ROMs> echoMachine() {
    using namespace boardtest::op;
    boardtest::Program p;
    const uint16_t start = p.At(0x6000);
    // A tone of period 254 at full volume on tone channel 0 of the second chip.
    for (uint8_t b : {0x8E, 0x0F, 0x90}) p.Op({LDAimm, b}).Op16({STAext}, 0x0400);
    // Video RAM: cell i shows tile i mod 256.
    p.Op16({LDXimm}, 0x3C00).Op({LDBimm, 0x00});
    const uint16_t fill = p.Here();
    p.Op({0xE7, postXInc}).Op({INCB}).Op16({CMPXimm}, 0x4000).Branch(BNE, fill);
    // Then, for ever: map rows 10 and 11 show the tile numbered by the player byte.
    const uint16_t echo = p.Here();
    p.Op16({LDAext}, 0x0701).Op16({LDXimm}, 0x3C00 + 32 * 10);
    const uint16_t copy = p.Here();
    p.Op({STAidx, postXInc}).Op16({CMPXimm}, 0x3C00 + 32 * 12).Branch(BNE, copy).Bra(echo);
    p.Vector(boardtest::resetVector, start);

    auto roms = std::make_unique<assets::ROMs>(p.ROMs());
    // Tile t: pixel value (x + y + t) mod 16, so that tiles, rows and columns all differ.
    for (int t = 0; t < 512; t++)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) planar::PutTile(roms->Tiles, t, x, y, (x + y + t) % 16);
    // Colour group 0 passes pixel values through; palette entries 16-31 (the
    // tiles' in bank 0) are sixteen different colours.
    for (int v = 0; v < 16; v++) {
        roms->PROM[768 + static_cast<size_t>(v)] = static_cast<uint8_t>(v);
        roms->PROM[static_cast<size_t>(16 + v)] = static_cast<uint8_t>(v);
        roms->PROM[static_cast<size_t>(256 + 16 + v)] = static_cast<uint8_t>(15 - v);
        roms->PROM[static_cast<size_t>(512 + 16 + v)] = static_cast<uint8_t>(v * 7 % 16);
    }
    return roms;
}

}  // namespace programtest
