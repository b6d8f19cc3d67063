#pragma once
// The machine's twelve ROM chip images, placed into one fixed record.
#include <array>
#include <cstdint>

namespace assets {

struct ROMs {
    std::array<uint8_t, 65536> Main{};    // CPU address space: program ROM at 0x6000-0xFFFF
    std::array<uint8_t, 16384> Tiles{};   // the two tile graphics ROMs, back to back
    std::array<uint8_t, 32768> Sprites{}; // the two sprite graphics ROMs, back to back
    std::array<uint8_t, 1280> PROM{};     // red, green, blue, tile look-up, sprite look-up
    bool Valdrine = false;                // the first tile ROM came under its alternate name
};

}  // namespace assets
