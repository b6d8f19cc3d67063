#include "cabinet/pad.h"

namespace cabinet {

namespace {

using platform::Button;

// A stick pushed past half way counts as the d-pad.
constexpr float stickThreshold = 0.5f;

// The buttons that act through edges and holds, merged over all pads.
struct merged {
    bool select = false, start = false, rightShoulder = false, leftShoulder = false;
    bool leftStick = false, rightStick = false;
};

// Counts up, stopping past every length that is compared, so a hold of any
// duration never overflows and passes each length exactly once.
int countUp(int n) { return n <= quitChordUpdates + coinTapUpdates ? n + 1 : n; }

}  // namespace

padState padTracker::poll(std::span<const platform::Gamepad> pads) {
    connected = false;
    padState s;
    merged m;
    for (const platform::Gamepad& p : pads) {
        if (!p.Standard) continue;
        connected = true;
        const float x = p.Axes[0], y = p.Axes[1];
        s.padLeft |= p.Held(Button::DpadLeft) || x < -stickThreshold;
        s.padRight |= p.Held(Button::DpadRight) || x > stickThreshold;
        s.padUp |= p.Held(Button::DpadUp) || y < -stickThreshold;
        s.padDown |= p.Held(Button::DpadDown) || y > stickThreshold;
        s.fire1 |= p.Held(Button::South);
        s.fire2 |= p.Held(Button::East);
        s.start2 |= p.Held(Button::West) || p.Held(Button::North);
        m.select |= p.Held(Button::Select);
        m.start |= p.Held(Button::Start);
        m.rightShoulder |= p.Held(Button::RightShoulder);
        m.leftShoulder |= p.Held(Button::LeftShoulder);
        m.leftStick |= p.Held(Button::LeftStick);
        m.rightStick |= p.Held(Button::RightStick);
    }
    s.accept = s.fire1;
    s.back = s.fire2;

    const bool chord = m.select && m.start;
    if (chord) {
        bothHeld = countUp(bothHeld);
        selUsed = true;
        s.quitHold = bothHeld == quitChordUpdates;
    } else {
        bothHeld = 0;
    }
    s.start1 = m.start && !m.select && !selUsed;

    if (m.select) selHeld = countUp(selHeld);
    if (!m.select && prevSel) {
        s.coinTap = !selUsed && selHeld < coinTapUpdates;
        selHeld = 0;
        selUsed = false;
    }
    prevSel = m.select;

    if (chord) s.start2 = false;

    s.viewTap = m.rightShoulder && !prevView;
    prevView = m.rightShoulder;
    s.plusTap = m.leftShoulder && !prevLB;
    prevLB = m.leftShoulder;
    s.dipsTap = m.leftStick && !prevLS;
    prevLS = m.leftStick;
    s.resetTap = m.rightStick && !prevRS;
    prevRS = m.rightStick;
    return s;
}

}  // namespace cabinet
