#pragma once
// A small machine of the program tests' own that shows a picture, echoes the
// player controls into it and plays a tone (cabtest::ChipImages cuts it into
// the chip images the loader looks for).
#include <memory>
#include <vector>

#include "assets/roms.h"
#include "support/zipfixture.h"

namespace programtest {

// The machine: it fills the tile map with every tile, starts a steady tone
// on the second sound chip and then copies the player byte (port 0x0701)
// into two rows of the tile map, over and over.
std::unique_ptr<assets::ROMs> echoMachine();

}  // namespace programtest
