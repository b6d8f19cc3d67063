/*
 * Runs a game from the browser's animation-frame callback: a tick asks the pacer how many updates
 * are due, runs them, draws once if there were any, then pumps the audio. A null game_ is the
 * signal to end: Stop and a failed update set it, and the next callback returns false. Drawing
 * measures the canvas and stores the layout, which later updates use to scale the input.
 */
#include "platform/web/window.h"

#include <emscripten/html5.h>

#include <algorithm>
#include <cmath>

#include "platform/web/page.h"

namespace platform::web {

Window::Window(std::string canvasSelector)
    : canvas_(std::move(canvasSelector)),
      events_(canvas_.c_str()),
      pacer_(60, Pacer::Clock::now()),
      screen_(std::make_unique<canvasScreen>()) {}

Window::~Window() { Stop(); }

void Window::SetTitle(std::string_view title) { emscripten_set_window_title(std::string(title).c_str()); }

bool Window::Fullscreen() const {
    EmscriptenFullscreenChangeEvent s{};
    return emscripten_get_fullscreen_status(&s) == EMSCRIPTEN_RESULT_SUCCESS && s.isFullscreen;
}

void Window::SetFullscreen(bool on) {
    if (!on) {
        emscripten_exit_fullscreen();
        return;
    }
    // The page's stage rather than the bare canvas, so the page's layout
    // (centred, black around) carries over; the browser wants a key or click
    // to allow it, which F11 and the page's button are.
    emscripten_request_fullscreen("#stage", true);
}

void Window::SetCursorHidden(bool hidden) { torvikCursorHidden(hidden); }

double Window::DeviceScale() const { return std::max(emscripten_get_device_pixel_ratio(), 0.25); }

void Window::SetTPS(int updatesPerSecond) { pacer_.SetTPS(updatesPerSecond); }

std::unique_ptr<platform::Texture> Window::NewTexture(int w, int h) {
    return std::make_unique<headless::Texture>(w, h);
}

std::expected<std::unique_ptr<platform::AudioContext>, std::string> Window::NewAudioContext(int sampleRate) {
    return std::make_unique<AudioContext>(sampleRate, &audio_);
}

Status Window::Run(Game& g) {
    game_ = &g;
    pacer_ = Pacer(pacer_.TPS(), Pacer::Clock::now());
    // After Stop the old loop stays registered until its next callback, so a Run before then only
    // swaps the game; a second loop would tick it twice a frame.
    if (!running_) {
        running_ = true;
        emscripten_request_animation_frame_loop(frame, this);
    }
    return Status::Ok();
}

void Window::Stop() {
    game_ = nullptr;  // the next frame callback ends the loop
}

void Window::SetHeld(bool on) {
    held_ = on;
    // The pacer starts over from now, so the time spent held does not come due as a burst of
    // updates.
    if (!on) pacer_ = Pacer(pacer_.TPS(), Pacer::Clock::now());
}

int Window::frame(double, void* self) { return static_cast<Window*>(self)->tick(); }

bool Window::tick() {
    if (!game_) {
        running_ = false;
        return false;
    }
    if (!held_) {
        const int due = pacer_.Due(Pacer::Clock::now());
        // An update may itself call Stop, so game_ is tested before each one.
        for (int i = 0; i < due && game_; i++) {
            const Status s = update();
            if (!s.IsOk()) {
                // Cleared before onEnd_ is called, so a Run from inside that callback keeps its
                // new game.
                game_ = nullptr;
                if (onEnd_) onEnd_(s);
            }
        }
        if (game_ && due > 0) draw();
    }
    if (audio_) audio_->Pump();
    return true;
}

Status Window::update() {
    // Layout pixels per CSS pixel as of the last draw: a layout 320 wide on a canvas 960 wide
    // gives 1/3.
    events_.Next(in_, outsideW_ > 0 ? layout_.W / outsideW_ : 1);
    return game_->Update();
}

void Window::draw() {
    int w = 0, h = 0;
    torvikCanvasOutside(&w, &h);
    // A canvas measuring 0 counts as 1, which keeps update's divisor above zero.
    outsideW_ = std::max(w, 1);
    outsideH_ = std::max(h, 1);
    layout_ = game_->Layout(static_cast<int>(outsideW_), static_cast<int>(outsideH_));
    layout_.W = std::clamp(layout_.W, 1, 16384);
    layout_.H = std::clamp(layout_.H, 1, 16384);
    screen_->Begin(layout_);
    game_->Draw(*screen_);
    screen_->End();
}

Status Window::Step(int n) {
    Status s;
    // With n = 0 nothing updates, but the picture is still drawn.
    for (int i = 0; i < n && game_; i++) {
        s = update();
        if (!s.IsOk()) {
            game_ = nullptr;
            if (onEnd_) onEnd_(s);
            return s;
        }
    }
    if (game_) draw();
    if (audio_) audio_->Pump();
    return s;
}

std::optional<Window::Shown> Window::LastDrawn() const { return screen_->LastDrawn(); }

}  // namespace platform::web
