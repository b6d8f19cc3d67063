/*
 * Gives the drawing code one shared palette of fully opaque compile-time constants.
 */
#pragma once
// The DIP screen's and the DIP button's colours.
#include "canvas/canvas.h"

namespace dipui::colour {

inline constexpr canvas::RGBA background{18, 60, 34, 255};
inline constexpr canvas::RGBA bankBody{190, 30, 30, 255};
inline constexpr canvas::RGBA bankOutline{120, 15, 15, 255};
inline constexpr canvas::RGBA slot{70, 10, 10, 255};
inline constexpr canvas::RGBA lever{245, 245, 235, 255};
inline constexpr canvas::RGBA rowFill{50, 70, 55, 255};
inline constexpr canvas::RGBA idleOutline{80, 110, 85, 255};
// Outlines the focused element and the hovered button, and also colours the screen's title.
inline constexpr canvas::RGBA focus{255, 220, 60, 255};
inline constexpr canvas::RGBA resetFill{170, 25, 25, 255};
inline constexpr canvas::RGBA resetOutline{255, 120, 120, 255};
inline constexpr canvas::RGBA fieldName{120, 220, 90, 255};
inline constexpr canvas::RGBA white{255, 255, 255, 255};
// Used for secondary text: hints, switch references, notes and the dash under an unwired switch.
inline constexpr canvas::RGBA dim{120, 130, 120, 255};
inline constexpr canvas::RGBA warning{235, 60, 50, 255};
// With the outline and text colours below, replaces the normal button colours when DrawButton is
// told it is busy.
inline constexpr canvas::RGBA disabledFill{22, 26, 22, 255};
inline constexpr canvas::RGBA disabledOutline{45, 52, 45, 255};
inline constexpr canvas::RGBA disabledText{70, 78, 70, 255};

}  // namespace dipui::colour
