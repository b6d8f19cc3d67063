#include "board/board_state.h"

#include <cmath>

#include "m6809/cpu_state.h"
#include "sn76489/chip_state.h"
#include "state/fields.h"

namespace board {

namespace {

// State's fields in order. A field added to State changes its size and
// stops the build here until fields() below saves it; one small enough to
// fit in padding escapes this, which is what the every-field test is for.
struct layout {
    m6809::CPU CPU;
    std::array<sn76489::Chip, 2> SN;
    std::array<std::array<uint8_t, 1024>, 2> SpriteRAM;
    std::array<uint8_t, 1024> ColorRAM, VideoRAM;
    uint8_t System, P1, P2, DSW1, DSW2, DSW3, nmiEnable;
    bool irq;
    uint8_t PalBank, Scroll;
    bool Flip;
    int line;
    sound snd;
    uint64_t Frames, frame;
    uint16_t irqVec;
};
static_assert(sizeof(State) == sizeof(layout), "a new State field: add it to fields() below and to layout");
// Board is its State and this wiring, none of which is state: a field added
// to Board itself stops the build here, to be placed in one or the other.
// Derived like Board, so that both place their fields the same way (a
// base's tail padding may hold the first, on 32-bit targets).
struct wiring : State {
    const assets::ROMs* ROM;
    std::function<void(uint16_t)> Hook;
    std::function<void(uint16_t, uint8_t)> OnWrite;
    board::bus busAdapter;
};
static_assert(sizeof(Board) == sizeof(wiring),
              "a new Board field: state goes into State, wiring into wiring");
static_assert(state::FieldCount<sound>() == 17,
              "a new sound field: add it to soundFields() below, then count it here");

// One list for both directions: the records are const when saving.
template <class IO, class S>
void soundFields(IO& io, S& s) {
    io.Field(s.rate);
    io.Field(s.cyc);
    io.Field(s.odd);
    io.Field(s.acc);
    io.Field(s.step);
    io.Field(s.sum);
    io.Field(s.n);
    io.Field(s.s1);
    io.Field(s.hp);
    io.Field(s.hpX);
    io.Field(s.quiet);
    io.Field(s.v1);
    io.Field(s.out);
    // Not s.owed: the ticks a frame defers, always 0 between frames; nor
    // s.runFrom and s.runAt, always equal between frames; nor s.catchUps,
    // whose value means nothing, only its changes within a run.
}

template <class IO, class S>
void fields(IO& io, S& b) {
    io.Field(b.CPU);
    io.Field(b.SN);
    io.Field(b.SpriteRAM);
    io.Field(b.ColorRAM);
    io.Field(b.VideoRAM);
    io.Field(b.System);
    io.Field(b.P1);
    io.Field(b.P2);
    io.Field(b.DSW1);
    io.Field(b.DSW2);
    io.Field(b.DSW3);
    io.Field(b.nmiEnable);
    io.Field(b.irq);
    io.Field(b.PalBank);
    io.Field(b.Scroll);
    io.Field(b.Flip);
    io.Field(b.line);
    soundFields(io, b.snd);
    io.Field(b.Frames);
    io.Field(b.frame);
    io.Field(b.irqVec);
}

constexpr uint64_t cyclesPerFrame = 25344;
constexpr int linesPerFrame = 264;
constexpr int32_t loudestTick = 4 * 8191;

bool within(double v, double lo, double hi) { return v >= lo && v <= hi; }  // false for NaN

// What the frame loop and the sound catch-up rely on, with room to spare.
// A saved state comes from between frames, where the CPU has run at most one
// instruction past the frame's start (a frame start far ahead of the CPU
// would make the next frame run for ages); the sound's counters stay small
// and its sums finite (a huge count of pending cycles or ticks would
// overflow or take ages to catch up, a NaN would reach the speakers).
bool consistent(const State& b) {
    if (b.CPU.Cycles < b.frame || b.CPU.Cycles - b.frame >= cyclesPerFrame) return false;
    if (b.line < 0 || b.line >= linesPerFrame) return false;
    const sound& s = b.snd;
    if (s.rate <= 0 || !std::isfinite(s.step) || s.step <= 0) return false;
    if (s.cyc < 0 || s.cyc > int64_t{cyclesPerFrame}) return false;
    if (!within(s.acc, 0, 1 << 24) || s.n < 0 || s.n > (1 << 24) || !within(s.sum, -s.n, s.n)) return false;
    if (!within(s.hp, -1e6, 1e6) || !within(s.hpX, -1e6, 1e6)) return false;
    if (!within(s.s1, -loudestTick, loudestTick) || !within(s.v1, -loudestTick, loudestTick)) return false;
    // A chip is skipped over for at most the ticks it keeps quiet.
    for (int i = 0; i < 2; ++i)
        if (s.quiet[i] < 0 || s.quiet[i] > b.SN[i].Quiet()) return false;
    for (float v : s.out)
        if (!std::isfinite(v)) return false;
    return true;
}

}  // namespace

void SaveState(const State& s, state::Writer& w) { fields(w, s); }

void SaveState(const Board& b, state::Writer& w) { fields(w, b.State()); }

bool CheckState(std::span<const uint8_t> bytes) {
    State s;  // a scratch copy: the whole state is checked before a board is touched
    state::Reader r(bytes);
    fields(r, s);
    return r.Ok() && r.Left() == 0 && consistent(s);
}

bool LoadState(Board& b, std::span<const uint8_t> bytes) {
    if (!CheckState(bytes)) return false;
    state::Reader r(bytes);
    fields(r, static_cast<State&>(b));  // cannot fail now
    return true;
}

}  // namespace board
