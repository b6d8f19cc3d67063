#include "board/board.h"

// Placeholder until the sound catch-up lands.
namespace board {
void Board::SetRate(int rate) {
    snd.rate = rate;
    snd.step = 192000.0 / rate;
}
std::vector<float> Board::DrainSamples() { return std::move(snd.out); }
void Board::sync() {}
}  // namespace board
