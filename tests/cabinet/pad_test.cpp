// The gamepad tracker, poll by poll: merged pads, the stick threshold, the
// select/start chord, the coin tap and the edges.
#include "cabinet/pad.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using platform::Button;
using platform::Gamepad;

// The flags that are on, by name, in their order.
std::string on(const cabinet::padState& s) {
    const std::pair<bool, const char*> flags[] = {
        {s.padLeft, "padLeft"}, {s.padRight, "padRight"}, {s.padUp, "padUp"},       {s.padDown, "padDown"},
        {s.fire1, "fire1"},     {s.fire2, "fire2"},       {s.accept, "accept"},     {s.back, "back"},
        {s.start1, "start1"},   {s.start2, "start2"},     {s.coinTap, "coinTap"},   {s.viewTap, "viewTap"},
        {s.plusTap, "plusTap"}, {s.dipsTap, "dipsTap"},   {s.resetTap, "resetTap"}, {s.quitHold, "quitHold"},
    };
    std::string out;
    for (auto [set, name] : flags) {
        if (!set) continue;
        if (!out.empty()) out += ' ';
        out += name;
    }
    return out;
}

// One pad holding the buttons named by letters: S select, T start, A bottom,
// B right, X left, Y top face button, R right and L left shoulder, r right
// and l left stick click.
Gamepad holding(const std::string& letters) {
    Gamepad p;
    for (char c : letters) {
        const std::string codes = "STABXYRLrl";
        const Button buttons[] = {Button::Select,        Button::Start,        Button::South,
                                  Button::East,          Button::West,         Button::North,
                                  Button::RightShoulder, Button::LeftShoulder, Button::RightStick,
                                  Button::LeftStick};
        p.Buttons[static_cast<size_t>(buttons[codes.find(c)])] = true;
    }
    return p;
}

struct Step {
    std::string held;  // on one pad
    int repeat;        // polls with this input
    std::string want;  // flags on at each of them
};

TEST(PadTracker, SequencesOfPolls) {
    struct Case {
        std::string what;
        std::vector<Step> steps;
    };
    const Case cases[] = {
        {"select tapped for 39 updates is a coin", {{"S", 39, ""}, {"", 1, "coinTap"}, {"", 2, ""}}},
        {"select held for 40 updates is nothing", {{"S", 40, ""}, {"", 1, ""}}},
        {"the chord quits on its 60th update, once",
         {{"S", 1, ""}, {"ST", 59, ""}, {"ST", 1, "quitHold"}, {"ST", 200, ""}, {"", 1, ""}}},
        {"a chord broken early quits nothing and is no coin",
         {{"S", 5, ""}, {"ST", 30, ""}, {"S", 3, ""}, {"", 1, ""}}},
        {"a chord that starts again counts afresh",
         {{"ST", 30, ""}, {"S", 1, ""}, {"ST", 59, ""}, {"ST", 1, "quitHold"}}},
        {"start alone is start 1", {{"T", 2, "start1"}, {"", 1, ""}}},
        {"start1 waits for the update after select's release",
         {{"S", 2, ""}, {"ST", 3, ""}, {"T", 1, ""}, {"T", 2, "start1"}}},
        {"start 2 is off while the chord lasts",
         {{"X", 1, "start2"}, {"XST", 3, ""}, {"XS", 1, "start2"}, {"Y", 1, "start2"}}},
        {"faces: fire and the screen's accept and back", {{"A", 2, "fire1 accept"}, {"B", 1, "fire2 back"}}},
        {"shoulders and stick clicks act on their press only",
         {{"R", 1, "viewTap"},
          {"R", 2, ""},
          {"", 1, ""},
          {"RL", 1, "viewTap plusTap"},
          {"lr", 1, "dipsTap resetTap"},
          {"lr", 1, ""}}},
    };
    for (const Case& c : cases) {
        cabinet::padTracker t;
        int poll = 0;
        for (const Step& s : c.steps) {
            const std::vector<Gamepad> pads{holding(s.held)};
            for (int i = 0; i < s.repeat; ++i) {
                ++poll;
                ASSERT_EQ(on(t.poll(pads)), s.want) << c.what << ", poll " << poll;
            }
        }
    }
}

TEST(PadTracker, DirectionsFromTheDpadAndPastHalfOfTheStick) {
    struct Case {
        Button dpad;  // Guide: none
        float x, y;
        std::string want;
    };
    const Case cases[] = {
        {Button::Guide, -0.5f, 0.5f, ""},
        {Button::Guide, -0.51f, 0, "padLeft"},
        {Button::Guide, 0.6f, -0.6f, "padRight padUp"},
        {Button::Guide, 0, 0.9f, "padDown"},
        {Button::DpadLeft, 0, 0, "padLeft"},
        {Button::DpadRight, 0, 0, "padRight"},
        {Button::DpadUp, 0, 0, "padUp"},
        {Button::DpadDown, -1, 0, "padLeft padDown"},
    };
    for (const Case& c : cases) {
        Gamepad p;
        if (c.dpad != Button::Guide) p.Buttons[static_cast<size_t>(c.dpad)] = true;
        p.Axes[0] = c.x;
        p.Axes[1] = c.y;
        p.Axes[2] = -1;  // the right stick is not used
        cabinet::padTracker t;
        EXPECT_EQ(on(t.poll(std::vector<Gamepad>{p})), c.want) << c.x << "," << c.y;
    }
}

TEST(PadTracker, PadsMergeAndOnlyStandardOnesCount) {
    cabinet::padTracker t;
    Gamepad odd = holding("A");
    odd.Standard = false;
    EXPECT_EQ(on(t.poll(std::vector<Gamepad>{odd})), "");
    EXPECT_FALSE(t.connected);
    EXPECT_EQ(on(t.poll(std::vector<Gamepad>{})), "");

    // Select on one pad and start on another make the chord.
    const std::vector<Gamepad> two{holding("S"), holding("TB"), odd};
    std::string last;
    for (int i = 0; i < 60; ++i) last = on(t.poll(two));
    EXPECT_EQ(last, "fire2 back quitHold");
    EXPECT_TRUE(t.connected);
}

}  // namespace
