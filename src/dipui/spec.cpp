/*
 * Translates between raw bank bytes and the spec's names, settings and switch numbers by short
 * linear searches in which the first match wins.
 */
#include "dipui/spec.h"

namespace dipui {

const Setting* Field::match(uint8_t v) const {
    // With Mask 0x0C, a bank value of 0xF7 is looked up as 0x04.
    const uint8_t bits = v & Mask;
    for (const auto& s : Settings)
        if (s.Value == bits) return &s;
    return nullptr;
}

std::string_view Field::Describe(uint8_t v) const {
    if (const Setting* s = match(v)) return s->Name;
    if (!Other.empty()) return Other;
    return "?";
}

int Bank::bitFor(int n) const {
    for (int k = 0; k < int(Switch.size()); ++k)
        if (Switch[k] == n) return k;
    return -1;
}

std::vector<uint8_t> Spec::Defaults() const {
    std::vector<uint8_t> out;
    out.reserve(Banks.size());
    for (const auto& b : Banks) out.push_back(b.Default);
    return out;
}

}  // namespace dipui
