#pragma once
// Time controls: pause and single steps, fast-forward, rewind through the
// last seconds, and the save state slot chosen; what each update does with
// the machine.
#include <cstdint>
#include <span>
#include <vector>

#include "cabinet/controls.h"
#include "cabinet/machine.h"
#include "platform/platform.h"
#include "snapshot/rewind.h"

namespace cabinet {

// What an update does with the machine.
struct machineStep {
    int frames = 0;         // machine frames to run; 0: none (paused, rewinding)
    bool budgeted = false;  // instead, as many as fastBudget allows
    bool muted = false;     // their samples are dropped
    bool rewinding = false;
    bool rewound = false;  // a kept state came back into the machine and the controls
    bool runs() const { return frames > 0 || budgeted; }
};

class TimeControls {
public:
    // fastFrames: machine frames per fast-forward update when positive;
    // otherwise as many as fastBudget allows (at least two).
    explicit TimeControls(int fastFrames = 0) : fast(fastFrames) {}

    // Keeps the controls state as it is before this update's input, beside a
    // machine that has not run this update's frame either.
    void Begin(const Controls& ctl) { saveControls(ctl.State(), between); }
    // F9 to F10, Backspace and Backquote: what this update does with the
    // machine; keeps the rewind state of a running update, or steps back one
    // (machine and controls). Rewind and fast-forward act on the game, not
    // under the DIP screen, where the machine only keeps time (or stands,
    // when paused).
    machineStep Plan(const platform::Input& in, bool dipsOpen, Machine& m, Controls& ctl);

    bool Paused() const { return paused; }
    void TogglePause() { paused = !paused; }
    int Slot() const { return slot; }
    void NextSlot();
    int FastFrames() const { return fast; }
    std::size_t RewindKept() const { return rewind.Size(); }
    void SetFastFrames(int n) { fast = n; }

    // The controls state kept by Begin: the one a snapshot taken during an
    // update goes with.
    std::span<const uint8_t> Between() const { return between; }
    void SetBetween(std::span<const uint8_t> bytes) { between.assign(bytes.begin(), bytes.end()); }

private:
    snapshot::Rewind rewind;
    bool paused = false;
    int slot = 0;
    int fast = 0;
    std::vector<uint8_t> between;
};

}  // namespace cabinet
