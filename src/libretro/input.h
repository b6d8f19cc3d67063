#pragma once
// The RetroPad and the pointer as the cabinet's controls: port 1 is the first
// player's pad (d-pad, B kick, A jump, Y 2P start, Start 1P start), Select a
// coin, L the view, R plus mode, L3 the DIP screen, R3 reset; port 2's Start
// starts two players. All of it reaches the cabinet as its standard gamepad,
// so the DIP screen opens on its first switch and the pad moves and changes
// its focus as the cabinet's gamepad does.
#include <array>
#include <cstdint>

#include "libretro/abi.h"
#include "platform/script.h"

namespace libretro {

// What the front-end says is held, read once per frame.
struct PadState {
    uint16_t port1 = 0, port2 = 0;  // bit n: RetroPad button n
    bool pointerDown = false;
    int pointerX = 0, pointerY = 0;  // -0x7FFF to 0x7FFF across the picture
};

// Every button of both ports, named, for the front-end's remapping menu.
const lr::InputDescriptor* Descriptors();

// Reads both pads (as bit masks where the front-end offers them) and the pointer.
PadState ReadPads(lr::InputStateFn state, bool bitmasks);

// The cabinet's input for pads; the pointer is placed by the caller, who
// knows where the picture lies (see Session::ScreenPoint).
void HoldPads(const PadState& p, platform::Held& held);

// The pixel of a w x h picture the pointer is on.
std::array<int, 2> PointerPixel(const PadState& p, int w, int h);

}  // namespace libretro
