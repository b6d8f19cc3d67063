#pragma once
// The keys the system reads, with the names the headless input files use.
#include <array>
#include <cstdint>
#include <optional>
#include <string_view>

namespace platform {

enum class Key : uint8_t {
    Escape,
    Tab,
    Enter,
    Space,
    Backspace,
    Backquote,
    ArrowUp,
    ArrowDown,
    ArrowLeft,
    ArrowRight,
    Digit0,
    Digit1,
    Digit2,
    Digit3,
    Digit4,
    Digit5,
    Digit6,
    Digit7,
    Digit8,
    Digit9,
    KeyA,
    KeyB,
    KeyC,
    KeyD,
    KeyE,
    KeyF,
    KeyG,
    KeyH,
    KeyI,
    KeyJ,
    KeyK,
    KeyL,
    KeyM,
    KeyN,
    KeyO,
    KeyP,
    KeyQ,
    KeyR,
    KeyS,
    KeyT,
    KeyU,
    KeyV,
    KeyW,
    KeyX,
    KeyY,
    KeyZ,
    ControlLeft,
    AltLeft,
    ShiftLeft,
    F1,
    F2,
    F3,
    F4,
    F5,
    F6,
    F7,
    F8,
    F9,
    F10,
    F11,
    F12,
};
inline constexpr int KeyCount = static_cast<int>(Key::F12) + 1;

// The standard gamepad layout's buttons, numbered as the layout numbers them.
enum class Button : uint8_t {
    South = 0,  // bottom face button
    East = 1,   // right face button
    West = 2,   // left face button
    North = 3,  // top face button
    LeftShoulder = 4,
    RightShoulder = 5,
    LeftTrigger = 6,
    RightTrigger = 7,
    Select = 8,  // centre left
    Start = 9,   // centre right
    LeftStick = 10,
    RightStick = 11,
    DpadUp = 12,
    DpadDown = 13,
    DpadLeft = 14,
    DpadRight = 15,
    Guide = 16,
};
inline constexpr int ButtonCount = 17;
inline constexpr int AxisCount = 4;  // left x, left y, right x, right y; -1 to 1, negative left/up

// "Digit5", "ArrowUp", "KeyZ", "F11", ... (the names of the W3C key codes).
std::string_view KeyName(Key k);
std::optional<Key> KeyByName(std::string_view name);
// "South", "Start", "DpadLeft", ...
std::string_view ButtonName(Button b);
std::optional<Button> ButtonByName(std::string_view name);

}  // namespace platform
