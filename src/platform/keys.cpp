/*
 * Translates keys and buttons to the names scripts use, and back. Two constant tables, indexed by
 * enum value, serve both directions. The name functions index them directly, while the lookups
 * search them and cast the position found back to the enum.
 */
#include "platform/keys.h"

namespace platform {

namespace {

// Entries must follow the order of Key, since position is the value: Digit5 is 15. A missing last
// entry would still compile and leave an empty name.
constexpr std::array<std::string_view, KeyCount> keyNames{
    "Escape",    "Tab",        "Enter",  "Space",  "Backspace", "Backquote", "ArrowUp",     "ArrowDown",
    "ArrowLeft", "ArrowRight", "Digit0", "Digit1", "Digit2",    "Digit3",    "Digit4",      "Digit5",
    "Digit6",    "Digit7",     "Digit8", "Digit9", "KeyA",      "KeyB",      "KeyC",        "KeyD",
    "KeyE",      "KeyF",       "KeyG",   "KeyH",   "KeyI",      "KeyJ",      "KeyK",        "KeyL",
    "KeyM",      "KeyN",       "KeyO",   "KeyP",   "KeyQ",      "KeyR",      "KeyS",        "KeyT",
    "KeyU",      "KeyV",       "KeyW",   "KeyX",   "KeyY",      "KeyZ",      "ControlLeft", "AltLeft",
    "ShiftLeft", "F1",         "F2",     "F3",     "F4",        "F5",        "F6",          "F7",
    "F8",        "F9",         "F10",    "F11",    "F12",
};

constexpr std::array<std::string_view, ButtonCount> buttonNames{
    "South",       "East",         "West",     "North",     "LeftShoulder", "RightShoulder",
    "LeftTrigger", "RightTrigger", "Select",   "Start",     "LeftStick",    "RightStick",
    "DpadUp",      "DpadDown",     "DpadLeft", "DpadRight", "Guide",
};

}  // namespace

std::string_view KeyName(Key k) { return keyNames[static_cast<size_t>(k)]; }

// Matches whole names, case included, so "keya" gives nullopt.
std::optional<Key> KeyByName(std::string_view name) {
    for (size_t i = 0; i < keyNames.size(); i++)
        if (keyNames[i] == name) return static_cast<Key>(i);
    return std::nullopt;
}

std::string_view ButtonName(Button b) { return buttonNames[static_cast<size_t>(b)]; }

std::optional<Button> ButtonByName(std::string_view name) {
    for (size_t i = 0; i < buttonNames.size(); i++)
        if (buttonNames[i] == name) return static_cast<Button>(i);
    return std::nullopt;
}

}  // namespace platform
