// The picture of the current view, shown centred at the largest scale that
// fits the screen; and the mapping of screen positions back onto it.
#include <algorithm>
#include <cmath>

#include "board/gfx.h"
#include "cabinet/cabinet.h"
#include "cabinet/padlogic.h"
#include "stats/panels.h"

namespace cabinet {

canvas::Canvas& Cabinet::compose() {
    if (dip.Open) {
        dip.Frames = frames;  // its blinking
        dip.Draw(dipImg);
        return dipImg;
    }
    // Both pictures straight from the board, the same bytes as rendering
    // sideways, turning upright and composing, in a fraction of the time.
    if (view == classicView) {
        b->RenderUpright(*gfx, up);
        return up;
    }
    b->DrawLandscape(*gfx, land);
    if (plus) stats::DrawPanels(land, tr);
    dip.DrawButton(land, dipButton, hoverBtn, tr.Active);
    return land;
}

void Cabinet::Draw(platform::Screen& dst) {
    canvas::Canvas& pic = compose();
    if (toastT > 0) stats::DrawToast(pic, toast);
    shown = &pic;

    if (!screen || screen->W() != pic.W || screen->H() != pic.H) screen = win->NewTexture(pic.W, pic.H);
    if (!screen) return;  // the platform had none to give; try again at the next draw
    screen->Upload(pic);

    // Whole-number scaling keeps every machine pixel a square block; only a
    // screen smaller than the picture gets a fractional one.
    const double W = dst.W(), H = dst.H(), w = pic.W, h = pic.H;
    double s = std::max(0.0, std::min(W / w, H / h));
    if (s >= 1) s = std::floor(s);
    k = s;
    ox = (W - w * s) / 2;
    oy = (H - h * s) / 2;
    if (s > 0) dst.DrawTexture(*screen, s, ox, oy);
}

platform::Size Cabinet::Layout(int outsideW, int outsideH) {
    // Full device resolution, so that whole-number scaling is exact in
    // device pixels. A scale the platform cannot tell counts as 1.
    double s = win->DeviceScale();
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    return {std::max(0, wholePixels(outsideW * s)), std::max(0, wholePixels(outsideH * s))};
}

std::array<int, 2> Cabinet::canvas(double x, double y) const {
    if (k == 0) return {-1, -1};
    return {wholePixels((x - ox) / k), wholePixels((y - oy) / k)};
}

}  // namespace cabinet
