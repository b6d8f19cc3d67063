#pragma once
// The page's input: HTML5 events gathered between updates and turned into
// one platform::Input per update, as the desktop window does with its events.
#include <array>
#include <vector>

#include "platform/platform.h"
#include "platform/presses.h"

namespace platform::web {

class eventInput {
public:
    // Listens on the window (keys, blur) and on the canvas (pointer).
    explicit eventInput(const char* canvasSelector);
    ~eventInput();
    eventInput(const eventInput&) = delete;
    eventInput& operator=(const eventInput&) = delete;

    // Fills in with the input of the update about to run; positions in CSS
    // pixels of the canvas become screen pixels by scale.
    void Next(Input& in, double scale);

    // Event handlers; true when the page's default action is to be skipped.
    bool Key(const char* code, bool down);
    void MouseButton(bool down);
    void MouseMove(double x, double y);
    void TouchStart(double x, double y);
    // Everything let go: the page lost the focus and will not see the ups.
    void ReleaseAll();

private:
    const char* canvas_;
    std::array<PressCounter, KeyCount> keys_;
    PressCounter mouse_;
    double cursorX_ = 0, cursorY_ = 0;  // CSS pixels of the canvas
    std::vector<Touch> touches_;        // CSS pixels, begun since the last update
};

}  // namespace platform::web
