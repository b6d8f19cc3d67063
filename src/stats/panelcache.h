#pragma once
// The statistics panels for a host that draws them in every frame: each
// text is written only when it changed, or when the pixels under it are not
// those it was last written over; otherwise the pixels it made then are
// copied back, a small part of the cost of writing it.
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "stats/panels.h"
#include "stats/tracker.h"

namespace stats {

class PanelCache {
public:
    // Leaves c exactly as DrawPanels(c, t) would.
    void Draw(canvas::Canvas& c, const Tracker& t);

private:
    // One text as last written: what and where, its rectangle inside the
    // canvas, and the rectangle's rows before and after.
    struct written {
        PanelText text;
        int x = 0, y = 0, w = 0, h = 0;
        std::vector<uint8_t> under, drawn;
    };
    // Writes p onto c, or copies it back from k; k then holds p.
    static void draw(canvas::Canvas& c, const PanelText& p, written& k);

    int canvasW = 0, canvasH = 0;  // of the canvas the kept texts were written on
    std::array<written, panelTextCount> kept;
    std::array<PanelText, panelTextCount> texts;  // this draw's, kept for their strings' storage
};

}  // namespace stats
