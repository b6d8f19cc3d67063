// One update: commands, the machine's input, one machine frame and its sound.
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

    // (Machine reset from F3 or the pad's resetTap comes here, open DIP
    // screen or not.)

    // (An open DIP screen also keeps the cursor awake.)
    win->SetCursorHidden(cursorIdle(in, mouseX, mouseY, idle));

    // (While the DIP screen is open, its own input handling replaces
    // everything from here to the machine's input bytes: the machine then
    // gets 0xFF in all three and forgets its directions.)

    if (in.Pressed(Key::Escape)) return quit();

    // (Opening the DIP screen, from Tab, the pad's dipsTap or the DIP button,
    // comes here.)

    if (in.Pressed(Key::KeyL) || ps.viewTap) {
        view = (view + 1) % 2;
        // (The settings are saved here.)
    }

    // (The plus toggle comes here.)

    b->System = systemByte(in, ps, coin);
    const uint8_t player1 = playerByte(in, ps, lastDir, prevDirs);
    b->P1 = player1;
    b->P2 = player1;  // both players share the controls

    b->RunFrame();
    rng->write(b->DrainSamples());

    // (The tracker looks at the machine here.)

    frames = frames < INT_MAX ? frames + 1 : 0;

    // (The toast counts down here, and the statistics are saved every 600
    // updates.)
    return platform::Status::Ok();
}

}  // namespace cabinet
