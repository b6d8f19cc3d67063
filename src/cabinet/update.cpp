// One update: commands, the machine's input (or the DIP screen's), the
// machine frames with their sound and statistics, the toast and periodic
// saves; and the draw of its picture.
#include <algorithm>
#include <climits>
#include <cmath>

#include "cabinet/cabinet.h"
#include "cabinet/padlogic.h"

namespace cabinet {

platform::Status Cabinet::Update() {
    using platform::Key;
    const platform::Input& in = win->In();
    // Snapshots taken during this update keep the controls as they were
    // before it, beside a machine that has not run its frame either.
    timing.Begin(ctl);
    const padState ps = ctl.Poll(in);
    if (ps.quitHold) return quit();
    if (in.Pressed(Key::F11)) win->SetFullscreen(!win->Fullscreen());

    const machineStep step = timeControls(in);

    // Whether the DIP screen is open or not.
    if (in.Pressed(Key::F3) || ps.resetTap) dip.Reset();

    cursorIdle(in, mouseX, mouseY, idle);
    if (dip.Open) idle = 0;  // the cursor stays up while the screen is open
    win->SetCursorHidden(idle > idleUpdates);

    if (dip.Open) {
        updateDips(ps);
        // The machine runs on without input; directions still held when the
        // screen closes count as new presses.
        ctl.ForgetDirections();
        if (step.runs()) machine.SetInput({});
    } else {
        if (in.Pressed(Key::Escape)) return quit();

        dipsCommands(in, ps);

        if (in.Pressed(Key::KeyL) || ps.viewTap) SetView(view == classicView ? landscapeView : classicView);
        if (in.Pressed(Key::KeyP) || ps.plusTap) SetPlus(!plus);

        // Inputs go to the machine only when it runs this update, so a coin
        // pulse is not used up while it stands still.
        if (step.runs()) machine.SetInput(ctl.Inputs(in, ps));
    }

    runFrames(step);

    frames = frames < INT_MAX ? frames + 1 : 0;
    presenter.Tick(timing.Paused(), step.rewinding);
    if (frames % statsSavePeriod == 0) saveStats();
    return platform::Status::Ok();
}

scene Cabinet::sceneNow() const { return {machine, dip, tr, view, plus, hoverBtn}; }

void Cabinet::Draw(platform::Screen& dst) {
    if (dip.Open) dip.Frames = frames;  // its blinking
    presenter.Draw(sceneNow(), *win, dst);
}

platform::Size Cabinet::Layout(int outsideW, int outsideH) {
    // Full device resolution, so that whole-number scaling is exact in
    // device pixels. A scale the platform cannot tell counts as 1.
    double s = win->DeviceScale();
    if (!(s > 0) || !std::isfinite(s)) s = 1;
    return {std::max(0, wholePixels(outsideW * s)), std::max(0, wholePixels(outsideH * s))};
}

}  // namespace cabinet
