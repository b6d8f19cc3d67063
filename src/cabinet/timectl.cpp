// Time controls: pause and single steps, fast-forward, rewind through the
// last seconds, and the machine frames an update runs.
#include "cabinet/timectl.h"

#include "cabinet/cabinet.h"
#include "stats/tracker.h"

namespace cabinet {

namespace {

// Whether a fast-forward update that began at start runs another frame: at
// least two, so fast-forward is never slower than play.
bool withinBudget(std::chrono::steady_clock::time_point start, int done) {
    return done < 2 || std::chrono::steady_clock::now() - start < fastBudget;
}

}  // namespace

void TimeControls::NextSlot() { slot = (slot + 1) % slotCount; }

machineStep TimeControls::Plan(const platform::Input& in, bool dipsOpen, Machine& m, Controls& ctl) {
    using platform::Key;
    machineStep step;
    if (in.Held(Key::Backspace) && !dipsOpen) {
        step.rewinding = true;
        // With nothing left the machine stays where it is.
        if (const auto extra = rewind.Pop(m.Board())) {
            controls c;
            // A state pushed below always has its controls.
            if (loadControls(*extra, c)) ctl.Restore(c);
            between.assign(extra->begin(), extra->end());
            step.rewound = true;
        }
        return step;
    }
    if (paused) {
        // One update's worth of machine, silent as the pause around it.
        if (!in.Pressed(Key::F10)) return step;
        step.frames = 1;
        step.muted = true;
    } else if (in.Held(Key::Backquote) && !dipsOpen) {
        step.frames = fast;
        step.budgeted = fast <= 0;
        step.muted = true;
    } else {
        step.frames = 1;
    }
    rewind.Push(m.Board(), between);
    return step;
}

machineStep Cabinet::timeControls(const platform::Input& in) {
    using platform::Key;
    if (in.Pressed(Key::F12)) {
        if (dip.Open) dip.Frames = frames;
        presenter.Screenshot(sceneNow(), files.ShotsFolder());
    }
    if (in.Pressed(Key::F6)) {
        timing.NextSlot();
        say("STATE " + std::to_string(timing.Slot()));
    }
    if (in.Pressed(Key::F5)) saveSlot();
    if (in.Pressed(Key::F7)) loadSlot();
    if (in.Pressed(Key::F9)) timing.TogglePause();
    const machineStep step = timing.Plan(in, dip.Open, machine, ctl);
    if (step.rewound) reattach();
    return step;
}

void Cabinet::runFrames(machineStep step) {
    const auto start = std::chrono::steady_clock::now();
    for (int done = 0; step.budgeted ? withinBudget(start, done) : done < step.frames; ++done) {
        const std::span<const float> samples = machine.RunFrame();
        // Drained all the same when muted, so the board's buffer does not grow.
        if (!step.muted) rng->write(samples);
        tr.Frame();
    }
}

void Cabinet::reattach() {
    const board::Board& b = machine.Board();
    tr.prevP1 = b.State().P1;
    tr.Active = stats::GameInProgress(b);
    tr.Score = stats::ScoreReading(b);
}

}  // namespace cabinet
