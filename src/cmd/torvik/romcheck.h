#pragma once
// "--check-roms": finds and loads the ROM set as the cabinet would, says what
// was found and what is missing, and opens no window (no display needed).
#include "cabinet/options.h"

namespace torvik {

// Returns the exit status: 0 when the set is complete, 1 otherwise.
int CheckROMs(const cabinet::Options& opts);

}  // namespace torvik
