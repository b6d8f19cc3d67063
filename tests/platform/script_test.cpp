/*
 * Feeds short texts of timed input events to the parser and checks the held state they give at
 * each update, the message for each text it refuses, and the way back from states to text. Parsed
 * events are sorted by update, and play walks through them with one state and one position, so
 * updates have to be taken in rising order from 0. The last test goes full circle: random states
 * become events, events become lines, and the parsed lines must give the same events and states
 * again.
 */
#include "platform/script.h"

#include <gtest/gtest.h>

#include <random>

namespace {

using platform::Held;
using platform::Key;
using platform::ParseScript;

// The held state at each update 0..n-1 as a script gives it.
std::vector<Held> play(const platform::Script& s, int n) {
    std::vector<Held> out;
    Held h;
    // The position of the next event not yet applied. Apply moves it on and changes h in place, so
    // both have to be kept from one update to the next.
    size_t next = 0;
    for (int u = 0; u < n; u++) {
        s.Apply(u, h, next);
        out.push_back(h);
    }
    return out;
}

TEST(Script, KeysHoldFromTheirUpdateOn) {
    // Covers a comment line, a blank line and a comment behind an event; none of them may disturb
    // the events around them.
    auto s = ParseScript(
        "# a coin, then start\n120 down Digit5\n124 up Digit5\n\n130 down Digit1  # start\n131 up Digit1\n");
    ASSERT_TRUE(s) << s.error();
    auto held = play(*s, 140);
    auto down = [&](int u, Key k) { return held[u].Keys[static_cast<size_t>(k)]; };
    EXPECT_FALSE(down(119, Key::Digit5));
    EXPECT_TRUE(down(120, Key::Digit5));
    EXPECT_TRUE(down(123, Key::Digit5));
    // A key counts as up in the very update that releases it: down at 120 and up at 124 makes four
    // held updates, 120 to 123.
    EXPECT_FALSE(down(124, Key::Digit5));
    EXPECT_TRUE(down(130, Key::Digit1));
    EXPECT_FALSE(down(131, Key::Digit1));
}

TEST(Script, PadMouseAndTouches) {
    auto s = ParseScript(
        "5 down Pad.Start\n5 axis Pad.LeftX -0.75\n6 mouse 576 324.5\n6 down Mouse\n7 touch 10 20\n");
    ASSERT_TRUE(s) << s.error();
    auto held = play(*s, 9);
    // The pad exists only from the first event that names it, here at update 5.
    EXPECT_FALSE(held[4].PadPresent);
    EXPECT_TRUE(held[5].PadPresent);
    EXPECT_TRUE(held[5].Pad.Held(platform::Button::Start));
    EXPECT_FLOAT_EQ(held[5].Pad.Axes[0], -0.75f);
    EXPECT_EQ(held[6].CursorX, 576);
    EXPECT_EQ(held[6].CursorY, 324.5);
    EXPECT_TRUE(held[6].MouseLeft);
    ASSERT_EQ(held[7].Touches.size(), 1u);
    EXPECT_EQ(held[7].Touches[0].X, 10);
    EXPECT_TRUE(held[8].Touches.empty()) << "a touch begins once";
}

TEST(Script, EventsOutOfOrderAreSortedKeepingFileOrderWithinAnUpdate) {
    // Sorting by update alone is not enough: if the two lines of update 10 changed places, the key
    // would end up released.
    auto s = ParseScript("10 up KeyZ\n5 down KeyZ\n10 down KeyZ\n");
    ASSERT_TRUE(s) << s.error();
    auto held = play(*s, 11);
    EXPECT_TRUE(held[5].Keys[static_cast<size_t>(Key::KeyZ)]);
    EXPECT_TRUE(held[10].Keys[static_cast<size_t>(Key::KeyZ)]) << "the later line of update 10 wins";
}

TEST(Script, ErrorsNameTheLine) {
    using namespace std::string_view_literals;
    struct Case {
        std::string_view text;
        const char* error;
    };
    const Case cases[] = {
        {"x down Digit5", "line 1: bad update number \"x\""},
        {"-1 down Digit5", "line 1: bad update number \"-1\""},
        {"\n1 press Digit5", "line 2: unknown action \"press\""},
        {"1 down Digit55", "line 1: unknown key or button \"Digit55\""},
        {"1 down Pad.Turbo", "line 1: unknown key or button \"Pad.Turbo\""},
        {"1 down", "line 1: down takes one name"},
        {"1", "line 1: missing action"},
        {"1 axis Pad.LeftX 2", "line 1: axis value must be between -1 and 1: \"2\""},
        {"1 axis Pad.LeftX nan", "line 1: axis value must be between -1 and 1: \"nan\""},
        {"1 axis Pad.Trigger 0", "line 1: unknown axis \"Pad.Trigger\""},
        {"1 mouse 1", "line 1: mouse takes x and y"},
        {"1 touch 1 1e300", "line 1: bad position"},
        {"99999999999999999999 down KeyZ", "line 1: bad update number \"99999999999999999999\""},
        {"1 down KeyZ\0more"sv, "not a text file"},
        {"1 dips 255 90 255", "line 1: dips is a start condition: only at update 0"},
        {"0 dips 255 90", "line 1: dips takes three banks"},
        {"0 dips 255 256 0", "line 1: bank must be 0 to 255: \"256\""},
        {"0 dips 255 -1 0", "line 1: bank must be 0 to 255: \"-1\""},
    };
    for (const Case& c : cases) {
        auto s = ParseScript(c.text);
        // Fatal, because error() may be read only when there is no value.
        ASSERT_FALSE(s) << c.text;
        EXPECT_EQ(s.error(), c.error);
    }
}

TEST(Script, TheDipsLineIsAStartConditionNotInput) {
    auto s = ParseScript("0 down KeyZ\n0 dips 255 90 7\n2 up KeyZ\n");
    ASSERT_TRUE(s) << s.error();
    EXPECT_EQ(s->StartDips(), (std::array<uint8_t, 3>{255, 90, 7}));
    // The dips line keeps its place among the events, second within update 0, and is written back
    // just as it was read.
    EXPECT_EQ(platform::FormatEvent(s->Events[1]), "0 dips 255 90 7");
    auto held = play(*s, 3);
    Held want;
    want.Keys[static_cast<size_t>(Key::KeyZ)] = true;
    EXPECT_EQ(held[0].Keys, want.Keys) << "nothing else is held";
    EXPECT_FALSE(held[0].PadPresent);
    EXPECT_FALSE(held[0].MouseLeft);
    // Without such a line there are no start dips at all, which differs from three banks of 0.
    EXPECT_FALSE(ParseScript("0 down KeyZ\n")->StartDips());
}

// What a recording writes, a replay reads back to the same held states.
TEST(Script, RecordedDifferencesReplayExactly) {
    std::mt19937 rng(7);
    std::vector<Held> states;
    Held h;
    for (int u = 0; u < 500; u++) {
        h.Touches.clear();
        // Values 6 and 7 change nothing, so some updates produce no events.
        int change = static_cast<int>(rng() % 8);
        if (change == 0) h.Keys[rng() % platform::KeyCount] ^= true;
        if (change == 1) h.Pad.Buttons[rng() % platform::ButtonCount] ^= true;
        if (change == 2)
            h.Pad.Axes[rng() % platform::AxisCount] = static_cast<float>(rng() % 2001) / 1000.0f - 1.0f;
        if (change == 3) h.CursorX = (rng() % 20000) / 7.0, h.CursorY = rng() % 700;
        if (change == 4) h.MouseLeft = !h.MouseLeft;
        if (change == 5) h.Touches.push_back({static_cast<double>(rng() % 1000), 3.25});
        // Mirrors the script's rule that a pad appears with its first event; otherwise the states
        // could not be told in events.
        if (change == 1 || change == 2) h.PadPresent = true;
        states.push_back(h);
    }
    std::vector<platform::ScriptEvent> events;
    // Starts with nothing held, the same state play starts from, so the first difference describes
    // all of update 0.
    Held prev;
    for (int u = 0; u < 500; u++) {
        platform::DiffHeld(u, prev, states[u], events);
        prev = states[u];
    }
    std::string text;
    for (const auto& e : events) text += platform::FormatEvent(e) + "\n";
    auto s = ParseScript(text);
    ASSERT_TRUE(s) << s.error();
    // Exact equality of events, axis and cursor numbers included, so the text must not lose any
    // digits.
    EXPECT_EQ(s->Events, events);
    auto replayed = play(*s, 500);
    for (int u = 0; u < 500; u++) {
        Held want = states[u];
        ASSERT_EQ(replayed[u].Keys, want.Keys) << u;
        ASSERT_EQ(replayed[u].Pad.Buttons, want.Pad.Buttons) << u;
        ASSERT_EQ(replayed[u].Pad.Axes, want.Pad.Axes) << u;
        ASSERT_EQ(replayed[u].CursorX, want.CursorX) << u;
        ASSERT_EQ(replayed[u].MouseLeft, want.MouseLeft) << u;
        ASSERT_EQ(replayed[u].Touches.size(), want.Touches.size()) << u;
    }
}

}  // namespace
