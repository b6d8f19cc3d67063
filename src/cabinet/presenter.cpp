#include "cabinet/presenter.h"

#include <algorithm>
#include <cmath>

#include "cabinet/cabinet.h"
#include "cabinet/padlogic.h"
#include "stats/panels.h"

namespace cabinet {

Presenter::Presenter() : up(224, 256), dipImg(384, 216), land(384, 216) {}

void Presenter::Say(std::string_view text) {
    toast.assign(text);
    toastLeft = toastUpdates;
}

void Presenter::Tick(bool paused, bool rewinding) {
    if (toastLeft > 0) --toastLeft;
    if (toastLeft == 0 && paused) {
        toast.assign("PAUSED");
        toastLeft = 1;
    } else if (toastLeft == 0 && rewinding) {
        toast.assign("REWIND");
        toastLeft = 1;
    }
}

canvas::Canvas& Presenter::Compose(const scene& s) {
    if (s.dips.Open) {
        s.dips.Draw(dipImg);
        return dipImg;
    }
    // Both pictures straight from the board, the same bytes as rendering
    // sideways, turning upright and composing, in a fraction of the time.
    if (s.view == classicView) {
        s.machine.DrawUpright(up);
        return up;
    }
    s.machine.DrawLandscape(land);
    if (s.plus) stats::DrawPanels(land, s.stats);
    s.dips.DrawButton(land, dipButton, s.buttonHover, s.stats.Active);
    return land;
}

void Presenter::Draw(const scene& s, platform::Window& win, platform::Screen& dst) {
    canvas::Canvas& pic = Compose(s);
    if (toastLeft > 0) stats::DrawToast(pic, toast);
    shown = &pic;

    if (!screen || screen->W() != pic.W || screen->H() != pic.H) screen = win.NewTexture(pic.W, pic.H);
    if (!screen) return;  // the platform had none to give; try again at the next draw
    screen->Upload(pic);

    // Whole-number scaling keeps every machine pixel a square block; only a
    // screen smaller than the picture gets a fractional one.
    const double W = dst.W(), H = dst.H(), w = pic.W, h = pic.H;
    double sc = std::max(0.0, std::min(W / w, H / h));
    if (sc >= 1) sc = std::floor(sc);
    k = sc;
    ox = (W - w * sc) / 2;
    oy = (H - h * sc) / 2;
    if (sc > 0) dst.DrawTexture(*screen, sc, ox, oy);
}

Shows Presenter::Showing() const {
    if (shown == &up) return Shows::Upright;
    if (shown == &land) return Shows::Landscape;
    if (shown == &dipImg) return Shows::Dips;
    return Shows::Nothing;
}

std::array<int, 2> Presenter::ToPicture(double x, double y) const {
    if (k == 0) return {-1, -1};
    return {wholePixels((x - ox) / k), wholePixels((y - oy) / k)};
}

}  // namespace cabinet
