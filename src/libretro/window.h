#pragma once
// The platform the cabinet runs on inside the core: input held as the
// front-end reports it, a screen whose texture turns the picture into the
// front-end's XRGB8888 pixels as it is uploaded (so the frame costs no
// extra copy), and the in-memory audio. The same input rules as the
// headless window, so that a frame is the same update and draw.
#include <cstdint>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/headless/audio.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace libretro {

class Window final : public platform::Window {
public:
    // The picture, as the last draw uploaded it.
    struct Frame {
        std::vector<uint32_t> pixels;  // 0x00RRGGBB, W x H
        int W = 0, H = 0;
    };

    // One update with what is held, then its draw.
    platform::Status Step(platform::Game& g, const platform::Held& held);
    // A draw without an update (the first picture).
    void Draw(platform::Game& g);
    const Frame& Picture() const { return *frame_; }

    void SetTitle(std::string_view) override {}
    void SetSize(int w, int h) override {
        w_ = w;
        h_ = h;
    }
    void SetResizable(bool) override {}
    bool Fullscreen() const override { return false; }
    void SetFullscreen(bool) override {}
    void SetCursorHidden(bool) override {}
    double DeviceScale() const override { return 1; }
    void SetTPS(int) override {}
    const platform::Input& In() const override { return in_; }
    std::unique_ptr<platform::Texture> NewTexture(int w, int h) override;
    std::expected<std::unique_ptr<platform::AudioContext>, std::string> NewAudioContext(int sampleRate) override;
    // The core runs frames itself; there is no loop to hand over to.
    platform::Status Run(platform::Game&) override { return platform::Status::Fail("no run loop in a core"); }

private:
    class screen;
    std::shared_ptr<Frame> frame_ = std::make_shared<Frame>();
    platform::Input in_;
    int w_ = 1152, h_ = 648;
};

}  // namespace libretro
