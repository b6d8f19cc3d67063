#pragma once
// The X tools the tests drive windows with: xdotool (find, focus, keys),
// xwininfo (geometry) and ImageMagick's import (screenshots). They talk to
// the display in DISPLAY.
#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace programtest {

struct Geometry {
    int X = 0, Y = 0, W = 0, H = 0;
};

// Runs xdotool with args; true when it succeeded.
bool Xdotool(const std::vector<std::string>& args);
// The id of the first window whose whole title is title, waiting up to timeout for it.
std::optional<std::string> FindWindow(const std::string& title,
                                      std::chrono::milliseconds timeout = std::chrono::seconds(20));
std::string WindowName(const std::string& id);
std::optional<Geometry> WindowGeometry(const std::string& id);
// The window's pixels as they are on the display (alpha 255).
std::optional<canvas::Canvas> Screenshot(const std::string& id);
// Gives the window the keyboard focus (there is no window manager to do it).
bool Focus(const std::string& id);

}  // namespace programtest
