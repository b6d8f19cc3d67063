/*
 * Runs a game without a display by feeding it scripted input. The setters only change pending
 * state; refresh moves it into in_ at the start of each update, so the game sees a change at the
 * next Step. Step then calls Update and, if drawing is on, draw, while Run repeats Step up to the
 * limit.
 */
#include "platform/headless/window.h"

#include "platform/held.h"

namespace platform::headless {

Window::Window() : audio_(std::make_shared<AudioLog>()) {}

void Window::Hold(Key k, bool down) { keysDown_[static_cast<size_t>(k)] = down; }

void Window::HoldMouse(bool down) { mouseDown_ = down; }

void Window::MoveCursor(double x, double y) {
    cursorX_ = x;
    cursorY_ = y;
}

void Window::Touch(double x, double y) { touches_.push_back({x, y}); }

void Window::Drop(std::string path) { drops_.push_back(std::move(path)); }

Gamepad& Window::Pad(size_t i) {
    // Asking for pad 2 also adds pads 0 and 1. Growing or clearing the list invalidates references
    // returned earlier.
    if (pads_.size() <= i) pads_.resize(i + 1);
    return pads_[i];
}

void Window::HoldButton(size_t pad, Button b, bool down) { Pad(pad).Buttons[static_cast<size_t>(b)] = down; }

void Window::SetAxis(size_t pad, int axis, float v) {
    if (axis >= 0 && axis < AxisCount) Pad(pad).Axes[static_cast<size_t>(axis)] = v;
}

void Window::HoldAll(const Held& h) {
    keysDown_ = h.Keys;
    mouseDown_ = h.MouseLeft;
    cursorX_ = h.CursorX;
    cursorY_ = h.CursorY;
    // Touches are added to those already waiting, while keys, mouse and cursor are replaced.
    touches_.insert(touches_.end(), h.Touches.begin(), h.Touches.end());
    if (h.PadPresent) {
        Pad(0) = h.Pad;
    } else if (!pads_.empty()) {
        pads_.clear();
    }
}

void Window::refresh() {
    // Each duration is computed from its previous value, so refresh must run once per update.
    for (size_t k = 0; k < keysDown_.size(); ++k) in_.Keys[k] = NextDuration(in_.Keys[k], keysDown_[k]);
    in_.MouseLeft = NextDuration(in_.MouseLeft, mouseDown_);
    in_.CursorX = cursorX_;
    in_.CursorY = cursorY_;
    // What began during the last update is reported once, then forgotten.
    in_.Touches.swap(touches_);
    // After the swap this holds the previous update's touches, which must not be reported again.
    touches_.clear();
    in_.Dropped.swap(drops_);
    drops_.clear();
    in_.Pads = pads_;
}

void Window::draw(Game& g) {
    // Layout comes first because its result sets the frame's size.
    layout_ = g.Layout(size_.W, size_.H);
    screen_.Begin(layout_.W, layout_.H, composite_);
    g.Draw(screen_);
    ++draws_;
}

Status Window::Step(Game& g, int n) {
    for (int i = 0; i < n; ++i) {
        refresh();
        Status st = g.Update();
        ++updates_;
        // A failed update is counted but not drawn.
        if (!st.IsOk()) return st;
        if (drawing_) draw(g);
    }
    return Status::Ok();
}

Status Window::Run(Game& g) {
    // The count is local, so each Run gets the full limit; a limit of 0 runs no update.
    for (int64_t done = 0; runLimit_ < 0 || done < runLimit_; ++done) {
        Status st = Step(g);
        if (!st.IsOk()) return st;
    }
    return Status::Ok();
}

std::unique_ptr<platform::Texture> Window::NewTexture(int w, int h) {
    ++textures_;
    return std::make_unique<Texture>(w, h);
}

std::expected<std::unique_ptr<platform::AudioContext>, std::string> Window::NewAudioContext(int sampleRate) {
    if (audio_->FailContexts) return std::unexpected("no audio output");
    return std::make_unique<AudioContext>(sampleRate, audio_);
}

}  // namespace platform::headless
