#pragma once
// Play statistics counted by watching the machine's RAM and its player input
// byte once per frame, with no help from the game's program. The all-time
// counters are kept in a small JSON file.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

#include "board/board.h"

namespace stats {

struct Counts {
    int64_t Games = 0;  // games started (all time only)
    int64_t Kicks = 0;
    int64_t Jumps = 0;
    int64_t Foes = 0;  // foes beaten
    int64_t BestScore = 0;
    int64_t BestFoes = 0;  // most foes beaten in one game (all time only)
    friend bool operator==(const Counts&, const Counts&) = default;
};

struct Tracker {
    const board::Board* b = nullptr;  // watched, not owned; absent until attached
    bool Active = false;              // a game was in progress at the last Frame
    Counts Game;                      // current game, or the last one until the next starts
    Counts Life;                      // all time; the only part that is stored
    int64_t Score = 0;                // last score read while a game was in progress
    bool Dirty = false;               // Life changed since the last successful Save
    uint8_t prevP1 = 0;               // the board's P1 at the previous Frame

    void Attach(const board::Board& machine) { b = &machine; }

    // Looks at the machine once; call once per update, after the board's frame.
    void Frame();

    // Replaces the file with Life atomically; on failure the old file stays
    // and Dirty stays set, so the next save tries again.
    std::expected<void, std::string> Save(const std::filesystem::path& path);

    // Reads Life from the file; a missing or invalid file changes nothing, and
    // values of the wrong type or range are skipped one by one.
    void Load(const std::filesystem::path& path);
};

// The score the machine shows, from its packed-decimal bytes. A nibble above 9
// counts at its value: 0x1A in the units adds 20.
int64_t ScoreReading(const board::Board& b);

// Whether the machine is in a game, from its work RAM.
bool GameInProgress(const board::Board& b);

// The JSON text Save writes.
std::string Encode(const Counts& life);

// Decodes text over life; see Tracker::Load. A key given more than once
// counts with its last valid value.
void Decode(std::string_view text, Counts& life);

}  // namespace stats
