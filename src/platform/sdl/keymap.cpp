/*
 * Translates a scancode by offset where both sides run in sequence, and by a switch elsewhere. A
 * key without a counterpart gives nullopt, which eventInput::Handle ignores.
 */
#include "platform/sdl/keymap.h"

namespace platform::sdl {

std::optional<Key> keyOf(SDL_Scancode code) {
    // Relies on Key listing its letters consecutively: SDL_SCANCODE_C is 2 past A and gives KeyA +
    // 2.
    if (code >= SDL_SCANCODE_A && code <= SDL_SCANCODE_Z)
        return static_cast<Key>(static_cast<int>(Key::KeyA) + (code - SDL_SCANCODE_A));
    // SDL numbers the digit row 1 to 9, then 0.
    if (code >= SDL_SCANCODE_1 && code <= SDL_SCANCODE_9)
        return static_cast<Key>(static_cast<int>(Key::Digit1) + (code - SDL_SCANCODE_1));
    // F1 to F12 are consecutive in SDL; F13 and up lie elsewhere and end in the default case.
    if (code >= SDL_SCANCODE_F1 && code <= SDL_SCANCODE_F12)
        return static_cast<Key>(static_cast<int>(Key::F1) + (code - SDL_SCANCODE_F1));
    switch (code) {
        case SDL_SCANCODE_0:
            return Key::Digit0;
        case SDL_SCANCODE_ESCAPE:
            return Key::Escape;
        case SDL_SCANCODE_TAB:
            return Key::Tab;
        case SDL_SCANCODE_RETURN:
            return Key::Enter;
        case SDL_SCANCODE_SPACE:
            return Key::Space;
        case SDL_SCANCODE_BACKSPACE:
            return Key::Backspace;
        case SDL_SCANCODE_GRAVE:
            return Key::Backquote;
        case SDL_SCANCODE_UP:
            return Key::ArrowUp;
        case SDL_SCANCODE_DOWN:
            return Key::ArrowDown;
        case SDL_SCANCODE_LEFT:
            return Key::ArrowLeft;
        case SDL_SCANCODE_RIGHT:
            return Key::ArrowRight;
        // Only the left modifiers are mapped; the right ones have their own scancodes and give
        // nullopt.
        case SDL_SCANCODE_LCTRL:
            return Key::ControlLeft;
        case SDL_SCANCODE_LALT:
            return Key::AltLeft;
        case SDL_SCANCODE_LSHIFT:
            return Key::ShiftLeft;
        default:
            return std::nullopt;
    }
}

}  // namespace platform::sdl
