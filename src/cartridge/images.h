#pragma once
// The cartridge's images, made at build time from cart/ (assembled program,
// converted art and colour tables) and compiled into the program.
#include <array>
#include <cstdint>

namespace cartridge::images {

extern const std::array<uint8_t, 0xA000> Program;  // CPU addresses 0x6000-0xFFFF
extern const std::array<uint8_t, 0x4000> Tiles;
extern const std::array<uint8_t, 0x8000> Sprites;
extern const std::array<uint8_t, 0x500> PROM;  // red, green, blue, tile look-up, sprite look-up

}  // namespace cartridge::images
