#pragma once
// Torvik's own test cartridge: an original program for the board, with its
// own graphics and colours, built from cart/ and carried inside the program
// so that it runs with no ROM set present.
#include <memory>

#include "assets/roms.h"

namespace cartridge {

// The cartridge as a loaded ROM set, the same record assets::Load makes of
// the cartridge's zip archive.
std::unique_ptr<assets::ROMs> ROMs();

}  // namespace cartridge
