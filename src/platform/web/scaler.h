#pragma once
// Pictures scaled by a whole number, pixel for pixel as a browser's
// nearest-neighbour scaling draws them, into a buffer the page puts on its
// canvas. Against the picture scaled last time only the changed part is
// scaled again, and the boxes it covers are what the canvas needs anew: a
// game frame usually changes a small part of the picture.
#include <cstdint>
#include <vector>

#include "canvas/canvas.h"

namespace platform::web {

class pictureScaler {
public:
    // A box of scaled pixels.
    struct Box {
        int X = 0, Y = 0, W = 0, H = 0;
    };

    // Scales pic by s (1 or more); with sinceLast, only where it differs
    // from the last picture scaled (which must have had the same size and
    // scale). False when a changed pixel is not opaque: a browser blends
    // those, so the caller must draw the picture itself, and the next call
    // starts afresh.
    bool Scale(const canvas::Canvas& pic, int s, bool sinceLast);
    // The boxes that changed in the last Scale, top to bottom, apart.
    const std::vector<Box>& Changed() const { return changed_; }
    // The scaled pixels, RGBA, (picture width x s) wide.
    const uint32_t* Pixels() const { return scaled_.data(); }
    // Whether the last picture's size and scale were w, h and s.
    bool Holds(int w, int h, int s) const { return valid_ && last_.W == w && last_.H == h && s_ == s; }

private:
    // Scales pixels [x0, x1) of row y.
    uint32_t scaleSpan(const canvas::Canvas& pic, int y, int x0, int x1);

    canvas::Canvas last_;  // the picture scaled last
    std::vector<uint32_t> scaled_;
    std::vector<Box> changed_;
    int s_ = 0;
    bool valid_ = false;
};

}  // namespace platform::web
