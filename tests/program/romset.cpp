#include "program/romset.h"

#include "board/machine.h"
#include "board/planar.h"

namespace programtest {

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
