#pragma once
// Gamepads merged into one state per update, with the edges and holds the
// cabinet's commands need.
#include <span>

#include "platform/platform.h"

namespace cabinet {

struct padState {
    bool padLeft = false, padRight = false, padUp = false, padDown = false;
    bool fire1 = false, fire2 = false, accept = false, back = false;
    bool start1 = false, start2 = false, coinTap = false, viewTap = false;
    bool plusTap = false, dipsTap = false, resetTap = false, quitHold = false;
};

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

    padState poll(std::span<const platform::Gamepad> pads);
};

}  // namespace cabinet
