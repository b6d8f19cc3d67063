#pragma once
// The statistics panels for a host that draws them in every frame: the text
// is written only when the counters changed, or when the pixels under it are
// not those it was last written over; otherwise the pixels it made then are
// copied back, which costs a small part of writing the text.
#include <cstdint>
#include <vector>

#include "canvas/canvas.h"
#include "stats/tracker.h"

namespace stats {

class PanelCache {
public:
    // Leaves c exactly as DrawPanels(c, t) would.
    void Draw(canvas::Canvas& c, const Tracker& t);

private:
    // A text's rectangle, inside the canvas.
    struct box {
        int x = 0, y = 0, w = 0, h = 0;
    };
    bool reusable(const canvas::Canvas& c, const Tracker& t) const;
    // The boxes' rows of c, in order, appended to out.
    void keep(const canvas::Canvas& c, std::vector<uint8_t>& out) const;

    bool valid = false;
    int canvasW = 0, canvasH = 0;
    bool active = false;
    Counts game, life;
    std::vector<box> boxes;
    std::vector<uint8_t> under;  // the boxes' pixels before the text was written
    std::vector<uint8_t> drawn;  // and after
};

}  // namespace stats
