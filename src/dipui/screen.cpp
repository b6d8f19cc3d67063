/*
 * Turns clicks, focus moves and hovering into changes of the switch bytes, which are read and
 * written through Get and Set rather than kept here. A position is looked up in the element list
 * and becomes the focus, and both mouse and keyboard then end in Click. Boot holds the bytes of
 * the last snapshot: Pending compares against it, while AtDefaults compares against the spec.
 */
#include "dipui/screen.h"

#include <algorithm>
#include <utility>

namespace dipui {

Screen Screen::New(const dipui::Spec& spec, std::function<uint8_t(int)> get,
                   std::function<void(int, uint8_t)> set) {
    Screen s;
    // Only the address is kept, so a temporary spec would leave the screen with a dangling
    // pointer.
    s.Spec = &spec;
    s.Get = std::move(get);
    s.Set = std::move(set);
    // Calls Get for each bank, so Spec and Get have to be set before this.
    s.Snapshot();
    return s;
}

void Screen::Snapshot() {
    std::vector<uint8_t> boot;
    boot.reserve(Spec->Banks.size());
    for (int i = 0; i < int(Spec->Banks.size()); ++i) boot.push_back(Get(i));
    // Replaced only once every bank has been read, so a Get that throws leaves the old Boot whole.
    Boot = std::move(boot);
}

bool Screen::AtDefaults() const {
    for (int i = 0; i < int(Spec->Banks.size()); ++i)
        if (Get(i) != Spec->Banks[i].Default) return false;
    return true;
}

bool Screen::Pending() const {
    for (int i = 0; i < int(Spec->Banks.size()); ++i)
        if (changedFromBoot(i, Get(i))) return true;
    return false;
}

// Writes one bank and then notifies, so Changed already sees the new value through Get.
void Screen::set(int bank, uint8_t v) {
    Set(bank, v);
    if (Changed) Changed();
}

// A hit that names no bank, bit or field of the spec does nothing, so no
// index outside the spec ever reaches Get or Set.
void Screen::Click(const Hit& h) {
    const int banks = int(Spec->Banks.size());
    switch (h.kind) {
        case hitSwitch:
            if (h.bank < 0 || h.bank >= banks || h.bit < 0 || h.bit > 7) return;
            set(h.bank, uint8_t(Get(h.bank) ^ (1u << h.bit)));
            break;
        case hitSetting: {
            if (h.fld < 0 || h.fld >= int(Spec->Fields.size())) return;
            const Field& f = Spec->Fields[h.fld];
            // An empty Settings has no front() to step to, so such a row ignores clicks.
            if (f.Bank < 0 || f.Bank >= banks || f.Settings.empty()) return;
            // Step to the entry after the current one, wrapping; bits that
            // match no entry start again at the first.
            const uint8_t v = Get(f.Bank);
            const Setting* cur = f.match(v);
            const Setting* next = &f.Settings.front();
            // match returns a pointer into the Settings vector, so cur + 1 is the following entry;
            // the last one keeps the wrap to the front.
            if (cur && cur != &f.Settings.back()) next = cur + 1;
            set(f.Bank, uint8_t((v & ~f.Mask) | next->Value));
            break;
        }
        case hitReset:
            Reset();
            break;
        case hitDefaults: {
            const auto defaults = Spec->Defaults();
            // Calls the Set callback directly rather than set(), so Changed fires once after the
            // last bank and not once per bank.
            for (int i = 0; i < int(defaults.size()); ++i) Set(i, defaults[i]);
            if (Changed) Changed();
            if (Say) Say("FACTORY SETTINGS");
            break;
        }
        case hitClose:
            Open = false;
            break;
        default:
            break;
    }
}

bool Screen::ClickAt(int x, int y) {
    const int i = At(x, y);
    if (i < 0) return false;
    Focus = i;
    Click(Hits()[i]);
    return true;
}

void Screen::Activate() {
    const auto hits = Hits();
    // Focus can be -1 or beyond the list, and then nothing happens.
    if (Focus >= 0 && Focus < int(hits.size())) Click(hits[Focus]);
}

void Screen::Move(int d) {
    // With nothing focused, the first move lands on element 0 whatever d is.
    if (Focus < 0) {
        Focus = 0;
        return;
    }
    const int64_t n = int64_t(Hits().size());
    // Adding n before the second remainder keeps a backward step positive: from 0 with d = -1 and
    // n = 10, (-1 + 10) % 10 gives 9. n is at least 3, since RESET, DEFAULTS and CLOSE are in
    // every list.
    Focus = int(((int64_t{Focus} + d) % n + n) % n);
}

void Screen::Hover(int x, int y) {
    if (const int i = At(x, y); i >= 0) Focus = i;
}

// The new Boot is taken after the restart, so it holds what the machine reads.
void Screen::Reset() {
    if (OnReset) OnReset();
    Snapshot();
    if (Say) Say("MACHINE RESET");
}

std::string Screen::switchRange(const Field& f) const {
    const Bank& b = Spec->Banks[f.Bank];
    // Both start outside the switch numbers 1 to 8, so the first bit found replaces them.
    int lo = 9, hi = 0;
    for (int k = 0; k < 8; ++k)
        if (f.Mask >> k & 1) {
            lo = std::min(lo, b.Switch[k]);
            hi = std::max(hi, b.Switch[k]);
        }
    std::string out = b.Name + "-" + std::to_string(lo);
    if (hi == lo) return out;
    // Neighbours are joined by a comma and wider spans by dots: 5 and 6 give "5,6", 1 to 4 give
    // "1..4".
    return out + (hi == lo + 1 ? "," : "..") + std::to_string(hi);
}

}  // namespace dipui
