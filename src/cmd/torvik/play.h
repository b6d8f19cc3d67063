#pragma once
// The cabinet in its window, from start-up to exit status.
#include <memory>

#include "assets/roms.h"
#include "cmd/torvik/run_options.h"

namespace torvik {

// Builds the cabinet (showing the error window when it cannot be built),
// runs it in the main window and closes it; returns the exit status. roms,
// when given, is the ROM set to run instead of the archives (the demo).
int Play(const RunOptions& o, std::unique_ptr<assets::ROMs> roms);

}  // namespace torvik
