// Opening the DIP screen, and driving it while it is open, from keyboard,
// mouse, touch and gamepad.
#include "cabinet/cabinet.h"
#include "cabinet/padlogic.h"

namespace cabinet {

namespace {

using platform::Key;

enum nav : std::size_t { navLeft, navRight, navUp, navDown, navAccept };

// The pad flags the screen takes edges of, in prevNav's order.
std::array<bool, 5> navFlags(const padState& ps) {
    return {ps.padLeft, ps.padRight, ps.padUp, ps.padDown, ps.accept};
}

}  // namespace

void Cabinet::openDips(int focus) {
    dip.Open = true;
    dip.Focus = focus;
    // Only a cursor that moves after this takes the focus: one resting where
    // it was must not undo the focus the pad gave.
    dipMX = mouseX;
    dipMY = mouseY;
}

void Cabinet::dipsCommands(const platform::Input& in, const padState& ps) {
    if (in.Pressed(Key::Tab) || ps.dipsTap) {
        openDips(ps.dipsTap ? 0 : -1);
        // Pad buttons already held do not act on the screen at once.
        prevNav = navFlags(ps);
    }

    hoverBtn = false;
    if (view != landscapeView) return;
    const auto [x, y] = canvas(mouseX, mouseY);
    // No switch changes during a game.
    const bool live = dipButton.Contains(x, y) && !tr.Active;
    hoverBtn = live && idle < idleUpdates;
    if (live && in.MousePressed()) openDips(-1);
}

void Cabinet::updateDips(const padState& ps) {
    const platform::Input& in = win->In();
    if (in.Pressed(Key::Escape) || in.Pressed(Key::Tab) || ps.dipsTap || ps.back) {
        dip.Open = false;
        return;
    }

    // A still cursor never moves the focus, so keys and pad keep theirs.
    const auto [x, y] = canvas(mouseX, mouseY);
    if (mouseX != dipMX || mouseY != dipMY) {
        dipMX = mouseX;
        dipMY = mouseY;
        dip.Hover(x, y);
    }
    if (in.MousePressed()) dip.ClickAt(x, y);
    // Touches click but leave the focus where it is.
    for (const platform::Touch& t : in.Touches) {
        const auto [tx, ty] = canvas(wholePixels(t.X), wholePixels(t.Y));
        if (const int i = dip.At(tx, ty); i >= 0) dip.Click(dip.Hits()[static_cast<std::size_t>(i)]);
    }

    const std::array<bool, 5> now = navFlags(ps);
    auto fresh = [&](nav n) { return now[n] && !prevNav[n]; };
    if (in.Pressed(Key::ArrowLeft) || in.Pressed(Key::ArrowUp) || fresh(navLeft) || fresh(navUp)) {
        dip.Move(-1);
    } else if (in.Pressed(Key::ArrowRight) || in.Pressed(Key::ArrowDown) || fresh(navRight) ||
               fresh(navDown)) {
        dip.Move(+1);
    }
    if (in.Pressed(Key::Enter) || in.Pressed(Key::Space) || fresh(navAccept)) dip.Activate();
    prevNav = now;
}

}  // namespace cabinet
