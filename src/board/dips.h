#pragma once
// The machine's own DIP switch description: three banks, ten settings.
#include "dipui/spec.h"

namespace board {

// Built on first use and never changed afterwards.
const dipui::Spec& Dips();

}  // namespace board
