#pragma once
// The landscape view's side areas carried from one draw to the next. While
// the canvas still holds the landscape last drawn into it here, the backdrop
// is not put down again: only the panel texts and the DIP button that changed
// are drawn, each changed text's old place first filled back with the
// background. The picture is the one a draw afresh makes. Where that could
// not be shown (a text off the plain background, or over another text or the
// button), the whole landscape is drawn afresh.
#include <array>
#include <cstddef>

#include "board/tilelayer.h"
#include "cabinet/machine.h"
#include "canvas/canvas.h"
#include "dipui/draw.h"
#include "dipui/screen.h"
#include "stats/panelcache.h"
#include "stats/panels.h"
#include "stats/tracker.h"

namespace cabinet {

class KeptSides {
public:
    KeptSides() = default;
    // A copy would take another canvas's address for its own.
    KeptSides(const KeptSides&) = delete;
    KeptSides& operator=(const KeptSides&) = delete;

    // The landscape of m into pic, the panels of stats over it (none when
    // null), and the DIP button at r, as dips.DrawButton(pic, r, hover, busy)
    // draws it.
    void Draw(canvas::Canvas& pic, const Machine& m, board::TileLayer& layer, const stats::Tracker* stats,
              const dipui::Screen& dips, dipui::Rect r, bool hover, bool busy);
    // Something else was drawn into pic: the next landscape there is drawn afresh.
    void Spoilt(const canvas::Canvas& pic) {
        if (&pic == holder) holder = nullptr;
    }
    // Every landscape from now on is drawn afresh until one is kept again: a
    // canvas may come back at the address of one that held it.
    void Forget() { holder = nullptr; }

private:
    // What the button showed.
    struct button {
        dipui::Rect r;
        bool hover = false, busy = false, defaults = false;
        friend bool operator==(const button&, const button&) = default;
    };

    const canvas::Canvas* holder = nullptr;  // holds the last landscape drawn here, as drawn
    std::size_t drawnCount = 0;              // of drawn: panelTextCount with panels, else 0
    std::array<stats::PanelText, stats::panelTextCount> drawn, texts;
    button drawnButton;
    stats::PanelCache panels;  // for the draws afresh
};

}  // namespace cabinet
