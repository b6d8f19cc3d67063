#include "platform/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

namespace platform {

namespace {

constexpr std::array<std::string_view, AxisCount> axisNames{"Pad.LeftX", "Pad.LeftY", "Pad.RightX",
                                                            "Pad.RightY"};
// Positions beyond this are no screen's; it keeps every value printable exactly.
constexpr double maxPosition = 1e6;

std::vector<std::string_view> fields(std::string_view line) {
    std::vector<std::string_view> out;
    size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') j++;
        if (j > i) out.push_back(line.substr(i, j - i));
        i = j;
    }
    return out;
}

std::optional<int64_t> wholeNumber(std::string_view s) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

std::optional<double> number(std::string_view s, double lo, double hi) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(v) || v < lo || v > hi)
        return std::nullopt;
    return v;
}

// The event named by a down/up line.
std::optional<ScriptEvent> pressEvent(std::string_view name, bool down) {
    ScriptEvent e;
    if (name == "Mouse") {
        e.What = down ? ScriptEvent::Kind::MouseDown : ScriptEvent::Kind::MouseUp;
        return e;
    }
    if (name.starts_with("Pad.")) {
        auto b = ButtonByName(name.substr(4));
        if (!b) return std::nullopt;
        e.What = down ? ScriptEvent::Kind::ButtonDown : ScriptEvent::Kind::ButtonUp;
        e.B = *b;
        return e;
    }
    auto k = KeyByName(name);
    if (!k) return std::nullopt;
    e.What = down ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
    e.K = *k;
    return e;
}

std::expected<ScriptEvent, std::string> parseLine(const std::vector<std::string_view>& f) {
    auto update = wholeNumber(f[0]);
    if (!update) return std::unexpected("bad update number \"" + std::string(f[0]) + "\"");
    if (f.size() < 2) return std::unexpected(std::string("missing action"));
    std::string_view action = f[1];
    ScriptEvent e;
    if (action == "down" || action == "up") {
        if (f.size() != 3) return std::unexpected(std::string(action) + " takes one name");
        auto p = pressEvent(f[2], action == "down");
        if (!p) return std::unexpected("unknown key or button \"" + std::string(f[2]) + "\"");
        e = *p;
    } else if (action == "axis") {
        if (f.size() != 4) return std::unexpected(std::string("axis takes a name and a value"));
        auto it = std::find(axisNames.begin(), axisNames.end(), f[2]);
        if (it == axisNames.end()) return std::unexpected("unknown axis \"" + std::string(f[2]) + "\"");
        auto v = number(f[3], -1, 1);
        if (!v) return std::unexpected("axis value must be between -1 and 1: \"" + std::string(f[3]) + "\"");
        e.What = ScriptEvent::Kind::Axis;
        e.AxisIndex = static_cast<int>(it - axisNames.begin());
        e.X = *v;
    } else if (action == "mouse" || action == "touch") {
        if (f.size() != 4) return std::unexpected(std::string(action) + " takes x and y");
        auto x = number(f[2], -maxPosition, maxPosition);
        auto y = number(f[3], -maxPosition, maxPosition);
        if (!x || !y) return std::unexpected(std::string("bad position"));
        e.What = action == "mouse" ? ScriptEvent::Kind::Mouse : ScriptEvent::Kind::Touch;
        e.X = *x;
        e.Y = *y;
    } else if (action == "dips") {
        if (f.size() != 5) return std::unexpected(std::string("dips takes three banks"));
        if (*update != 0) return std::unexpected(std::string("dips is a start condition: only at update 0"));
        e.What = ScriptEvent::Kind::Dips;
        for (size_t i = 0; i < e.Banks.size(); i++) {
            auto v = wholeNumber(f[2 + i]);
            if (!v || *v > 255)
                return std::unexpected("bank must be 0 to 255: \"" + std::string(f[2 + i]) + "\"");
            e.Banks[i] = static_cast<uint8_t>(*v);
        }
    } else {
        return std::unexpected("unknown action \"" + std::string(action) + "\"");
    }
    e.Update = *update;
    return e;
}

// Shortest text that reads back as the same double.
std::string exact(double v) {
    char buf[64];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    return ec == std::errc() ? std::string(buf, end) : std::string("0");
}

}  // namespace

std::expected<Script, std::string> ParseScript(std::string_view text) {
    if (text.find('\0') != std::string_view::npos) return std::unexpected(std::string("not a text file"));
    Script s;
    size_t lineNo = 0;
    while (!text.empty()) {
        lineNo++;
        size_t nl = text.find('\n');
        std::string_view line = text.substr(0, nl);
        text = nl == std::string_view::npos ? std::string_view{} : text.substr(nl + 1);
        if (size_t hash = line.find('#'); hash != std::string_view::npos) line = line.substr(0, hash);
        auto f = fields(line);
        if (f.empty()) continue;
        auto e = parseLine(f);
        if (!e) return std::unexpected("line " + std::to_string(lineNo) + ": " + e.error());
        s.Events.push_back(*e);
    }
    std::stable_sort(s.Events.begin(), s.Events.end(),
                     [](const ScriptEvent& a, const ScriptEvent& b) { return a.Update < b.Update; });
    return s;
}

std::expected<Script, std::string> LoadScript(const std::string& path) {
    // Only a regular file, sized before it is read, so that neither a FIFO
    // nor a huge file can hold the program up or take its memory.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::unexpected(path + ": not a readable file");
    const auto size = std::filesystem::file_size(path, ec);
    if (ec) return std::unexpected(path + ": cannot be read");
    if (size > MaxScriptBytes) return std::unexpected(path + ": too large");
    std::ifstream in(path, std::ios::binary);
    std::string text(static_cast<size_t>(size), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    if (!in && !in.eof()) return std::unexpected(path + ": cannot be read");
    text.resize(static_cast<size_t>(in.gcount()));
    auto s = ParseScript(text);
    if (!s) return std::unexpected(path + ": " + s.error());
    return s;
}

void Script::Apply(int64_t u, Held& held, size_t& next) const {
    held.Touches.clear();
    while (next < Events.size() && Events[next].Update <= u) {
        const ScriptEvent& e = Events[next++];
        switch (e.What) {
            case ScriptEvent::Kind::KeyDown:
            case ScriptEvent::Kind::KeyUp:
                held.Keys[static_cast<size_t>(e.K)] = e.What == ScriptEvent::Kind::KeyDown;
                break;
            case ScriptEvent::Kind::ButtonDown:
            case ScriptEvent::Kind::ButtonUp:
                held.PadPresent = true;
                held.Pad.Buttons[static_cast<size_t>(e.B)] = e.What == ScriptEvent::Kind::ButtonDown;
                break;
            case ScriptEvent::Kind::MouseDown:
            case ScriptEvent::Kind::MouseUp:
                held.MouseLeft = e.What == ScriptEvent::Kind::MouseDown;
                break;
            case ScriptEvent::Kind::Axis:
                held.PadPresent = true;
                held.Pad.Axes[static_cast<size_t>(e.AxisIndex)] = static_cast<float>(e.X);
                break;
            case ScriptEvent::Kind::Mouse:
                held.CursorX = e.X;
                held.CursorY = e.Y;
                break;
            case ScriptEvent::Kind::Touch:
                held.Touches.push_back({e.X, e.Y});
                break;
            case ScriptEvent::Kind::Dips:
                break;  // the runner's, before the first update
        }
    }
}

std::optional<std::array<uint8_t, 3>> Script::StartDips() const {
    for (const ScriptEvent& e : Events)
        if (e.What == ScriptEvent::Kind::Dips) return e.Banks;
    return std::nullopt;
}

std::string FormatEvent(const ScriptEvent& e) {
    std::string out = std::to_string(e.Update) + " ";
    switch (e.What) {
        case ScriptEvent::Kind::KeyDown:
            return out + "down " + std::string(KeyName(e.K));
        case ScriptEvent::Kind::KeyUp:
            return out + "up " + std::string(KeyName(e.K));
        case ScriptEvent::Kind::ButtonDown:
            return out + "down Pad." + std::string(ButtonName(e.B));
        case ScriptEvent::Kind::ButtonUp:
            return out + "up Pad." + std::string(ButtonName(e.B));
        case ScriptEvent::Kind::MouseDown:
            return out + "down Mouse";
        case ScriptEvent::Kind::MouseUp:
            return out + "up Mouse";
        case ScriptEvent::Kind::Axis:
            return out + "axis " + std::string(axisNames[static_cast<size_t>(e.AxisIndex)]) + " " +
                   exact(e.X);
        case ScriptEvent::Kind::Mouse:
            return out + "mouse " + exact(e.X) + " " + exact(e.Y);
        case ScriptEvent::Kind::Touch:
            return out + "touch " + exact(e.X) + " " + exact(e.Y);
        case ScriptEvent::Kind::Dips:
            return out + "dips " + std::to_string(e.Banks[0]) + " " + std::to_string(e.Banks[1]) + " " +
                   std::to_string(e.Banks[2]);
    }
    return out;
}

void DiffHeld(int64_t u, const Held& before, const Held& after, std::vector<ScriptEvent>& out) {
    auto add = [&](ScriptEvent e) {
        e.Update = u;
        out.push_back(e);
    };
    for (int i = 0; i < KeyCount; i++) {
        if (before.Keys[i] == after.Keys[i]) continue;
        ScriptEvent e;
        e.What = after.Keys[i] ? ScriptEvent::Kind::KeyDown : ScriptEvent::Kind::KeyUp;
        e.K = static_cast<Key>(i);
        add(e);
    }
    for (int i = 0; i < ButtonCount; i++) {
        if (before.Pad.Buttons[i] == after.Pad.Buttons[i]) continue;
        ScriptEvent e;
        e.What = after.Pad.Buttons[i] ? ScriptEvent::Kind::ButtonDown : ScriptEvent::Kind::ButtonUp;
        e.B = static_cast<Button>(i);
        add(e);
    }
    for (int i = 0; i < AxisCount; i++) {
        if (before.Pad.Axes[i] == after.Pad.Axes[i]) continue;
        ScriptEvent e;
        e.What = ScriptEvent::Kind::Axis;
        e.AxisIndex = i;
        e.X = after.Pad.Axes[i];
        add(e);
    }
    if (before.CursorX != after.CursorX || before.CursorY != after.CursorY) {
        ScriptEvent e;
        e.What = ScriptEvent::Kind::Mouse;
        e.X = after.CursorX;
        e.Y = after.CursorY;
        add(e);
    }
    if (before.MouseLeft != after.MouseLeft) {
        ScriptEvent e;
        e.What = after.MouseLeft ? ScriptEvent::Kind::MouseDown : ScriptEvent::Kind::MouseUp;
        add(e);
    }
    for (const Touch& t : after.Touches) {
        ScriptEvent e;
        e.What = ScriptEvent::Kind::Touch;
        e.X = t.X;
        e.Y = t.Y;
        add(e);
    }
}

}  // namespace platform
