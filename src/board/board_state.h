#pragma once
// The board's machine state as bytes: the CPU, both sound chips, the RAMs,
// inputs, DIP banks and latches, the line and frame accounting, and the
// sound catch-up with the samples not yet drained. The ROM set, the hooks
// and the wiring are not state: a state loads into any board built over the
// same ROM set.
#include <cstdint>
#include <span>

#include "board/board.h"
#include "state/stream.h"

namespace board {

void SaveState(const Board& b, state::Writer& w);
// A state that no board need be in, in the same bytes: for tools and tests
// that make states of their own.
void SaveState(const State& s, state::Writer& w);

// Whether bytes hold exactly one board state that LoadState takes.
bool CheckState(std::span<const uint8_t> bytes);

// Replaces the board's state with the one in bytes after checking all of
// it; false, with the board untouched, unless bytes are exactly one valid
// state. Allocates only when the pending samples outgrow the board's buffer.
bool LoadState(Board& b, std::span<const uint8_t> bytes);

}  // namespace board
