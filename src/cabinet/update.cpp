// One update: commands, the machine's input (or the DIP screen's), the
// machine frames with their sound and statistics, the toast and periodic saves.
#include <climits>

#include "cabinet/cabinet.h"
#include "cabinet/padlogic.h"

namespace cabinet {

platform::Status Cabinet::Update() {
    using platform::Key;
    const platform::Input& in = win->In();
    // Snapshots taken during this update keep the controls as they were
    // before it, beside a machine that has not run its frame either.
    saveControls(controlsNow(), between);
    const padState ps = pad.poll(in.Pads);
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
        lastDir = 0;
        prevDirs = 0;
        if (step.runs()) {
            b->System = 0xFF;
            b->P1 = 0xFF;
            b->P2 = 0xFF;
        }
    } else {
        if (in.Pressed(Key::Escape)) return quit();

        dipsCommands(in, ps);

        if (in.Pressed(Key::KeyL) || ps.viewTap) {
            view = (view + 1) % 2;
            saveSettings();
        }
        if (in.Pressed(Key::KeyP) || ps.plusTap) {
            say(plus ? "TORVIK+ OFF" : "TORVIK+ ON");
            plus = !plus;
            saveSettings();
        }

        // Inputs go to the machine only when it runs this update, so a coin
        // pulse is not used up while it stands still.
        if (step.runs()) {
            b->System = systemByte(in, ps, coin);
            const uint8_t player1 = playerByte(in, ps, lastDir, prevDirs);
            b->P1 = player1;
            b->P2 = player1;  // both players share the controls
        }
    }

    runFrames(step);

    frames = frames < INT_MAX ? frames + 1 : 0;
    if (toastT > 0) --toastT;
    // While the machine stands still the toast says so, under any other.
    if (toastT == 0 && paused) {
        toast.assign("PAUSED");
        toastT = 1;
    } else if (toastT == 0 && step.rewinding) {
        toast.assign("REWIND");
        toastT = 1;
    }
    if (frames % statsSavePeriod == 0) saveStats();
    return platform::Status::Ok();
}

}  // namespace cabinet
