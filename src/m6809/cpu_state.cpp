#include "m6809/cpu_state.h"

#include "state/fields.h"

namespace m6809 {

namespace {

// Every field but Bus, Illegal and Decrypt is saved.
static_assert(state::FieldCount<CPU>() == 21,
              "a new CPU field: add it to fields() below, then count it here");

// One list for both directions: c is const when saving.
template <class IO, class C>
void fields(IO& io, C& c) {
    io.Field(c.A);
    io.Field(c.B);
    io.Field(c.DP);
    io.Field(c.CC);
    io.Field(c.X);
    io.Field(c.Y);
    io.Field(c.U);
    io.Field(c.S);
    io.Field(c.PC);
    io.Field(c.Cycles);
    io.Field(c.IRQ);
    io.Field(c.FIRQ);
    io.Field(c.NMI);
    io.Field(c.nmiPending);
    io.Field(c.nmiArmed);
    io.Field(c.Waiting);
    io.Field(c.cwai);
    io.Field(c.Halted);
}

}  // namespace

void SaveState(const CPU& cpu, state::Writer& w) { fields(w, cpu); }

void LoadState(CPU& cpu, state::Reader& r) { fields(r, cpu); }

}  // namespace m6809
