/*
 * Turns counted presses into plain held states and back. HeldFrom flattens an Input, folding its
 * standard pads into one. ApplyHeld ages an Input in place, so the caller must pass the previous
 * update's Input for durations to grow.
 */
#include "platform/held.h"

#include <climits>
#include <cmath>

namespace platform {

int NextDuration(int duration, bool down) {
    if (!down) return 0;
    return duration < INT_MAX ? duration + 1 : duration;
}

Held HeldFrom(const Input& in) {
    Held h;
    for (size_t k = 0; k < h.Keys.size(); ++k) h.Keys[k] = in.Keys[k] > 0;
    h.MouseLeft = in.MouseLeft > 0;
    h.CursorX = in.CursorX;
    h.CursorY = in.CursorY;
    h.Touches = in.Touches;
    for (const Gamepad& p : in.Pads) {
        // The cabinet reads only pads with the standard layout.
        if (!p.Standard) continue;
        h.PadPresent = true;
        for (size_t b = 0; b < p.Buttons.size(); ++b) h.Pad.Buttons[b] = h.Pad.Buttons[b] || p.Buttons[b];
        // Strictly greater, so on a tie the earlier pad wins: -0.5 then 0.5 leaves -0.5.
        for (size_t a = 0; a < p.Axes.size(); ++a)
            if (std::fabs(p.Axes[a]) > std::fabs(h.Pad.Axes[a])) h.Pad.Axes[a] = p.Axes[a];
    }
    return h;
}

void ApplyHeld(const Held& h, Input& in) {
    for (size_t k = 0; k < in.Keys.size(); ++k) in.Keys[k] = NextDuration(in.Keys[k], h.Keys[k]);
    in.MouseLeft = NextDuration(in.MouseLeft, h.MouseLeft);
    in.CursorX = h.CursorX;
    in.CursorY = h.CursorY;
    in.Touches = h.Touches;
    in.Pads.clear();
    if (h.PadPresent) in.Pads.push_back(h.Pad);
    in.Dropped.clear();
}

}  // namespace platform
