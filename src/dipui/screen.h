#pragma once
// The DIP screen: its clickable elements and their layout on the 384 x 216
// canvas, what each does, keyboard focus, and the comparison of the switches
// with the values the machine started with and with the factory values.
// It reaches the machine only through its callbacks.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"
#include "dipui/draw.h"
#include "dipui/spec.h"

namespace dipui {

// Element kinds, in the order they appear in the element list.
inline constexpr int hitSwitch = 0;
inline constexpr int hitSetting = 1;
inline constexpr int hitReset = 2;
inline constexpr int hitDefaults = 3;
inline constexpr int hitClose = 4;

// One clickable element; fields its kind does not use are 0.
struct Hit {
    Rect R;
    int kind = 0;
    int bank = 0;  // switch: bank index
    int bit = 0;   // switch: bit 0 to 7 of the bank byte
    int fld = 0;   // setting row: index into the spec's Fields
};

struct Screen {
    const dipui::Spec* Spec = nullptr;             // shared, never changed
    std::function<uint8_t(int bank)> Get;          // required
    std::function<void(int bank, uint8_t v)> Set;  // required
    std::function<void()> OnReset;                 // optional: restarts the machine
    std::function<void()> Changed;                 // optional: told after switch values changed
    std::function<void(std::string_view)> Say;     // optional: a short message for the user
    bool Open = false;
    int Focus = -1;             // index into Hits(), -1 for none
    std::vector<uint8_t> Boot;  // the values the machine last started with
    int Frames = 0;             // set by the host before each draw; drives blinking

    // A closed screen with nothing focused and Boot taken from get. The spec
    // must outlive the screen.
    static Screen New(const dipui::Spec& spec, std::function<uint8_t(int)> get,
                      std::function<void(int, uint8_t)> set);

    void Snapshot();
    bool AtDefaults() const;
    bool Pending() const;

    // Layout, which depends only on the numbers of banks and fields.
    int bankY(int i) const;
    int bankBodyH() const;
    int rowH() const;
    int resetY() const;

    // Every element, rebuilt at each call: the wired switches bank by bank,
    // the setting rows, then RESET, DEFAULTS and CLOSE.
    std::vector<Hit> Hits() const;
    // The index of the first element containing (x, y), or -1.
    int At(int x, int y) const;

    void set(int bank, uint8_t v);
    void Click(const Hit& h);
    bool ClickAt(int x, int y);
    void Activate();
    void Move(int d);
    void Hover(int x, int y);
    void Reset();

    // The physical switches of a field, such as DIPSW1-1..4.
    std::string switchRange(const Field& f) const;

    // The whole screen, into a 384 x 216 canvas.
    void Draw(canvas::Canvas& c) const;
    // The button that opens the screen; busy draws it disabled.
    void DrawButton(canvas::Canvas& c, Rect r, bool hover, bool busy) const;

private:
    // Whether a bank value differs from what the machine booted with; a bank
    // missing from Boot (a host that shortened it) counts as changed.
    bool changedFromBoot(int bank, uint8_t v) const { return size_t(bank) >= Boot.size() || v != Boot[bank]; }
};

}  // namespace dipui
