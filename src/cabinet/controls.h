#pragma once
// Where a key press becomes a machine input: the keyboard and the merged
// gamepads of one update turned into the machine's System and player bytes,
// with the state that carries over between updates (the coin pulse, the
// direction priority and the pad tracker), kept here once.
#include <cstdint>

#include "cabinet/controls_state.h"
#include "cabinet/machine.h"
#include "cabinet/pad.h"
#include "platform/platform.h"

namespace cabinet {

class Controls {
public:
    // The pads' state for this update; call once per update.
    padState Poll(const platform::Input& in) { return now.pad.poll(in.Pads); }
    // This update's input for the machine; counts the coin pulse down and
    // carries the direction priority on.
    machineInput Inputs(const platform::Input& in, const padState& ps);
    // Forgets the directions held, so that those still held later count as new presses.
    void ForgetDirections();

    // The carried state, for snapshots.
    const controls& State() const { return now; }
    void Restore(const controls& c) { now = c; }

private:
    controls now;
};

}  // namespace cabinet
