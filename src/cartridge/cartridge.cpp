/*
 * Builds a ROM set on the heap from the images compiled into the program.
 */
#include "cartridge/cartridge.h"

#include <algorithm>

#include "cartridge/images.h"

namespace cartridge {

std::unique_ptr<assets::ROMs> ROMs() {
    auto roms = std::make_unique<assets::ROMs>();
    // Main is indexed by CPU address, so the 0xA000 bytes fill 0x6000 to 0xFFFF.
    std::ranges::copy(images::Program, roms->Main.begin() + 0x6000);
    std::ranges::copy(images::Tiles, roms->Tiles.begin());
    std::ranges::copy(images::Sprites, roms->Sprites.begin());
    std::ranges::copy(images::PROM, roms->PROM.begin());
    return roms;
}

}  // namespace cartridge
