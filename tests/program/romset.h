#pragma once
// ROM sets made by the tests: a record cut into the twelve chip images the
// loader looks for, and a small machine of the tests' own that shows a
// picture, echoes the player controls into it and plays a tone.
#include <memory>
#include <vector>

#include "assets/roms.h"
#include "support/zipfixture.h"

namespace programtest {

// The twelve chip images of r under their names (the first tile chip under
// its second-revision name when valdrine is set).
std::vector<testsupport::ZipMember> chipImages(const assets::ROMs& r, bool valdrine = false);

// The machine: it fills the tile map with every tile, starts a steady tone
// on the second sound chip and then copies the player byte (port 0x0701)
// into two rows of the tile map, over and over.
std::unique_ptr<assets::ROMs> echoMachine();

}  // namespace programtest
