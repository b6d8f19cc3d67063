#pragma once
// The plus mode's statistics panels in the landscape view's side areas, and
// the toast: a short message on a black band near the bottom of any picture.
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "canvas/canvas.h"
#include "stats/tracker.h"

namespace stats {

inline constexpr canvas::RGBA labelColour{120, 200, 255, 255};
inline constexpr canvas::RGBA white{255, 255, 255, 255};
inline constexpr canvas::RGBA headingColour{255, 220, 60, 255};
inline constexpr canvas::RGBA mutedColour{120, 130, 150, 255};
inline constexpr canvas::RGBA brandColour{255, 120, 170, 255};
inline constexpr canvas::RGBA black{0, 0, 0, 255};

// The current game on the left, all time on the right, on the 384 x 216
// landscape canvas. Reads the tracker only.
void DrawPanels(canvas::Canvas& c, const Tracker& t);

// One text of the panels, at scale 1: top left corner and colour.
struct PanelText {
    int X = 0, Y = 0;
    std::string Text;
    canvas::RGBA Colour;
    friend bool operator==(const PanelText&, const PanelText&) = default;
};
inline constexpr std::size_t panelTextCount = 26;
// Every text DrawPanels writes, in the order it writes them, into out. Its
// strings are assigned, not replaced, so a caller that keeps out allocates
// no label again.
void PanelTexts(const Tracker& t, std::array<PanelText, panelTextCount>& out);

// The toast, centred near the bottom of a canvas of any size.
void DrawToast(canvas::Canvas& c, std::string_view text);

// Decimal digits with a comma before every group of three from the right:
// 1234567 gives "1,234,567". Negative values keep their sign in front.
std::string num(int64_t v);

// Foes beaten per kick in tenths of a percent, 0 to 1000, written as "66.6%".
std::string HitRate(const Counts& c);

}  // namespace stats
