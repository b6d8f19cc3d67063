/*
 * Reads, writes, applies and makes input scripts, one event to a line. Text goes in pieces through
 * scriptReader, which cuts it into lines, splits each into words, parses them into events and
 * sorts these by update if needed. Apply then walks the events with a position the caller keeps,
 * changing a held state update by update. DiffHeld goes the other way, from two held states to
 * events, and FormatEvent gives each the line that parseLine reads back.
 */
#include "platform/script.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <optional>

#include "files/path.h"

namespace platform {

namespace {

// Position is the AxisIndex, used both to parse and to format, so Pad.RightX is 2 in the Axes
// array as well.
constexpr std::array<std::string_view, AxisCount> axisNames{"Pad.LeftX", "Pad.LeftY", "Pad.RightX",
                                                            "Pad.RightY"};
// Positions beyond this are no screen's; it keeps every value printable exactly.
constexpr double maxPosition = 1e6;

// A line's words; more than any line takes are counted as one more, which
// every action refuses.
struct words {
    // "0 dips 1 2 3" is the longest valid line, with five words. A sixth word makes the exact size
    // checks in parseLine fail, and words after it are not split off.
    static constexpr size_t most = 6;
    std::array<std::string_view, most> w;
    size_t n = 0;
    size_t size() const { return n; }
    bool empty() const { return n == 0; }
    std::string_view operator[](size_t i) const { return w[i]; }
};

// The words are views into line, so its text must outlive them. Counting '\r' as a blank lets
// files with CRLF line ends read the same.
words fields(std::string_view line) {
    words out;
    size_t i = 0;
    while (i < line.size() && out.n < words::most) {
        while (i < line.size() && (line[i] == ' ' || line[i] == '\t' || line[i] == '\r')) i++;
        size_t j = i;
        while (j < line.size() && line[j] != ' ' && line[j] != '\t' && line[j] != '\r') j++;
        if (j > i) out.w[out.n++] = line.substr(i, j - i);
        i = j;
    }
    return out;
}

// The number must fill the whole word: "12x" stops short of the end and "99999999999999999999"
// overflows, and both give nullopt, as does a negative number.
std::optional<int64_t> wholeNumber(std::string_view s) {
    int64_t v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    if (ec != std::errc() || end != s.data() + s.size() || v < 0) return std::nullopt;
    return v;
}

std::optional<double> number(std::string_view s, double lo, double hi) {
    double v = 0;
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), v);
    // from_chars accepts "nan" and "inf". A NaN compares false with both bounds, so only the
    // isfinite test stops it.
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
        // Drops "Pad.", so "Pad.Start" looks up "Start". An axis such as "Pad.LeftX" is no button
        // and is refused.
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

// f must hold at least one word, since f[0] is read before any size check; line() keeps blank
// lines away from here. Errors come without a line number, which line() puts in front.
std::expected<ScriptEvent, std::string> parseLine(const words& f) {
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
            // Checked before the cast, which would turn 256 into 0.
            if (!v || *v > 255)
                return std::unexpected("bank must be 0 to 255: \"" + std::string(f[2 + i]) + "\"");
            e.Banks[i] = static_cast<uint8_t>(*v);
        }
    } else {
        return std::unexpected("unknown action \"" + std::string(action) + "\"");
    }
    // Set last, because the down/up branch replaces e as a whole.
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

namespace {

// The longest line kept before its comment: far beyond any event's, and the
// bound on what a script without line breaks can make the reader hold.
constexpr size_t maxLineBytes = 4096;

// Parses a script given a piece at a time, holding only the line that
// straddles two pieces, so that reading costs memory for the events alone.
class scriptReader {
public:
    // False once the text is refused; Finish then says why.
    bool Feed(std::string_view piece) {
        if (!error_.empty()) return false;
        if (piece.find('\0') != std::string_view::npos) return fail("not a text file");
        while (!piece.empty()) {
            const size_t nl = piece.find('\n');
            std::string_view part = piece.substr(0, nl);
            piece = nl == std::string_view::npos ? std::string_view{} : piece.substr(nl + 1);
            // Within a comment the text is dropped, so a long comment takes no room in carry_.
            if (!inComment_) {
                if (size_t hash = part.find('#'); hash != std::string_view::npos) {
                    part = part.substr(0, hash);
                    inComment_ = true;
                }
                // A line that ends in this piece and began in it is parsed in place, without a
                // copy. Its length is checked in line(), since the test below is skipped.
                if (nl != std::string_view::npos && carry_.empty()) {
                    if (!line(part)) return false;
                    continue;
                }
                if (carry_.size() + part.size() > maxLineBytes)
                    return fail("line " + std::to_string(lineNo_ + 1) + ": too long");
                // With pieces "0 down Ke" and "yA # x\n", carry_ grows to "0 down KeyA " and the
                // newline then passes it to line().
                carry_ += part;
            }
            if (nl != std::string_view::npos && !line(carry_)) return false;
        }
        return true;
    }

    std::expected<Script, std::string> Finish() {
        // The last line may lack a newline. Text that ended with one leaves carry_ empty and
        // inComment_ false, so no extra line is counted. A failure here shows in error_, tested
        // next.
        if (error_.empty() && (!carry_.empty() || inComment_)) line(carry_);
        if (!error_.empty()) return std::unexpected(error_);
        if (!inOrder_) sortByUpdate();
        return std::move(s_);
    }

private:
    Script s_;
    std::string carry_;       // the current line so far, when it began in an earlier piece
    bool inComment_ = false;  // the current line's '#' has been seen
    // Lines finished so far; the one being gathered is lineNo_ + 1.
    size_t lineNo_ = 0;
    bool inOrder_ = true;
    std::string error_;

    bool fail(std::string why) {
        error_ = std::move(why);
        return false;
    }

    // One whole line without its comment; ends the current line.
    bool line(std::string_view text) {
        lineNo_++;
        inComment_ = false;
        if (text.size() > maxLineBytes) return fail("line " + std::to_string(lineNo_) + ": too long");
        const words f = fields(text);
        auto e = f.empty() ? std::expected<ScriptEvent, std::string>() : parseLine(f);
        carry_.clear();  // after the words, which may point into it
        if (f.empty()) return true;
        if (!e) return fail("line " + std::to_string(lineNo_) + ": " + e.error());
        // One event earlier than its predecessor is enough to need the sort; equal updates are
        // not.
        if (!s_.Events.empty() && e->Update < s_.Events.back().Update) inOrder_ = false;
        s_.Events.push_back(*e);
        return true;
    }

    // Orders the events by update, file order within one. Recordings are in
    // order already; only a hand-written script comes here.
    void sortByUpdate() {
        std::vector<uint32_t> order(s_.Events.size());
        for (size_t i = 0; i < order.size(); i++) order[i] = static_cast<uint32_t>(i);
        // std::sort may reorder equals, so the index breaks ties: updates 5, 3, 5 give the order
        // 1, 0, 2.
        std::sort(order.begin(), order.end(), [&](uint32_t a, uint32_t b) {
            const int64_t ua = s_.Events[a].Update, ub = s_.Events[b].Update;
            return ua != ub ? ua < ub : a < b;
        });
        std::vector<ScriptEvent> sorted;
        sorted.reserve(order.size());
        for (uint32_t i : order) sorted.push_back(s_.Events[i]);
        s_.Events = std::move(sorted);
    }
};

}  // namespace

std::expected<Script, std::string> ParseScript(std::string_view text) {
    scriptReader r;
    // The result can be ignored, since the reader keeps the reason for a refusal and Finish
    // returns it.
    r.Feed(text);
    return r.Finish();
}

std::expected<Script, std::string> LoadScript(const std::string& path) {
    // Only a regular file, sized before it is read, so that neither a FIFO
    // nor a huge file can hold the program up or take its memory.
    const std::filesystem::path file = files::Utf8Path(path);
    std::error_code ec;
    if (!std::filesystem::is_regular_file(file, ec)) return std::unexpected(path + ": not a readable file");
    const auto size = std::filesystem::file_size(file, ec);
    if (ec) return std::unexpected(path + ": cannot be read");
    if (size > MaxScriptBytes) return std::unexpected(path + ": too large");
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::unexpected(path + ": cannot be read");
    // A piece at a time, never more than the size seen above (the file may grow).
    std::vector<char> piece(size_t{64} << 10);
    scriptReader r;
    size_t left = static_cast<size_t>(size);
    while (left > 0) {
        in.read(piece.data(), static_cast<std::streamsize>(std::min(piece.size(), left)));
        const auto got = static_cast<size_t>(in.gcount());
        // Nothing more came, as when the file has shrunk since it was sized; without this the loop
        // would never end.
        if (got == 0) break;
        left -= got;
        if (!r.Feed({piece.data(), got})) break;
    }
    // Tested before Finish, so a read error is not taken for the end of a shorter script. Reaching
    // the end early sets only eofbit and failbit, which bad() ignores.
    if (in.bad()) return std::unexpected(path + ": cannot be read");
    auto s = r.Finish();
    if (!s) return std::unexpected(path + ": " + s.error());
    return s;
}

// held and next carry over from call to call and belong to the caller. Events must be sorted by
// update, or a later one would hold back those behind it. With events at 0, 3 and 3, u = 0 takes
// one, 1 and 2 none, and 3 both.
void Script::Apply(int64_t u, Held& held, size_t& next) const {
    // Touches last one update, while keys, buttons, axes and the cursor stay until an event
    // changes them.
    held.Touches.clear();
    while (next < Events.size() && Events[next].Update <= u) {
        const ScriptEvent& e = Events[next++];
        switch (e.What) {
            case ScriptEvent::Kind::KeyDown:
            case ScriptEvent::Kind::KeyUp:
                // The last event wins, so a key's down and then up at the same update leave it up.
                held.Keys[static_cast<size_t>(e.K)] = e.What == ScriptEvent::Kind::KeyDown;
                break;
            case ScriptEvent::Kind::ButtonDown:
            case ScriptEvent::Kind::ButtonUp:
                // Any button or axis event, even a release, makes the pad present, and no event
                // removes it.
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

// Gives no line break; the caller adds it. Update 120 with the South button down gives "120 down
// Pad.South".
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

// Appends to out without clearing it, so the caller empties it between updates. Only differences
// are written, each stamped with u, so a key held from one update to the next adds nothing.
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
        // Widening is exact and exact() keeps the digits needed: 0.1f is written
        // 0.10000000149011612 and narrows back to the same float in Apply.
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
    // Touches are not compared with those in before: each is a new one, so the same position in
    // two successive updates gives two events.
    for (const Touch& t : after.Touches) {
        ScriptEvent e;
        e.What = ScriptEvent::Kind::Touch;
        e.X = t.X;
        e.Y = t.Y;
        add(e);
    }
}

}  // namespace platform
