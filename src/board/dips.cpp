/*
 * Describes the three DIP banks as data: which bits form a setting and what each value of them
 * means. Both coin fields copy one shared table and add their own entry for 0, build() joins them
 * with the other fields, and Dips() hands out the single result. The board's live switch bytes are
 * not touched here.
 */
#include "board/dips.h"

namespace board {

namespace {

using dipui::Setting;

// Coinage in the low nibble, as COIN A reads it.
std::vector<Setting> coinSettings() {
    // Covers 0x01 to 0x0F only; 0 is left to the callers, as the two coin slots differ there.
    return {
        {0x0F, "1 COIN 1 CREDIT"},   {0x0E, "1 COIN 2 CREDITS"}, {0x0D, "1 COIN 3 CREDITS"},
        {0x0C, "1 COIN 4 CREDITS"},  {0x0B, "1 COIN 5 CREDITS"}, {0x0A, "1 COIN 6 CREDITS"},
        {0x09, "1 COIN 7 CREDITS"},  {0x08, "2 COINS 1 CREDIT"}, {0x07, "2 COINS 3 CREDITS"},
        {0x06, "2 COINS 5 CREDITS"}, {0x05, "3 COINS 1 CREDIT"}, {0x04, "3 COINS 2 CREDITS"},
        {0x03, "3 COINS 4 CREDITS"}, {0x02, "4 COINS 1 CREDIT"}, {0x01, "4 COINS 3 CREDITS"},
    };
}

std::vector<Setting> coinA() {
    auto list = coinSettings();
    list.push_back({0x00, "FREE PLAY"});
    return list;
}

// COIN B has no free play: its nibble at 0 is not a valid coinage.
std::vector<Setting> coinB() {
    auto list = coinSettings();
    // Moves each value under COIN B's mask 0xF0: 0x0E becomes 0xE0, still 1 COIN 2 CREDITS.
    for (auto& s : list) s.Value = uint8_t(s.Value << 4);
    list.push_back({0x00, "INVALID", true});
    return list;
}

dipui::Spec build() {
    dipui::Spec s;
    s.Title = "TORVIK DIP SWITCHES";
    // The bytes 0xFF, 0x5A and 0xFF equal the board State's initial DSW1 to DSW3, so change both
    // together.
    s.Banks = {
        {"DIPSW1", "DSW1", 0xFF, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"DIPSW2", "DSW2", 0x5A, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"DIPSW3", "DSW3", 0xFF, {1, 2, 3, 4, 0, 0, 0, 0}},
    };
    // Each field's first number is its bank's position above, and its values stay inside its mask.
    // Bank 1 at 0x5A reads 3 lives (0x02), upright (0x00), 30K and every 70K (0x18), medium
    // (0x40), demo sounds on (0x00).
    s.Fields = {
        {0, 0x0F, "COIN A", coinA(), ""},
        {0, 0xF0, "COIN B", coinB(), ""},
        {1, 0x03, "LIVES", {{0x03, "2"}, {0x02, "3"}, {0x01, "5"}, {0x00, "7"}}, ""},
        {1, 0x04, "CABINET", {{0x00, "UPRIGHT"}, {0x04, "COCKTAIL"}}, ""},
        {1,
         0x18,
         "BONUS LIFE",
         {{0x18, "30K AND EVERY 70K"}, {0x10, "40K AND EVERY 80K"}, {0x08, "40K"}, {0x00, "50K"}},
         ""},
        {1, 0x60, "DIFFICULTY", {{0x60, "EASY"}, {0x40, "MEDIUM"}, {0x20, "HARD"}, {0x00, "HARDEST"}}, ""},
        {1, 0x80, "DEMO SOUNDS", {{0x00, "ON"}, {0x80, "OFF"}}, ""},
        {2, 0x01, "FLIP SCREEN", {{0x01, "OFF"}, {0x00, "ON", true}}, ""},
        {2, 0x02, "UPRIGHT CONTROLS", {{0x02, "SINGLE"}, {0x00, "DUAL"}}, ""},
        {2, 0x04, "SERVICE MODE", {{0x04, "OFF"}, {0x00, "ON", true}}, ""},
    };
    s.Notes = {
        "SETTINGS AS LISTED FOR THE VALDRINE BOARD. SAVED WITH YOUR SETTINGS.",
        "F3 OR RIGHT STICK CLICK RESETS ANY TIME.",
    };
    return s;
}

}  // namespace

const dipui::Spec& Dips() {
    static const dipui::Spec spec = build();
    return spec;
}

}  // namespace board
