#pragma once
// Gamepads merged into one state per update, with the edges and holds the
// cabinet's commands need.
#include <span>

#include "platform/platform.h"

namespace cabinet {

// One poll's result; a flag is on when it is on for any standard-layout pad.
struct padState {
    bool padLeft = false, padRight = false, padUp = false, padDown = false;
    bool fire1 = false, fire2 = false, accept = false, back = false;
    bool start1 = false, start2 = false, coinTap = false, viewTap = false;
    bool plusTap = false, dipsTap = false, resetTap = false, quitHold = false;
};

// Updates select+start held together before the quit request.
inline constexpr int quitChordUpdates = 60;
// A select press shorter than this many updates, not part of a chord, is a coin.
inline constexpr int coinTapUpdates = 40;

struct padTracker {
    int selHeld = 0;
    bool selUsed = false;
    int bothHeld = 0;
    bool prevSel = false;
    bool prevView = false;
    bool prevLB = false;
    bool prevRS = false;
    bool prevLS = false;
    bool connected = false;

    // Call once per update.
    padState poll(std::span<const platform::Gamepad> pads);
};

}  // namespace cabinet
