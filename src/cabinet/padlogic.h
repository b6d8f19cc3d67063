#pragma once
// Keyboard, mouse and merged gamepad state turned into the machine's input
// bytes (active low) and the cursor's idle state, one update at a time.
#include <cstdint>

#include "cabinet/pad.h"
#include "platform/platform.h"

namespace cabinet {

// Direction bits as the machine's player byte orders them.
inline constexpr uint8_t dirLeft = 1, dirRight = 2, dirUp = 4, dirDown = 8;

// Updates the System byte's coin bit stays low after a coin.
inline constexpr int coinPulseUpdates = 4;
// Updates without mouse activity after which the cursor hides.
inline constexpr int idleUpdates = 120;

// The directions held now, from the arrow keys and the pad.
uint8_t heldDirections(const platform::Input& in, const padState& ps);

// The one direction passed to the machine: the newest press wins (of several
// at once, the last of up, down, left, right); when it is released the first
// still held of up, down, left, right takes over. Carries lastDir and
// prevDirs from update to update; 0 when nothing is held.
uint8_t chooseDirection(uint8_t held, uint8_t& lastDir, uint8_t& prevDirs);

// The byte written to P1 and P2: the chosen direction and the two fire buttons.
uint8_t playerByte(const platform::Input& in, const padState& ps, uint8_t& lastDir, uint8_t& prevDirs);

// The System byte: coin pulse (started or restarted by a coin this update,
// counted down here), service, start 1 and start 2.
uint8_t systemByte(const platform::Input& in, const padState& ps, int& coin);

// Follows the cursor (in whole screen pixels) and counts the updates without
// movement or a click. Returns whether the cursor is to be hidden.
bool cursorIdle(const platform::Input& in, int& mouseX, int& mouseY, int& idle);

// A screen position in whole pixels: truncated toward zero, held within the
// int range, NaN as 0.
int wholePixels(double v);

}  // namespace cabinet
