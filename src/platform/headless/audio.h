#pragma once
// Audio of the in-memory platform: no device and no thread. A player's bytes
// are pulled only when the owner asks (as a device's thread would), and every
// call made on a player is recorded for tests to read, also after the player
// is gone.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::headless {

// What happened to one player.
struct PlayerRecord {
    int Rate = 0;                        // its context's sample rate
    std::vector<std::string> Calls;      // "Buffer 70", "Play", "Pause", "Close" in order
    std::chrono::milliseconds Buffer{};  // the last buffer size set
    bool Playing = false;
    bool Closed = false;
    bool Destroyed = false;
    platform::ByteReader* src = nullptr;  // null once closed or destroyed
};

// The players of every context that shares the log, in creation order. Used
// on one thread: Pull stands in for the device's thread.
class AudioLog {
public:
    std::vector<std::shared_ptr<PlayerRecord>> Players;
    std::vector<int> ContextRates;  // every context made, in order
    bool FailContexts = false;      // new contexts are refused
    bool FailPlayers = false;       // new players are refused

    // Up to n bytes from player i's reader while it plays: what the device
    // would take now. Empty for a paused, closed or unknown player.
    std::vector<uint8_t> Pull(size_t i, size_t n);
};

class AudioContext final : public platform::AudioContext {
public:
    // A context with a log of its own, or sharing log.
    explicit AudioContext(int rate, std::shared_ptr<AudioLog> log = nullptr);
    int SampleRate() const override { return rate_; }
    std::expected<std::unique_ptr<platform::Player>, std::string> NewPlayer(
        platform::ByteReader& src) override;
    AudioLog& Log() { return *log_; }

private:
    int rate_;
    std::shared_ptr<AudioLog> log_;
};

class Player final : public platform::Player {
public:
    explicit Player(std::shared_ptr<PlayerRecord> rec) : rec_(std::move(rec)) {}
    ~Player() override;
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;
    void SetBufferSize(std::chrono::milliseconds d) override;
    void Play() override;
    void Pause() override;
    void Close() override;

private:
    std::shared_ptr<PlayerRecord> rec_;
};

}  // namespace platform::headless
