/*
 * Imitates sound output with one record per player, owned jointly by the log and the Player. The
 * Player's methods write to the record and AudioLog::Pull reads bytes through it, so it can be
 * inspected after the Player is gone. The reader is only borrowed and must live until Close or the
 * destructor drops the pointer.
 */
#include "platform/headless/audio.h"

#include <algorithm>

namespace platform::headless {

std::vector<uint8_t> AudioLog::Pull(size_t i, size_t n) {
    if (i >= Players.size()) return {};
    const PlayerRecord& p = *Players[i];
    if (!p.Playing || !p.src) return {};
    std::vector<uint8_t> out(n);
    // Cuts the buffer to the count Read returned; min keeps a larger count from growing it.
    out.resize(std::min(n, p.src->Read(out)));
    return out;
}

AudioContext::AudioContext(int rate, std::shared_ptr<AudioLog> log)
    : rate_(rate), log_(log ? std::move(log) : std::make_shared<AudioLog>()) {
    log_->ContextRates.push_back(rate);
}

std::expected<std::unique_ptr<platform::Player>, std::string> AudioContext::NewPlayer(
    platform::ByteReader& src) {
    if (log_->FailPlayers) return std::unexpected("no audio device");
    auto rec = std::make_shared<PlayerRecord>();
    rec->Rate = rate_;
    rec->src = &src;
    log_->Players.push_back(rec);
    return std::make_unique<Player>(std::move(rec));
}

Player::~Player() {
    rec_->Destroyed = true;
    rec_->Playing = false;
    rec_->src = nullptr;
}

void Player::SetBufferSize(std::chrono::milliseconds d) {
    rec_->Calls.push_back("Buffer " + std::to_string(d.count()));
    rec_->Buffer = d;
}

void Player::Play() {
    rec_->Calls.push_back("Play");
    // Play after Close is still recorded but does not start the player again.
    rec_->Playing = !rec_->Closed;
}

void Player::Pause() {
    rec_->Calls.push_back("Pause");
    rec_->Playing = false;
}

void Player::Close() {
    rec_->Calls.push_back("Close");
    rec_->Closed = true;
    rec_->Playing = false;
    rec_->src = nullptr;
}

}  // namespace platform::headless
