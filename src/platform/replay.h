#pragma once
// Replaying an input script through any window: the game sees the script's
// input, made into press durations exactly as the in-memory window makes
// them, while pictures, sound and the run loop stay the real window's. Only
// the real Escape and F11 reach the game, so the user can still leave.
//
// Pointer positions are screen pixels, which the game maps through its last
// draw; a replay is exact when its screen has the size the recording's had.
#include <cstdint>

#include "platform/platform.h"
#include "platform/script.h"

namespace platform {

class ReplayWindow final : public Window {
public:
    // real and script must outlive this.
    ReplayWindow(Window& real, const Script& script) : real_(real), script_(script) {}

    // Makes In() the input of the next update (0, 1, 2, ...).
    void Advance();
    // Updates advanced so far.
    int64_t Updates() const { return updates_; }
    // Whether every event of the script has been applied.
    bool Finished() const { return next_ >= script_.Events.size(); }

    const Input& In() const override { return in_; }
    // The real window's run loop over g, advancing before each of g's updates.
    Status Run(Game& g) override;

    void SetTitle(std::string_view title) override { real_.SetTitle(title); }
    void SetSize(int w, int h) override { real_.SetSize(w, h); }
    void SetResizable(bool on) override { real_.SetResizable(on); }
    bool Fullscreen() const override { return real_.Fullscreen(); }
    void SetFullscreen(bool on) override { real_.SetFullscreen(on); }
    void SetCursorHidden(bool hidden) override { real_.SetCursorHidden(hidden); }
    double DeviceScale() const override { return real_.DeviceScale(); }
    void SetTPS(int updatesPerSecond) override { real_.SetTPS(updatesPerSecond); }
    std::unique_ptr<Texture> NewTexture(int w, int h) override { return real_.NewTexture(w, h); }
    std::expected<std::unique_ptr<AudioContext>, std::string> NewAudioContext(int sampleRate) override {
        return real_.NewAudioContext(sampleRate);
    }

private:
    Window& real_;
    const Script& script_;
    Held held_;
    size_t next_ = 0;
    int64_t updates_ = 0;
    Input scripted_;  // the script's input alone
    Input in_;        // with the real Escape and F11
};

// Advances a replay window before each update of the game it wraps, so that
// a run loop built for the real window drives the replay unchanged.
class ReplayGame final : public Game {
public:
    // Both must outlive this.
    ReplayGame(ReplayWindow& win, Game& g) : win_(win), g_(g) {}
    Status Update() override {
        win_.Advance();
        return g_.Update();
    }
    void Draw(Screen& screen) override { g_.Draw(screen); }
    Size Layout(int outsideW, int outsideH) override { return g_.Layout(outsideW, outsideH); }

private:
    ReplayWindow& win_;
    Game& g_;
};

}  // namespace platform
