/*
 * Builds the machine's two input bytes from keys and pads; each Inputs call advances the carried
 * coin and direction state.
 */
#include "cabinet/controls.h"

#include "cabinet/padlogic.h"

namespace cabinet {

machineInput Controls::Inputs(const platform::Input& in, const padState& ps) {
    machineInput m;
    m.System = systemByte(in, ps, now.coin);
    m.Player = playerByte(in, ps, now.lastDir, now.prevDirs);
    return m;
}

void Controls::ForgetDirections() {
    now.lastDir = 0;
    now.prevDirs = 0;
}

}  // namespace cabinet
