#include "libretro/input.h"

#include <algorithm>

namespace libretro {

namespace {

using platform::Button;

struct padButton {
    unsigned id;
    Button b;
};
// Every button reaches the cabinet as its gamepad's, whose presses the
// controls state tracks: a save state then holds every press in progress,
// so a front-end's rollback (run-ahead, rewind, netplay) neither loses nor
// repeats one. The cabinet's right shoulder switches the view and its left
// one plus mode.
constexpr padButton padButtons[] = {
    {lr::padUp, Button::DpadUp},
    {lr::padDown, Button::DpadDown},
    {lr::padLeft, Button::DpadLeft},
    {lr::padRight, Button::DpadRight},
    {lr::padB, Button::South},
    {lr::padA, Button::East},
    {lr::padY, Button::West},
    {lr::padStart, Button::Start},
    {lr::padSelect, Button::Select},
    {lr::padL, Button::RightShoulder},
    {lr::padR, Button::LeftShoulder},
    {lr::padL3, Button::LeftStick},
    {lr::padR3, Button::RightStick},
};

constexpr lr::InputDescriptor descriptors[] = {
    {0, lr::deviceJoypad, 0, lr::padLeft, "Left"},
    {0, lr::deviceJoypad, 0, lr::padUp, "Up"},
    {0, lr::deviceJoypad, 0, lr::padDown, "Down"},
    {0, lr::deviceJoypad, 0, lr::padRight, "Right"},
    {0, lr::deviceJoypad, 0, lr::padB, "Kick"},
    {0, lr::deviceJoypad, 0, lr::padA, "Jump"},
    {0, lr::deviceJoypad, 0, lr::padY, "2 players start"},
    {0, lr::deviceJoypad, 0, lr::padStart, "1 player start"},
    {0, lr::deviceJoypad, 0, lr::padSelect, "Coin"},
    {0, lr::deviceJoypad, 0, lr::padL, "Switch view"},
    {0, lr::deviceJoypad, 0, lr::padR, "Plus mode"},
    {0, lr::deviceJoypad, 0, lr::padL3, "DIP switch screen"},
    {0, lr::deviceJoypad, 0, lr::padR3, "Reset"},
    {1, lr::deviceJoypad, 0, lr::padStart, "2 players start"},
    {0, 0, 0, 0, nullptr},
};

uint16_t readPad(lr::InputStateFn state, unsigned port, bool bitmasks) {
    if (bitmasks) return static_cast<uint16_t>(state(port, lr::deviceJoypad, 0, lr::padMask));
    uint16_t bits = 0;
    for (unsigned id = 0; id <= lr::padR3; id++)
        if (state(port, lr::deviceJoypad, 0, id)) bits = static_cast<uint16_t>(bits | 1u << id);
    return bits;
}

}  // namespace

const lr::InputDescriptor* Descriptors() { return descriptors; }

PadState ReadPads(lr::InputStateFn state, bool bitmasks) {
    PadState p;
    p.port1 = readPad(state, 0, bitmasks);
    p.port2 = readPad(state, 1, bitmasks);
    p.pointerDown = state(0, lr::devicePointer, 0, lr::pointerPressed) != 0;
    if (p.pointerDown) {
        p.pointerX = state(0, lr::devicePointer, 0, lr::pointerX);
        p.pointerY = state(0, lr::devicePointer, 0, lr::pointerY);
    }
    return p;
}

void HoldPads(const PadState& p, platform::Held& held) {
    held.PadPresent = true;
    held.Pad.Standard = true;
    for (const padButton& b : padButtons)
        held.Pad.Buttons[static_cast<size_t>(b.b)] = (p.port1 >> b.id & 1) != 0;
    // Port 2's Start is the 2 players start, as the cabinet's left face button.
    if (p.port2 >> lr::padStart & 1) held.Pad.Buttons[static_cast<size_t>(Button::West)] = true;
}

std::array<int, 2> PointerPixel(const PadState& p, int w, int h) {
    // -0x7FFF is the left (top) edge and 0x7FFF the right (bottom) one.
    auto pixel = [](int v, int size) {
        const int at = static_cast<int>((v + 0x7FFF) * static_cast<int64_t>(size) / (2 * 0x7FFF + 1));
        return std::clamp(at, 0, size - 1);
    };
    return {pixel(p.pointerX, w), pixel(p.pointerY, h)};
}

}  // namespace libretro
