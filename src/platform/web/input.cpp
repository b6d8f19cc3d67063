/*
 * Browser callbacks carry the eventInput pointer back as self and record key, mouse and touch
 * changes in it as they arrive. Next then drains that record into the Input of one update,
 * converting positions on the way. Gamepads are not recorded between updates: Next samples them
 * each time it runs.
 */
#include "platform/web/input.h"

#include <emscripten/html5.h>

#include <cstring>
#include <string_view>

namespace platform::web {

namespace {

EM_BOOL onKey(int type, const EmscriptenKeyboardEvent* e, void* self) {
    return static_cast<eventInput*>(self)->Key(e->code, type == EMSCRIPTEN_EVENT_KEYDOWN);
}

EM_BOOL onMouse(int type, const EmscriptenMouseEvent* e, void* self) {
    auto* in = static_cast<eventInput*>(self);
    if (type == EMSCRIPTEN_EVENT_MOUSEMOVE) {
        in->MouseMove(e->targetX, e->targetY);
    } else if (e->button == 0) {
        // Releases are heard on the whole page, whose positions are not the
        // canvas's: they only end the press.
        if (type == EMSCRIPTEN_EVENT_MOUSEDOWN) in->MouseMove(e->targetX, e->targetY);
        in->MouseButton(type == EMSCRIPTEN_EVENT_MOUSEDOWN);
    }
    // Returning false leaves the browser its default action for the mouse event.
    return false;
}

EM_BOOL onTouch(int, const EmscriptenTouchEvent* e, void* self) {
    // The event also lists fingers that were already down; without the isChanged test a second
    // finger would start the first one's touch again.
    for (int i = 0; i < e->numTouches; i++)
        if (e->touches[i].isChanged)
            static_cast<eventInput*>(self)->TouchStart(e->touches[i].targetX, e->touches[i].targetY);
    return true;  // no mouse events made up from the touch
}

EM_BOOL onBlur(int, const EmscriptenFocusEvent*, void* self) {
    static_cast<eventInput*>(self)->ReleaseAll();
    return false;
}

// Ctrl and Alt with another key are the browser's shortcuts (reload, tabs,
// developer tools); the cabinet's own keys are taken from the page.
bool browserShortcut(const EmscriptenKeyboardEvent* e) { return e->ctrlKey || e->altKey || e->metaKey; }

// The press is counted even when Ctrl, Alt or Meta is held; only the claim on the default action
// is given up, so the browser still acts on its shortcut.
EM_BOOL onKeyDown(int type, const EmscriptenKeyboardEvent* e, void* self) {
    const bool mine = onKey(type, e, self);
    return mine && !browserShortcut(e);
}

}  // namespace

// The callbacks hold this pointer, so the object must stay where it is while registered. The
// selector is kept as a pointer, not copied, and is used again by the destructor, so its text must
// outlive the object.
eventInput::eventInput(const char* canvasSelector) : canvas_(canvasSelector) {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, this, true, onKeyDown);
    emscripten_set_keyup_callback(page, this, true, onKey);
    emscripten_set_blur_callback(page, this, true, onBlur);
    emscripten_set_mousedown_callback(canvas_, this, true, onMouse);
    emscripten_set_mousemove_callback(canvas_, this, true, onMouse);
    // A release outside the canvas still ends the press.
    emscripten_set_mouseup_callback(page, this, true, onMouse);
    emscripten_set_touchstart_callback(canvas_, this, true, onTouch);
}

// Each callback is taken off the target it was set on, or a later event would reach a destroyed
// object.
eventInput::~eventInput() {
    const char* page = EMSCRIPTEN_EVENT_TARGET_WINDOW;
    emscripten_set_keydown_callback(page, nullptr, true, nullptr);
    emscripten_set_keyup_callback(page, nullptr, true, nullptr);
    emscripten_set_blur_callback(page, nullptr, true, nullptr);
    emscripten_set_mousedown_callback(canvas_, nullptr, true, nullptr);
    emscripten_set_mousemove_callback(canvas_, nullptr, true, nullptr);
    emscripten_set_mouseup_callback(page, nullptr, true, nullptr);
    emscripten_set_touchstart_callback(canvas_, nullptr, true, nullptr);
}

bool eventInput::Key(const char* code, bool down) {
    // At most 32 characters are read. A code KeyByName does not know returns false, which leaves
    // that key to the page.
    const auto k = KeyByName(std::string_view(code, strnlen(code, 32)));
    if (!k) return false;
    auto& c = keys_[static_cast<size_t>(*k)];
    if (down)
        c.Down();
    else
        c.Up();
    return true;
}

void eventInput::MouseButton(bool down) {
    if (down)
        mouse_.Down();
    else
        mouse_.Up();
}

void eventInput::MouseMove(double x, double y) {
    cursorX_ = x;
    cursorY_ = y;
}

void eventInput::TouchStart(double x, double y) { touches_.push_back({x, y}); }

void eventInput::ReleaseAll() {
    for (auto& k : keys_) k.Up();
    mouse_.Up();
}

void eventInput::Next(Input& in, double scale) {
    for (size_t i = 0; i < keys_.size(); i++) in.Keys[i] = keys_[i].Next();
    in.MouseLeft = mouse_.Next();
    in.CursorX = cursorX_ * scale;
    in.CursorY = cursorY_ * scale;
    in.Touches.clear();
    for (const auto& t : touches_) in.Touches.push_back({t.X * scale, t.Y * scale});
    // A touch start is handed to one update only; a second update before the next event sees none.
    touches_.clear();
    in.Dropped.clear();

    // Emptied before sampling, so a failed sample reports no pads instead of the previous ones.
    in.Pads.clear();
    if (emscripten_sample_gamepad_data() != EMSCRIPTEN_RESULT_SUCCESS) return;
    const int n = emscripten_get_num_gamepads();
    for (int i = 0; i < n; i++) {
        EmscriptenGamepadEvent g{};
        // Skipped slots leave no gap: with slot 0 empty and slot 1 connected, that pad becomes
        // Pads[0].
        if (emscripten_get_gamepad_status(i, &g) != EMSCRIPTEN_RESULT_SUCCESS || !g.connected) continue;
        Gamepad& pad = in.Pads.emplace_back();
        pad.Standard = std::strcmp(g.mapping, "standard") == 0;
        // Bounded by both counts, so extra buttons are ignored and absent ones keep the value the
        // new Gamepad started with.
        for (int b = 0; b < ButtonCount && b < g.numButtons; b++) pad.Buttons[static_cast<size_t>(b)] = g.digitalButton[b];
        for (int a = 0; a < AxisCount && a < g.numAxes; a++)
            pad.Axes[static_cast<size_t>(a)] = static_cast<float>(g.axis[a]);
    }
}

}  // namespace platform::web
