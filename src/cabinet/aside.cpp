// What a host keeps beside the save states it goes back to (see Cabinet::Aside).
#include <algorithm>

#include "cabinet/cabinet.h"

namespace cabinet {

Cabinet::Aside Cabinet::KeepAside() const {
    Aside a{tr, view, plus, dip.Open, dip.Focus, {}, prevNav, presenter.ToastLeft(), frames};
    std::copy_n(dip.Boot.begin(), std::min(dip.Boot.size(), a.dipsBoot.size()), a.dipsBoot.begin());
    return a;
}

void Cabinet::RestoreAside(const Aside& a) {
    const board::Board* watched = tr.b;  // the tracker keeps watching this machine
    tr = a.stats;
    tr.b = watched;
    view = a.view;
    plus = a.plus;
    dip.Open = a.dipsOpen;
    dip.Focus = a.dipsFocus;
    std::copy_n(a.dipsBoot.begin(), std::min(dip.Boot.size(), a.dipsBoot.size()), dip.Boot.begin());
    prevNav = a.prevNav;
    presenter.SetToastLeft(a.toastLeft);
    frames = a.updates;
}

}  // namespace cabinet
