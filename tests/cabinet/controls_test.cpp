// The machine's input bytes and the cursor, update by update, through the
// cabinet on the in-memory platform: what the keys, the mouse and a pad make
// of System, P1 and P2.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "rig.h"

namespace {

using platform::Button;
using platform::Key;

// Holds exactly the inputs named: arrow keys U D L R, pad d-pad u d l r.
void holdDirections(cabtest::Rig& r, const std::string& held) {
    const std::pair<char, Key> keys[] = {
        {'U', Key::ArrowUp}, {'D', Key::ArrowDown}, {'L', Key::ArrowLeft}, {'R', Key::ArrowRight}};
    const std::pair<char, Button> pad[] = {
        {'u', Button::DpadUp}, {'d', Button::DpadDown}, {'l', Button::DpadLeft}, {'r', Button::DpadRight}};
    // Each key is set either way, so an input missing from the string is released, not left as the
    // previous step had it.
    for (auto [c, k] : keys) r.win.Hold(k, held.find(c) != std::string::npos);
    for (auto [c, b] : pad) r.win.HoldButton(0, b, held.find(c) != std::string::npos);
}

// The direction the player byte shows: U D L R, '-' for none, '?' for a
// byte with more than one direction low.
char direction(uint8_t p) {
    // The byte is active low. Inverting it and keeping the low four bits leaves a set bit for each
    // direction shown: 0xFE gives 1, left, and 0xFB gives 4, up.
    switch (~p & 0x0F) {
        case 0:
            return '-';
        case 1:
            return 'L';
        case 2:
            return 'R';
        case 4:
            return 'U';
        case 8:
            return 'D';
        default:
            return '?';
    }
}

TEST(Controls, NewestDirectionWinsAndTheOthersTakeOverInOrder) {
    struct Case {
        std::string what;
        std::vector<std::pair<std::string, char>> steps;  // held, direction seen
    };
    // Two orders are at work. Among directions pressed in the same update the later of up, down,
    // left, right wins: from UR to UDL, down and left are new and left is taken. When the current
    // one is released with no new press, the first of that order still held takes over: RLDU
    // without U falls to down, then left, then right.
    const Case cases[] = {
        {"up over a held left, then left again", {{"L", 'L'}, {"LU", 'U'}, {"L", 'L'}}},
        {"two at once: the later of up, down, left, right", {{"UR", 'R'}, {"UDL", 'L'}, {"", '-'}}},
        {"releasing the current one of two", {{"R", 'R'}, {"RD", 'D'}, {"R", 'R'}, {"RD", 'D'}, {"D", 'D'}}},
        {"of those already held: up, then down, then left, then right",
         {{"R", 'R'}, {"RL", 'L'}, {"RLD", 'D'}, {"RLDU", 'U'}, {"RLD", 'D'}, {"RL", 'L'}, {"R", 'R'}}},
        {"a held direction stays", {{"D", 'D'}, {"D", 'D'}, {"D", 'D'}}},
        {"pad and keys are one set of directions", {{"l", 'L'}, {"lR", 'R'}, {"l", 'L'}, {"lu", 'U'}}},
        {"the same direction from both", {{"U", 'U'}, {"Uu", 'U'}, {"u", 'U'}, {"", '-'}}},
    };
    for (const Case& c : cases) {
        // A fresh rig for each case, since the chosen direction depends on what was held in
        // earlier updates.
        cabtest::Rig r;
        int n = 0;
        for (const auto& [held, want] : c.steps) {
            holdDirections(r, held);
            ASSERT_TRUE(r.Step().IsOk());
            ++n;
            EXPECT_EQ(direction(r.B().P1), want) << c.what << ", update " << n;
            EXPECT_EQ(r.B().P2, r.B().P1) << "both players share the controls";
            // Bits 6 and 7 belong to no control here and must stay high.
            EXPECT_EQ(r.B().P1 & 0xC0, 0xC0);
        }
    }
}

TEST(Controls, FireButtons) {
    struct Case {
        std::vector<Key> keys;
        Button pad;  // Guide: none
        uint8_t want;
    };
    // The first fire button clears bit 4 and the second bit 5, on top of the directions: Z with
    // down is 0xFF less 0x10 and 0x08, or 0xE7. The last row holds inputs that must leave the
    // player bytes alone; West, for one, is a start and shows in System.
    const Case cases[] = {
        {{}, Button::Guide, 0xFF},
        {{Key::KeyZ}, Button::Guide, 0xEF},
        {{Key::Space}, Button::Guide, 0xEF},
        {{Key::ControlLeft}, Button::Guide, 0xEF},
        {{}, Button::South, 0xEF},
        {{Key::KeyX}, Button::Guide, 0xDF},
        {{Key::AltLeft}, Button::Guide, 0xDF},
        {{}, Button::East, 0xDF},
        {{Key::KeyZ, Key::KeyX}, Button::Guide, 0xCF},
        {{Key::KeyZ, Key::ArrowDown}, Button::Guide, 0xE7},
        {{Key::KeyC, Key::Enter}, Button::West, 0xFF},
    };
    for (const Case& c : cases) {
        cabtest::Rig r;
        for (Key k : c.keys) r.win.Hold(k);
        if (c.pad != Button::Guide) r.win.HoldButton(0, c.pad);
        // Read after two updates, so the bits have to follow the hold and not just the press.
        ASSERT_TRUE(r.Step(2).IsOk());
        // c refers into the array itself, so the pointer difference is the row's index.
        EXPECT_EQ(r.B().P1, c.want) << "case " << (&c - cases);
        EXPECT_EQ(r.B().P2, c.want);
    }
}

// Script letters: c Digit5, s Digit6, 1 Digit1, 2 Digit2, S pad select,
// T pad start, X pad left face button.
void holdSystem(cabtest::Rig& r, const std::string& held) {
    const std::pair<char, Key> keys[] = {
        {'c', Key::Digit5}, {'s', Key::Digit6}, {'1', Key::Digit1}, {'2', Key::Digit2}};
    const std::pair<char, Button> pad[] = {{'S', Button::Select}, {'T', Button::Start}, {'X', Button::West}};
    for (auto [ch, k] : keys) r.win.Hold(k, held.find(ch) != std::string::npos);
    for (auto [ch, b] : pad) r.win.HoldButton(0, b, held.find(ch) != std::string::npos);
}

TEST(Controls, SystemByteCoinPulseStartsAndService) {
    struct Case {
        std::string what;
        std::vector<std::pair<std::string, uint8_t>> steps;  // held, System seen
    };
    // Low bits in System are coin 0, service 1, first start 3 and second start 4; all but the last
    // together make 0xFF - 1 - 2 - 8 = 0xF4. A coin pulse lasts four updates from its latest
    // press: pressed in updates 1 and 3, it ends after 6, not 4. Pad select coins on release, and
    // while it is held Start is no start, which leaves ST at 0xFF.
    const Case cases[] = {
        {"a held coin key pulses four updates once",
         {{"c", 0xFE}, {"c", 0xFE}, {"c", 0xFE}, {"c", 0xFE}, {"c", 0xFF}, {"c", 0xFF}, {"", 0xFF}}},
        {"a second coin during the pulse restarts it",
         {{"c", 0xFE}, {"", 0xFE}, {"c", 0xFE}, {"", 0xFE}, {"", 0xFE}, {"", 0xFE}, {"", 0xFF}}},
        {"service is low while held", {{"s", 0xFD}, {"s", 0xFD}, {"", 0xFF}}},
        {"start keys", {{"1", 0xF7}, {"2", 0xEF}, {"12", 0xE7}, {"", 0xFF}}},
        {"pad starts", {{"T", 0xF7}, {"X", 0xEF}, {"ST", 0xFF}}},
        {"a select tap is a coin on its release",
         {{"S", 0xFF}, {"", 0xFE}, {"", 0xFE}, {"", 0xFE}, {"", 0xFE}, {"", 0xFF}}},
        {"coin, service and start together", {{"cs1", 0xF4}}},
    };
    for (const Case& c : cases) {
        cabtest::Rig r;
        int n = 0;
        for (const auto& [held, want] : c.steps) {
            holdSystem(r, held);
            ASSERT_TRUE(r.Step().IsOk());
            ++n;
            EXPECT_EQ(r.B().System, want) << c.what << ", update " << n;
        }
    }
}

// Any whole-pixel move or new click sets the count of still updates back to zero, and the cursor
// hides once that count passes 120.
TEST(Controls, CursorHidesAfter120StillUpdatesAndReturnsAtOnce) {
    cabtest::Rig r;
    r.win.MoveCursor(10.2, 20.9);
    ASSERT_TRUE(r.Step().IsOk());  // moved from (0, 0)
    // Positions are cut to whole pixels: 10.2, 20.9 becomes 10, 20.
    EXPECT_EQ(r.cab->Look().Mouse[0], 10);
    EXPECT_EQ(r.cab->Look().Mouse[1], 20);
    // These 119 and the one after the sub-pixel move make 120 still updates, the last count at
    // which the cursor shows.
    ASSERT_TRUE(r.Step(119).IsOk());
    r.win.MoveCursor(10.7, 20.1);  // the same whole pixel: still
    ASSERT_TRUE(r.Step(1).IsOk());
    EXPECT_FALSE(r.win.CursorHidden()) << "120 still updates";
    ASSERT_TRUE(r.Step(1).IsOk());
    EXPECT_TRUE(r.win.CursorHidden()) << "121 still updates";

    r.win.MoveCursor(11, 20);
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_FALSE(r.win.CursorHidden()) << "a move shows it";
    // The update with the move counts as none, so it again takes 121 more to hide.
    ASSERT_TRUE(r.Step(121).IsOk());
    EXPECT_TRUE(r.win.CursorHidden());

    // The button stays down to the end of the test; only the update in which it goes down restarts
    // the count.
    r.win.HoldMouse();
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_FALSE(r.win.CursorHidden()) << "a click shows it";
    ASSERT_TRUE(r.Step(120).IsOk());
    EXPECT_FALSE(r.win.CursorHidden()) << "a held button is no activity after its press";
    ASSERT_TRUE(r.Step().IsOk());
    EXPECT_TRUE(r.win.CursorHidden());
}

}  // namespace
