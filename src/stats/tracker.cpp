#include "stats/tracker.h"

#include <limits>

namespace stats {

namespace {

// Work RAM watched, as offsets into the first sprite RAM array (CPU 0x2800).
constexpr int ramBase = 0x2800;
constexpr int modeAddr = 0x2A02;    // 2 while a game runs
constexpr int playerAddr = 0x2A1E;  // 1 or 2 while a game runs
constexpr int scoreAddr = 0x2A82;   // three packed-decimal bytes, most significant first

constexpr uint8_t kickBit = 0x10;
constexpr uint8_t jumpBit = 0x20;

// The largest score rise in one frame that still counts as a foe beaten.
constexpr int64_t maxFoeRise = 19999;

uint8_t ram(const board::Board& b, int addr) {
    return b.State().SpriteRAM[0][static_cast<size_t>(addr - ramBase)];
}

int64_t decimalPair(uint8_t v) { return 10 * (v >> 4) + (v & 0x0F); }

// Adds one, stopping at the largest count: an edited stats.json may hold it.
void grow(int64_t& counter) {
    if (counter < std::numeric_limits<int64_t>::max()) counter++;
}

}  // namespace

int64_t ScoreReading(const board::Board& b) {
    return decimalPair(ram(b, scoreAddr)) * 10000 + decimalPair(ram(b, scoreAddr + 1)) * 100 +
           decimalPair(ram(b, scoreAddr + 2));
}

bool GameInProgress(const board::Board& b) {
    uint8_t player = ram(b, playerAddr);
    return ram(b, modeAddr) == 2 && (player == 1 || player == 2);
}

void Tracker::Frame() {
    if (b == nullptr) return;
    bool active = GameInProgress(*b);
    if (active && !Active) {
        Game = Counts{};
        Score = 0;
        grow(Life.Games);
        Dirty = true;
    }
    Active = active;

    // Edges are taken in every frame, so a control held when a game starts is not a press.
    auto pressed = static_cast<uint8_t>(prevP1 & ~b->State().P1);
    prevP1 = b->State().P1;
    if (!active) return;

    if (pressed & kickBit) {
        grow(Game.Kicks);
        grow(Life.Kicks);
        Dirty = true;
    }
    if (pressed & jumpBit) {
        grow(Game.Jumps);
        grow(Life.Jumps);
        Dirty = true;
    }

    int64_t s = ScoreReading(*b);
    int64_t rise = s - Score;
    if (rise >= 1 && rise <= maxFoeRise) {
        grow(Game.Foes);
        grow(Life.Foes);
        Dirty = true;
        if (Game.Foes > Life.BestFoes) Life.BestFoes = Game.Foes;
    }
    Score = s;
    if (s > Game.BestScore) Game.BestScore = s;
    if (Score > Life.BestScore) {
        Life.BestScore = Score;
        Dirty = true;
    }
}

}  // namespace stats
