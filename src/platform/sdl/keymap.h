#pragma once
// Physical keys (SDL scancodes) to the keys the system reads, so the controls
// sit in the same places whatever the keyboard layout.
#include <SDL.h>

#include <optional>

#include "platform/keys.h"

namespace platform::sdl {

std::optional<Key> keyOf(SDL_Scancode code);

}  // namespace platform::sdl
