// One update: commands, the machine's input (or the DIP screen's), one
// machine frame with its sound and statistics, the toast and periodic saves.
#include <climits>

#include "cabinet/cabinet.h"
#include "cabinet/padlogic.h"

namespace cabinet {

platform::Status Cabinet::Update() {
    using platform::Key;
    const platform::Input& in = win->In();
    const padState ps = pad.poll(in.Pads);
    if (ps.quitHold) return quit();
    if (in.Pressed(Key::F11)) win->SetFullscreen(!win->Fullscreen());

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
        b->System = 0xFF;
        b->P1 = 0xFF;
        b->P2 = 0xFF;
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

        b->System = systemByte(in, ps, coin);
        const uint8_t player1 = playerByte(in, ps, lastDir, prevDirs);
        b->P1 = player1;
        b->P2 = player1;  // both players share the controls
    }

    b->RunFrame();
    rng->write(b->DrainSamples());
    tr.Frame();

    frames = frames < INT_MAX ? frames + 1 : 0;
    if (toastT > 0) --toastT;
    if (frames % statsSavePeriod == 0) saveStats();
    return platform::Status::Ok();
}

}  // namespace cabinet
