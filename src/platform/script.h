#pragma once
// Input scripts: which keys, gamepad buttons and axes, mouse and touches
// change at which update. Headless runs read them, recordings write them,
// replays read them back. One event a line:
//
//     <update> down|up <Key name | Pad.<Button name> | Mouse>
//     <update> axis Pad.LeftX|Pad.LeftY|Pad.RightX|Pad.RightY <-1 to 1>
//     <update> mouse <x> <y>          cursor position in screen pixels
//     <update> touch <x> <y>          a touch that begins at that update
//     0 dips <bank 1> <bank 2> <bank 3>   the DIP banks at power-on (0 to 255)
//
// Updates count from 0; a change holds from its update on. Blank lines and
// text after '#' are ignored; a line may hold 4096 bytes before its '#'.
#include <array>
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"

namespace platform {

// What the user holds at one update; a platform turns it into press durations.
struct Held {
    std::array<bool, KeyCount> Keys{};
    bool MouseLeft = false;
    double CursorX = 0, CursorY = 0;
    bool PadPresent = false;  // one standard gamepad, present from its first event on
    Gamepad Pad;
    std::vector<Touch> Touches;  // those that begin at this update
    friend bool operator==(const Held&, const Held&) = default;
};

struct ScriptEvent {
    enum class Kind : uint8_t {
        KeyDown,
        KeyUp,
        ButtonDown,
        ButtonUp,
        MouseDown,
        MouseUp,
        Axis,
        Mouse,
        Touch,
        Dips  // a start condition, not input: only at update 0
    };
    int64_t Update = 0;
    Kind What = Kind::KeyDown;
    Key K = Key::Escape;
    Button B = Button::South;
    int AxisIndex = 0;
    double X = 0, Y = 0;             // axis value in X; positions in X, Y
    std::array<uint8_t, 3> Banks{};  // Dips
    friend bool operator==(const ScriptEvent&, const ScriptEvent&) = default;
};

struct Script {
    std::vector<ScriptEvent> Events;  // ordered by update, file order within one

    // Applies the events of update u to held (touches of earlier updates are
    // dropped first). Call with u = 0, 1, 2, ... in turn; next remembers where
    // the previous call stopped.
    void Apply(int64_t u, Held& held, size_t& next) const;
    // The DIP banks of the first dips line, which a runner sets before the
    // first update; nothing when the script has none.
    std::optional<std::array<uint8_t, 3>> StartDips() const;
};

// The longest script read (a recording of many hours stays far below it).
inline constexpr size_t MaxScriptBytes = size_t{64} << 20;

// The script, or "line N: what is wrong".
std::expected<Script, std::string> ParseScript(std::string_view text);
// Reads and parses a file; errors name the file.
std::expected<Script, std::string> LoadScript(const std::string& path);

// One event as a script line, without the line break.
std::string FormatEvent(const ScriptEvent& e);

// The events that turn before into after at update u, in a fixed order.
void DiffHeld(int64_t u, const Held& before, const Held& after, std::vector<ScriptEvent>& out);

}  // namespace platform
