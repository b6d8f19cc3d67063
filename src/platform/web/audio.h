#pragma once
// Sound in the browser: the player pulls the cabinet's ring on the page's
// thread, once per browser frame, and sends what keeps the AudioWorklet about
// a buffer's length ahead.
#include <chrono>
#include <cstdint>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform::web {

class Player;

class AudioContext final : public platform::AudioContext {
public:
    // current names the context the window pumps; it is this one until it goes.
    AudioContext(int rate, AudioContext** current) : rate_(rate), current_(current) { *current_ = this; }
    ~AudioContext() override;
    AudioContext(const AudioContext&) = delete;
    AudioContext& operator=(const AudioContext&) = delete;

    int SampleRate() const override { return rate_; }
    std::expected<std::unique_ptr<platform::Player>, std::string> NewPlayer(ByteReader& src) override;
    // Sends the playing player's sound; the window calls it every browser frame.
    void Pump();

private:
    friend class Player;
    int rate_;
    AudioContext** current_;
    Player* playing_ = nullptr;  // the one player sending, if any
};

class Player final : public platform::Player {
public:
    Player(AudioContext& ctx, ByteReader& src) : ctx_(&ctx), src_(&src) {}
    ~Player() override { Close(); }
    Player(const Player&) = delete;
    Player& operator=(const Player&) = delete;

    void SetBufferSize(std::chrono::milliseconds d) override { ahead_ = d; }
    void Play() override;
    void Pause() override;
    void Close() override;
    void Pump();

private:
    AudioContext* ctx_;
    ByteReader* src_;  // null once closed
    std::chrono::milliseconds ahead_{70};
    std::vector<uint8_t> bytes_;  // reused, so a frame allocates nothing
    std::vector<float> floats_;
};

}  // namespace platform::web
