#pragma once
// The cabinet's controls state as bytes: the coin pulse, the direction
// priority and the gamepad tracker. They feed the machine's next inputs, so
// a snapshot keeps them beside the board's state (as its extra block).
#include <cstdint>
#include <span>
#include <vector>

#include "cabinet/pad.h"
#include "state/stream.h"

namespace cabinet {

// The controls state, as the cabinet keeps it between updates.
struct controls {
    int coin = 0;
    uint8_t lastDir = 0;
    uint8_t prevDirs = 0;
    padTracker pad;
};

void SaveState(const padTracker& p, state::Writer& w);
// Fails the reader on values poll never leaves behind.
void LoadState(padTracker& p, state::Reader& r);

// Replaces out's contents with c's bytes; no allocation once out has room.
void saveControls(const controls& c, std::vector<uint8_t>& out);
// Exactly one controls state a cabinet can be in, or false with c untouched.
bool loadControls(std::span<const uint8_t> bytes, controls& c);

}  // namespace cabinet
