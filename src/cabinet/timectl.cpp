// Time controls: pause and single steps, fast-forward, rewind through the
// last seconds, and the machine frames an update runs.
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

Cabinet::machineStep Cabinet::timeControls(const platform::Input& in) {
    using platform::Key;
    if (in.Pressed(Key::F12)) screenshot();
    if (in.Pressed(Key::F6)) {
        slot = (slot + 1) % slotCount;
        say("STATE " + std::to_string(slot));
    }
    if (in.Pressed(Key::F5)) saveSlot();
    if (in.Pressed(Key::F7)) loadSlot();
    if (in.Pressed(Key::F9)) paused = !paused;

    // Rewind, pause and fast-forward act on the game, not under the DIP
    // screen, where the machine only keeps time (or stands, when paused).
    machineStep step;
    if (in.Held(Key::Backspace) && !dip.Open) {
        step.rewinding = true;
        // With nothing left the machine stays where it is.
        if (const auto extra = rewind.Pop(*b)) {
            controls c;
            // A state pushed below always has its controls.
            if (loadControls(*extra, c)) setControls(c);
            between.assign(extra->begin(), extra->end());
            reattach();
        }
        return step;
    }
    if (paused) {
        // One update's worth of machine, silent as the pause around it.
        if (!in.Pressed(Key::F10)) return step;
        step.frames = 1;
        step.muted = true;
    } else if (in.Held(Key::Backquote) && !dip.Open) {
        step.frames = fastFrames;
        step.budgeted = fastFrames <= 0;
        step.muted = true;
    } else {
        step.frames = 1;
    }
    rewind.Push(*b, between);
    return step;
}

void Cabinet::runFrames(machineStep step) {
    const auto start = std::chrono::steady_clock::now();
    for (int done = 0; step.budgeted ? withinBudget(start, done) : done < step.frames; ++done) {
        b->RunFrame();
        if (step.muted) {
            // Drained all the same, so the board's buffer does not grow.
            static_cast<void>(b->DrainSamples());
        } else {
            rng->write(b->DrainSamples());
        }
        tr.Frame();
    }
}

void Cabinet::reattach() {
    tr.prevP1 = b->P1;
    tr.Active = stats::GameInProgress(*b);
    tr.Score = stats::ScoreReading(*b);
}

controls Cabinet::controlsNow() const { return {coin, lastDir, prevDirs, pad}; }

void Cabinet::setControls(const controls& c) {
    coin = c.coin;
    lastDir = c.lastDir;
    prevDirs = c.prevDirs;
    pad = c.pad;
}

}  // namespace cabinet
