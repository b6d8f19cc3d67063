#pragma once
// A sound chip's whole state as bytes.
#include "sn76489/chip.h"
#include "state/stream.h"

namespace sn76489 {

void SaveState(const Chip& c, state::Writer& w);
// Reads into c and fails r when a value is one the chip can never reach
// (which Tick could otherwise take out of bounds); c is then partly
// overwritten, so read into a scratch chip where that matters.
void LoadState(Chip& c, state::Reader& r);

}  // namespace sn76489
