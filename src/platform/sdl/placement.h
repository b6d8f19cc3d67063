#pragma once
// Where the screen image the game draws on lies in the window: window units
// to device pixels (high-DPI displays have more than one per unit), then the
// screen image fitted into the drawable, centred, at the largest scale that
// fits. The cabinet's screen is the drawable itself, so its scale is 1; the
// error window's 320 x 240 screen is shown three times as large.
#include <algorithm>

namespace platform::sdl {

struct placement {
    double unitX = 1, unitY = 1;  // device pixels per window unit
    double k = 1;                 // device pixels per screen pixel
    double ox = 0, oy = 0;        // the screen's top left corner, in device pixels
    int screenW = 1, screenH = 1;
    int drawW = 1, drawH = 1;

    static placement of(int windowW, int windowH, int drawableW, int drawableH, int screenW, int screenH) {
        placement p;
        p.drawW = std::max(drawableW, 1);
        p.drawH = std::max(drawableH, 1);
        p.unitX = windowW > 0 ? static_cast<double>(p.drawW) / windowW : 1;
        p.unitY = windowH > 0 ? static_cast<double>(p.drawH) / windowH : 1;
        p.screenW = std::max(screenW, 1);
        p.screenH = std::max(screenH, 1);
        p.k = std::min(static_cast<double>(p.drawW) / p.screenW, static_cast<double>(p.drawH) / p.screenH);
        p.ox = (p.drawW - p.screenW * p.k) / 2;
        p.oy = (p.drawH - p.screenH * p.k) / 2;
        return p;
    }

    // A position in window units, such as the cursor's, in screen pixels.
    double screenX(double windowX) const { return (windowX * unitX - ox) / k; }
    double screenY(double windowY) const { return (windowY * unitY - oy) / k; }
    // A position given as a fraction of the window, as touches come.
    double screenXOfFraction(double fx) const { return (fx * drawW - ox) / k; }
    double screenYOfFraction(double fy) const { return (fy * drawH - oy) / k; }
};

}  // namespace platform::sdl
