#include "cabinet/controls_state.h"

#include "cabinet/padlogic.h"
#include "state/fields.h"

namespace cabinet {

namespace {

static_assert(state::FieldCount<padTracker>() == 9,
              "a new padTracker field: add it to padFields() below, then count it here");
static_assert(state::FieldCount<controls>() == 4,
              "a new controls field: add it to controlsFields() below, then count it here");

// The counters stop growing just past every length poll compares them with.
constexpr int mostHeld = quitChordUpdates + coinTapUpdates + 1;

// One list for both directions: the records are const when saving.
template <class IO, class P>
void padFields(IO& io, P& p) {
    io.Field(p.selHeld);
    io.Field(p.selUsed);
    io.Field(p.bothHeld);
    io.Field(p.prevSel);
    io.Field(p.prevView);
    io.Field(p.prevLB);
    io.Field(p.prevRS);
    io.Field(p.prevLS);
    io.Field(p.connected);
}

template <class IO, class C>
void controlsFields(IO& io, C& c) {
    io.Field(c.coin);
    io.Field(c.lastDir);
    io.Field(c.prevDirs);
    io.Field(c.pad);
}

bool oneDirection(uint8_t d) { return d == 0 || d == dirLeft || d == dirRight || d == dirUp || d == dirDown; }

}  // namespace

void SaveState(const padTracker& p, state::Writer& w) { padFields(w, p); }

void LoadState(padTracker& p, state::Reader& r) {
    padFields(r, p);
    if (p.selHeld < 0 || p.selHeld > mostHeld || p.bothHeld < 0 || p.bothHeld > mostHeld) r.Fail();
}

void saveControls(const controls& c, std::vector<uint8_t>& out) {
    out.clear();
    state::Writer w(out);
    controlsFields(w, c);
}

bool loadControls(std::span<const uint8_t> bytes, controls& c) {
    controls got;
    state::Reader r(bytes);
    controlsFields(r, got);
    // The chosen direction is always one of those held; the coin pulse
    // never starts above its length.
    const bool valid = got.coin >= 0 && got.coin <= coinPulseUpdates && got.prevDirs <= 0x0F &&
                       oneDirection(got.lastDir) && (got.lastDir & ~got.prevDirs) == 0;
    if (!r.Ok() || r.Left() != 0 || !valid) return false;
    c = got;
    return true;
}

}  // namespace cabinet
