#pragma once
// A machine-independent description of DIP switch banks: which bits form
// which setting, what each value is called, and where the switches sit.
// A bit that is 0 is a switch in the ON position.
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dipui {

// One named value of a field; Value has no bit outside the field's mask.
struct Setting {
    uint8_t Value = 0;
    std::string Name;
    bool Warn = false;  // shown in the warning colour
};

// One setting row: a group of bits of one bank.
struct Field {
    int Bank = 0;
    uint8_t Mask = 0;
    std::string Name;
    std::vector<Setting> Settings;  // in the order a click steps through them
    std::string Other;              // name of an unlisted value; empty means "?"

    // The first setting whose Value is v's bits under Mask, or nullptr.
    const Setting* match(uint8_t v) const;
    // The name of v's setting; bits outside Mask never matter. Refers into
    // this field (or to a literal), so it lives as long as the field.
    std::string_view Describe(uint8_t v) const;
};

struct Bank {
    std::string Name;  // also the prefix of switch references
    std::string Port;  // the board input the bank drives
    uint8_t Default = 0xFF;
    std::array<int, 8> Switch{};  // printed switch number of bit k, 0 for none

    // The lowest bit carrying switch number n, or -1.
    int bitFor(int n) const;
};

struct Spec {
    std::string Title;
    std::vector<Bank> Banks;  // one to three
    std::vector<Field> Fields;
    std::vector<std::string> Notes;

    // Every bank's factory value, in bank order.
    std::vector<uint8_t> Defaults() const;
};

}  // namespace dipui
