#include "platform/sdl/audio.h"

#include <algorithm>
#include <cstring>
#include <span>

namespace platform::sdl {

namespace {

constexpr int maxRate = 384000;
constexpr std::chrono::milliseconds defaultBuffer{70};

// The reader is called on SDL's audio thread; whatever it leaves unfilled
// plays as silence.
void SDLCALL pull(void* reader, Uint8* stream, int len) {
    const auto n = static_cast<size_t>(std::max(len, 0));
    const size_t got = std::min(static_cast<ByteReader*>(reader)->Read(std::span<uint8_t>(stream, n)), n);
    std::memset(stream + got, 0, n - got);
}

class player final : public Player {
public:
    player(ByteReader& src, int rate) : src_(src), rate_(rate) {}
    ~player() override { Close(); }
    player(const player&) = delete;
    player& operator=(const player&) = delete;

    // Opens the device, paused, with the current buffer size.
    std::expected<void, std::string> open() {
        SDL_AudioSpec want{};
        want.freq = rate_;
        want.format = AUDIO_S16LSB;
        want.channels = 2;
        // SDL counts the buffer in frames, at most 65535 of them.
        want.samples = static_cast<Uint16>(std::clamp<int64_t>(rate_ * buffer_.count() / 1000, 64, 65535));
        want.callback = pull;
        want.userdata = &src_;
        // No changes allowed: SDL converts to what the card wants, so the
        // reader's bytes always mean the format asked for.
        dev_ = SDL_OpenAudioDevice(nullptr, 0, &want, nullptr, 0);
        if (dev_ == 0) return std::unexpected(std::string("cannot open the audio device: ") + SDL_GetError());
        return {};
    }

    void SetBufferSize(std::chrono::milliseconds d) override {
        d = std::max(d, std::chrono::milliseconds{1});
        if (d == buffer_) return;
        buffer_ = d;
        // SDL fixes a device's buffer when it opens it, so the device is opened anew.
        if (dev_ == 0) return;
        SDL_CloseAudioDevice(dev_);
        dev_ = 0;
        if (open() && playing_) SDL_PauseAudioDevice(dev_, 0);
    }
    void Play() override {
        playing_ = true;
        if (dev_) SDL_PauseAudioDevice(dev_, 0);
    }
    void Pause() override {
        playing_ = false;
        if (dev_) SDL_PauseAudioDevice(dev_, 1);
    }
    // Waits for the audio thread to finish, so the reader is not called after this.
    void Close() override {
        playing_ = false;
        if (dev_) SDL_CloseAudioDevice(dev_);
        dev_ = 0;
    }

private:
    ByteReader& src_;
    int rate_;
    std::chrono::milliseconds buffer_ = defaultBuffer;
    SDL_AudioDeviceID dev_ = 0;
    bool playing_ = false;
};

class context final : public AudioContext {
public:
    explicit context(int rate) : rate_(rate) {}
    ~context() override { SDL_QuitSubSystem(SDL_INIT_AUDIO); }
    context(const context&) = delete;
    context& operator=(const context&) = delete;

    int SampleRate() const override { return rate_; }

    std::expected<std::unique_ptr<Player>, std::string> NewPlayer(ByteReader& src) override {
        auto p = std::make_unique<player>(src, rate_);
        if (auto opened = p->open(); !opened) return std::unexpected(opened.error());
        return p;
    }

private:
    int rate_;
};

}  // namespace

std::expected<std::unique_ptr<AudioContext>, std::string> newAudioContext(int sampleRate) {
    if (sampleRate <= 0 || sampleRate > maxRate)
        return std::unexpected("unsupported audio sample rate " + std::to_string(sampleRate));
    if (SDL_WasInit(SDL_INIT_AUDIO)) return std::unexpected(std::string("an audio context is already open"));
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0)
        return std::unexpected(std::string("cannot start the audio output: ") + SDL_GetError());
    return std::make_unique<context>(sampleRate);
}

}  // namespace platform::sdl
