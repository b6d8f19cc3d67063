/*
 * Keeps the page's sound queue topped up from a byte source of 16-bit stereo samples. Play makes a
 * player the one AudioContext::Pump forwards to, until Pause or Close gives that place up.
 */
#include "platform/web/audio.h"

#include <algorithm>

#include "platform/web/page.h"

namespace platform::web {

AudioContext::~AudioContext() {
    if (playing_) playing_->Close();
    // A later context may have taken the slot over, and then it must stay.
    if (*current_ == this) *current_ = nullptr;
    torvikAudioClose();
}

std::expected<std::unique_ptr<platform::Player>, std::string> AudioContext::NewPlayer(ByteReader& src) {
    if (!torvikAudioOpen(rate_)) return std::unexpected("this browser has no Web Audio");
    return std::make_unique<Player>(*this, src);
}

void AudioContext::Pump() {
    if (playing_) playing_->Pump();
}

void Player::Play() {
    if (!src_) return;
    ctx_->playing_ = this;
    torvikAudioRun(1);
}

void Player::Pause() {
    if (ctx_->playing_ == this) ctx_->playing_ = nullptr;
    torvikAudioRun(0);
}

void Player::Close() {
    if (!src_) return;
    Pause();
    src_ = nullptr;
}

void Player::Pump() {
    if (!src_) return;
    const int rate = ctx_->SampleRate();
    // With the default 70 ms at a rate of 48000, the target is 3360 frames; if 3000 are still
    // queued, 360 are read. The product is taken in 64 bits so it cannot overflow.
    const int target = static_cast<int>(static_cast<int64_t>(rate) * ahead_.count() / 1000);
    const int want = target - torvikAudioQueued();
    if (want <= 0) return;
    const size_t frames = static_cast<size_t>(want);
    // Sized for the buffer once; later frames reuse the storage.
    bytes_.resize(std::max(bytes_.size(), frames * 4));
    floats_.resize(std::max(floats_.size(), frames * 2));
    const size_t got = src_->Read({bytes_.data(), frames * 4}) / 4;
    for (size_t i = 0; i < got * 2; i++) {
        // Low byte first: bytes 0x00, 0x80 make -32768, which becomes -1.0.
        const auto s = static_cast<int16_t>(bytes_[2 * i] | (bytes_[2 * i + 1] << 8));
        floats_[i] = static_cast<float>(s) / 32768.0f;
    }
    torvikAudioPush(floats_.data(), static_cast<int>(got));
}

}  // namespace platform::web
