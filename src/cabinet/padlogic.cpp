/*
 * Turns keyboard, pad and mouse state into active-low input bytes and a cursor timer. The player
 * byte passes the held directions through a choice of one, then clears the fire bits. State that
 * lasts between updates lives in the caller's variables, and the coin and idle counts advance per
 * call, so call those functions once per update.
 */
#include "cabinet/padlogic.h"

#include <array>
#include <climits>

namespace cabinet {

namespace {

using platform::Key;

// The order of the priority rules.
constexpr std::array<uint8_t, 4> dirOrder{dirUp, dirDown, dirLeft, dirRight};

}  // namespace

uint8_t heldDirections(const platform::Input& in, const padState& ps) {
    uint8_t bits = 0;
    if (in.Held(Key::ArrowUp) || ps.padUp) bits |= dirUp;
    if (in.Held(Key::ArrowDown) || ps.padDown) bits |= dirDown;
    if (in.Held(Key::ArrowLeft) || ps.padLeft) bits |= dirLeft;
    if (in.Held(Key::ArrowRight) || ps.padRight) bits |= dirRight;
    return bits;
}

uint8_t chooseDirection(uint8_t held, uint8_t& lastDir, uint8_t& prevDirs) {
    // Holding left (1) and then pressing up (4) gives held 5 and fresh 4, so up wins; releasing up
    // leaves held 1, and left takes over.
    const uint8_t fresh = held & ~prevDirs;
    prevDirs = held;
    for (uint8_t d : dirOrder)
        if (fresh & d) lastDir = d;
    if (!(lastDir & held)) {
        lastDir = 0;
        for (uint8_t d : dirOrder) {
            if (held & d) {
                lastDir = d;
                break;
            }
        }
    }
    return lastDir;
}

uint8_t playerByte(const platform::Input& in, const padState& ps, uint8_t& lastDir, uint8_t& prevDirs) {
    // The complement clears just the chosen bit: up (4) gives 0xFB, no direction 0xFF.
    uint8_t v = static_cast<uint8_t>(~chooseDirection(heldDirections(in, ps), lastDir, prevDirs));
    if (in.Held(Key::KeyZ) || in.Held(Key::Space) || in.Held(Key::ControlLeft) || ps.fire1) v &= ~0x10;
    if (in.Held(Key::KeyX) || in.Held(Key::AltLeft) || ps.fire2) v &= ~0x20;
    return v;
}

uint8_t systemByte(const platform::Input& in, const padState& ps, int& coin) {
    uint8_t v = 0xFF;
    if (in.Held(Key::Digit1) || ps.start1) v &= ~0x08;
    if (in.Held(Key::Digit2) || ps.start2) v &= ~0x10;
    if (in.Pressed(Key::Digit5) || ps.coinTap) coin = coinPulseUpdates;
    // The update that sets the count to 4 already uses one, so the bit is low for exactly four
    // calls.
    if (coin > 0) {
        --coin;
        v &= ~0x01;
    }
    if (in.Held(Key::Digit6)) v &= ~0x02;
    return v;
}

bool cursorIdle(const platform::Input& in, int& mouseX, int& mouseY, int& idle) {
    const int x = wholePixels(in.CursorX), y = wholePixels(in.CursorY);
    if (x != mouseX || y != mouseY || in.MousePressed()) {
        idle = 0;
    } else if (idle < INT_MAX) {
        ++idle;
    }
    mouseX = x;
    mouseY = y;
    return idle > idleUpdates;
}

int wholePixels(double v) {
    // NaN fails every comparison below and would reach the cast, which is undefined for it.
    if (!(v == v)) return 0;
    if (v >= static_cast<double>(INT_MAX)) return INT_MAX;
    if (v <= static_cast<double>(INT_MIN)) return INT_MIN;
    return static_cast<int>(v);
}

}  // namespace cabinet
