#pragma once
// The platform over SDL2: a window with its renderer, keyboard, mouse,
// touch and game controllers, and the sound card.
#include <memory>

#include "platform/platform.h"

namespace platform::sdl {

// Nothing is opened until it is needed: the window appears when Run starts
// (or hidden, when a texture is asked for before), so a program can set it
// up, or choose another window entirely, before anything shows. When SDL
// cannot open a window, Run fails with SDL's reason; a driver that shows
// nobody counts as none (see display.h).
std::unique_ptr<Window> NewWindow();

}  // namespace platform::sdl
