#pragma once
// The CPU's machine state as bytes: registers, cycle count, interrupt lines
// and latches, and the wait flags. The bus and the hooks are the owner's
// wiring: they are not saved, and a load leaves them as they are.
#include "m6809/cpu.h"
#include "state/stream.h"

namespace m6809 {

void SaveState(const CPU& cpu, state::Writer& w);
// Reads into cpu as far as r goes: when r fails, cpu holds a mix of old and
// new values, so read into a scratch record where that matters.
void LoadState(CPU& cpu, state::Reader& r);

}  // namespace m6809
