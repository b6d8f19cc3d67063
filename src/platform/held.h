#pragma once
// Between what is held at an update (a script's view) and the update's
// Input (the cabinet's): the rule for press durations, shared by every
// window that makes input from held states, and its inverse for recording.
#include "platform/platform.h"
#include "platform/script.h"

namespace platform {

// A press duration one update on: 0 when up, else one more than before
// (1 on the update it went down), stopping rather than overflowing.
int NextDuration(int duration, bool down);

// What in holds: keys and the mouse button held (duration above 0), the
// cursor, the touches that began, and the standard gamepads merged into
// one: buttons held on any, each axis the value of largest magnitude, and
// PadPresent when any standard pad is present. Dropped files are not input
// a script holds.
Held HeldFrom(const Input& in);

// Makes in the input of the next update, in which h is held: durations one
// update older, the cursor, h's touches, and h's pad when present.
void ApplyHeld(const Held& h, Input& in);

}  // namespace platform
