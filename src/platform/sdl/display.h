#pragma once
// Whether SDL can show a window to anyone. Without a reachable display SDL
// falls back to its offscreen driver, whose windows live only in memory: a
// program would then run on unseen. Such drivers are taken only when the
// user names them in SDL_VIDEODRIVER.
#include <expected>
#include <optional>
#include <string>

namespace platform::sdl {

// Before SDL's video starts: with neither DISPLAY nor WAYLAND_DISPLAY set
// and no driver named, only the console's driver could show a window, so
// SDL is told to try that one alone (and not a display server that is not
// there, which would complain on standard error, nor its offscreen driver).
void chooseDriver();

// With SDL's video started: why its driver shows nothing, or nullopt.
std::optional<std::string> unseenDriver();

// Starts SDL's video for the question alone: nothing when a window can be
// shown, else one line saying why not ("no display to open a window on
// (DISPLAY and WAYLAND_DISPLAY are not set)").
std::expected<void, std::string> CheckDisplay();

}  // namespace platform::sdl
