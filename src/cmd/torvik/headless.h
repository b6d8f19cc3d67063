#pragma once
// Headless runs: the cabinet on the in-memory platform, a given number of
// updates as fast as they go, with the picture, the sound and the RAM written
// to files on request.
#include <memory>
#include <string>

#include "assets/roms.h"
#include "cmd/torvik/run_options.h"

namespace torvik {

// Runs o (whose Headless is set) and returns the exit status: 0, or 1 after
// logging one line that says why. roms, when given, is the ROM set to run
// instead of the archives (the built-in cartridge).
int RunHeadless(const RunOptions& o, std::unique_ptr<assets::ROMs> roms);

}  // namespace torvik
