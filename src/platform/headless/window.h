#pragma once
// The in-memory window: input scripted by a test or a headless run, a run
// loop that runs as fast as the game does, and everything the game asked of
// the window recorded for reading.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/headless/audio.h"
#include "platform/headless/screen.h"
#include "platform/platform.h"
#include "platform/script.h"

namespace platform::headless {

class Window final : public platform::Window {
public:
    Window();

    // --- The script: what is held (and what happens) for the coming updates.
    void Hold(Key k, bool down = true);
    void Release(Key k) { Hold(k, false); }
    void HoldMouse(bool down = true);
    void MoveCursor(double x, double y);
    // A touch that begins at the next update.
    void Touch(double x, double y);
    // A file dropped on the window at the next update.
    void Drop(std::string path);
    // Gamepad i, added (standard layout, nothing held) when missing.
    Gamepad& Pad(size_t i);
    void HoldButton(size_t pad, Button b, bool down = true);
    void SetAxis(size_t pad, int axis, float v);
    void UnplugPads() { pads_.clear(); }
    // Everything a script holds at one update: keys, mouse, cursor, the
    // touches that begin, and gamepad 0 while the script has one.
    void HoldAll(const Held& h);
    // Device pixels per device-independent unit (1 at start).
    void SetDeviceScale(double s) { scale_ = s; }
    // Whether each frame is also composited into Image (off at start: fast runs).
    void SetComposite(bool on) { composite_ = on; }
    // Run ends (Ok, as when the window is closed) after this many of its
    // updates; negative: no limit (the start).
    void SetRunLimit(int64_t updates) { runLimit_ = updates; }
    // Whether Step draws after each update (on at start). Runs that only
    // want the machine's results turn it off and DrawNow when they need a picture.
    void SetDrawing(bool on) { drawing_ = on; }
    void DrawNow(Game& g) { draw(g); }

    // --- Running.
    // n updates, each: input refreshed, Update, then one Draw (after Layout).
    // Stops at the first Update that does not return Ok and returns it.
    Status Step(Game& g, int n = 1);
    Status Run(Game& g) override;

    // --- What the game did.
    const std::string& Title() const { return title_; }
    Size WindowSize() const { return size_; }
    bool Resizable() const { return resizable_; }
    bool CursorHidden() const { return cursorHidden_; }
    int TPS() const { return tps_; }
    int64_t Updates() const { return updates_; }
    int64_t Draws() const { return draws_; }
    int TexturesMade() const { return textures_; }
    // The screen size the last Layout gave.
    Size LastLayout() const { return layout_; }
    // The last frame drawn: its calls, texts, picture and composited image.
    const Screen& Frame() const { return screen_; }
    // Players of every audio context this window made.
    AudioLog& Audio() { return *audio_; }

    // --- platform::Window.
    void SetTitle(std::string_view title) override { title_ = title; }
    void SetSize(int w, int h) override { size_ = {w, h}; }
    void SetResizable(bool on) override { resizable_ = on; }
    bool Fullscreen() const override { return fullscreen_; }
    void SetFullscreen(bool on) override { fullscreen_ = on; }
    void SetCursorHidden(bool hidden) override { cursorHidden_ = hidden; }
    double DeviceScale() const override { return scale_; }
    void SetTPS(int updatesPerSecond) override { tps_ = updatesPerSecond; }
    const Input& In() const override { return in_; }
    std::unique_ptr<platform::Texture> NewTexture(int w, int h) override;
    std::expected<std::unique_ptr<platform::AudioContext>, std::string> NewAudioContext(
        int sampleRate) override;

private:
    void refresh();
    void draw(Game& g);

    // Script.
    std::array<bool, KeyCount> keysDown_{};
    bool mouseDown_ = false;
    double cursorX_ = 0, cursorY_ = 0;
    std::vector<platform::Touch> touches_;
    std::vector<std::string> drops_;
    std::vector<Gamepad> pads_;

    Input in_;
    Screen screen_;
    std::shared_ptr<AudioLog> audio_;
    std::string title_;
    Size size_{640, 480};
    Size layout_;
    bool resizable_ = false, fullscreen_ = false, cursorHidden_ = false, composite_ = false;
    bool drawing_ = true;
    double scale_ = 1;
    int tps_ = 60;
    int64_t runLimit_ = -1;
    int64_t updates_ = 0, draws_ = 0;
    int textures_ = 0;
};

}  // namespace platform::headless
