#pragma once
// The cabinet in its window, from start-up to exit status.
#include "cabinet/options.h"

namespace torvik {

// Builds the cabinet (showing the error window when it cannot be built),
// runs it in the main window and closes it; returns the exit status.
int Play(const cabinet::Options& opts);

}  // namespace torvik
