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

Shows Presenter::choose(const scene& s) {
    if (s.dips.Open) return Shows::Dips;
    return s.view == classicView ? Shows::Upright : Shows::Landscape;
}

canvas::Canvas& Presenter::own(Shows what) {
    if (what == Shows::Dips) return dipImg;
    return what == Shows::Upright ? up : land;
}

void Presenter::compose(const scene& s, Shows what, canvas::Canvas& pic) {
    if (what == Shows::Dips) {
        sides.Spoilt(pic);
        s.dips.Draw(pic);
        return;
    }
    // Both pictures straight from the board, the same bytes as rendering
    // sideways, turning upright and composing, in a fraction of the time.
    if (what == Shows::Upright) {
        sides.Spoilt(pic);
        s.machine.DrawUpright(pic, layer);
        return;
    }
    sides.Draw(pic, s.machine, layer, s.plus ? &s.stats : nullptr, s.dips, dipButton, s.buttonHover,
               s.stats.Active);
}

canvas::Canvas& Presenter::Compose(const scene& s) {
    const Shows what = choose(s);
    canvas::Canvas& pic = own(what);
    compose(s, what, pic);
    return pic;
}

void Presenter::Draw(const scene& s, platform::Window& win, platform::Screen& dst) {
    const Shows what = choose(s);
    canvas::Canvas& mine = own(what);
    if (!screen || screen->W() != mine.W || screen->H() != mine.H) {
        screen = win.NewTexture(mine.W, mine.H);
        sides.Forget();  // the old texture's pixels are gone
    }
    // Drawn where the texture keeps its pixels, a whole picture's copy fewer.
    canvas::Canvas* lent = screen ? screen->Lend() : nullptr;
    if (lent && (lent->W != mine.W || lent->H != mine.H || lent->Pix.size() != mine.Pix.size()))
        lent = nullptr;
    canvas::Canvas& pic = lent ? *lent : mine;
    compose(s, what, pic);
    if (toastLeft > 0) {
        stats::DrawToast(pic, toast);
        sides.Spoilt(pic);
    }
    shown = &pic;
    showing = what;

    if (!screen) return;  // the platform had none to give; try again at the next draw
    if (!lent) screen->Upload(pic);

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

std::array<int, 2> Presenter::ToPicture(double x, double y) const {
    if (k == 0) return {-1, -1};
    return {wholePixels((x - ox) / k), wholePixels((y - oy) / k)};
}

}  // namespace cabinet
