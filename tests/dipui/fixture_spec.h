#pragma once
// A small two-bank description for the screen tests: a warned one-bit field,
// a field with an unlisted value, a field whose mask has a gap and a bank
// whose switches are numbered backwards.
#include "dipui/spec.h"

namespace diptest {

inline dipui::Spec twoBanks() {
    dipui::Spec s;
    s.Title = "TEST SWITCHES";
    s.Banks = {
        {"SWA", "INA", 0xFF, {1, 2, 3, 4, 5, 6, 7, 8}},
        {"SWB", "INB", 0x0F, {8, 7, 6, 5, 0, 0, 0, 0}},
    };
    s.Fields = {
        {0, 0x01, "ONE", {{0x01, "OFF"}, {0x00, "ON", true}}, ""},
        {0, 0x06, "PAIR", {{0x06, "A"}, {0x04, "B"}, {0x02, "C"}}, ""},
        {0, 0xB0, "GAP", {{0xB0, "X"}, {0x00, "Y"}}, "OTHER"},
        {1, 0x0F, "REVERSED", {{0x0F, "ALL OFF"}, {0x00, "ALL ON"}}, ""},
    };
    s.Notes = {"A NOTE."};
    return s;
}

}  // namespace diptest
