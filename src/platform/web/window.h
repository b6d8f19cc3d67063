#pragma once
// The browser platform: a canvas on the page as the window, its events as
// the input and Web Audio as the sound. A browser's thread must not block, so
// Run starts the browser's frame callback and returns at once; each callback
// asks the same pacer as the desktop how many updates are due.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/screen.h"
#include "platform/pacer.h"
#include "platform/platform.h"
#include "platform/web/audio.h"
#include "platform/web/input.h"
#include "platform/web/screen.h"

namespace platform::web {

class Window final : public platform::Window {
public:
    // The canvas is named by a CSS selector ("#screen").
    explicit Window(std::string canvasSelector);
    ~Window() override;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    // --- platform::Window.
    void SetTitle(std::string_view title) override;
    void SetSize(int, int) override {}  // the page decides the canvas's size
    void SetResizable(bool) override {}
    bool Fullscreen() const override;
    void SetFullscreen(bool on) override;
    void SetCursorHidden(bool hidden) override;
    double DeviceScale() const override;
    void SetTPS(int updatesPerSecond) override;
    const Input& In() const override { return in_; }
    std::unique_ptr<platform::Texture> NewTexture(int w, int h) override;
    std::expected<std::unique_ptr<platform::AudioContext>, std::string> NewAudioContext(
        int sampleRate) override;
    // Starts the frame callback on g and returns Ok at once; g must stay
    // alive until Stop or until onEnd is called.
    Status Run(Game& g) override;

    // --- For the page.
    // Called once when an update ends the run (Terminate or Fail).
    void OnEnd(std::function<void(const Status&)> f) { onEnd_ = std::move(f); }
    // Ends the frame callback; the game is no longer called.
    void Stop();
    // Held: the clock runs no updates and only Step does (the tests' way of
    // running a known number of updates).
    void SetHeld(bool on);
    // n updates at once, then one draw; stops at an update that is not Ok.
    Status Step(int n);
    // The last picture drawn on the canvas, at its own size, and where.
    using Shown = canvasScreen::Shown;
    std::optional<Shown> LastDrawn() const;

private:
    static int frame(double time, void* self);
    bool tick();
    Status update();
    void draw();

    std::string canvas_;
    eventInput events_;
    Input in_;
    Pacer pacer_;
    std::unique_ptr<canvasScreen> screen_;
    AudioContext* audio_ = nullptr;  // the context the game made, for the frame's sound
    Game* game_ = nullptr;
    bool held_ = false;
    bool running_ = false;
    double outsideW_ = 1, outsideH_ = 1;  // the canvas's CSS size at the last layout
    Size layout_;
    std::function<void(const Status&)> onEnd_;
};

}  // namespace platform::web
