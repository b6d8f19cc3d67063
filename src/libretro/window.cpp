#include "libretro/window.h"

#include <cstring>

#include "platform/held.h"

namespace libretro {

namespace {

// RGBA bytes, read as little-endian words, to 0x00RRGGBB: lane-wise shifts
// and masks, which the compiler turns into vector code, twice as wide where
// the processor has AVX2 (picked when the library loads).
__attribute__((target_clones("avx2", "default"))) void toXRGB(const uint8_t* src, uint32_t* dst, size_t n) {
    for (size_t i = 0; i < n; i++) {
        uint32_t p;
        std::memcpy(&p, src + 4 * i, 4);
        dst[i] = (p & 0xFFu) << 16 | (p & 0xFF00u) | (p >> 16 & 0xFFu);
    }
}

class texture final : public platform::Texture {
public:
    texture(std::shared_ptr<Window::Frame> f, int w, int h) : f_(std::move(f)), w_(w), h_(h) {
        f_->pixels.resize(static_cast<size_t>(w) * static_cast<size_t>(h));
    }
    int W() const override { return w_; }
    int H() const override { return h_; }
    void Upload(const canvas::Canvas& c) override {
        if (c.W != w_ || c.H != h_) return;
        f_->W = w_;
        f_->H = h_;
        const size_t n = static_cast<size_t>(w_) * static_cast<size_t>(h_);
        f_->pixels.resize(n);
        toXRGB(c.Pix.data(), f_->pixels.data(), n);
    }

private:
    std::shared_ptr<Window::Frame> f_;
    int w_, h_;
};

// The front-end scales the picture itself: drawing it is uploading it.
class nullScreen final : public platform::Screen {
public:
    nullScreen(int w, int h) : w_(w), h_(h) {}
    int W() const override { return w_; }
    int H() const override { return h_; }
    void DrawTexture(const platform::Texture&, double, double, double) override {}
    void DebugText(std::string_view, int, int) override {}

private:
    int w_, h_;
};

}  // namespace

platform::Status Window::Step(platform::Game& g, const platform::Held& held) {
    // As the headless window refreshes its input before each update.
    for (size_t k = 0; k < in_.Keys.size(); ++k) in_.Keys[k] = platform::NextDuration(in_.Keys[k], held.Keys[k]);
    in_.MouseLeft = platform::NextDuration(in_.MouseLeft, held.MouseLeft);
    in_.CursorX = held.CursorX;
    in_.CursorY = held.CursorY;
    in_.Pads.resize(held.PadPresent ? 1 : 0);
    if (held.PadPresent) in_.Pads[0] = held.Pad;
    platform::Status st = g.Update();
    if (st.IsOk()) Draw(g);
    return st;
}

void Window::Draw(platform::Game& g) {
    const platform::Size s = g.Layout(w_, h_);
    nullScreen dst(s.W, s.H);
    g.Draw(dst);
}

std::unique_ptr<platform::Texture> Window::NewTexture(int w, int h) {
    return std::make_unique<texture>(frame_, w, h);
}

std::expected<std::unique_ptr<platform::AudioContext>, std::string> Window::NewAudioContext(int sampleRate) {
    return std::make_unique<platform::headless::AudioContext>(sampleRate);
}

}  // namespace libretro
