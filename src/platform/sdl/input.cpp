/*
 * Collects SDL events between updates and turns them into one Input when Next runs. Handle feeds
 * key and mouse presses to counters, keeps the latest cursor position and queues touches and
 * dropped files; Next drains those queues, so each entry shows up in one update. Pad buttons and
 * axes are not collected from events but read from the open controllers inside Next. Positions
 * stay in window terms until Next maps them with the placement it is given.
 */
#include "platform/sdl/input.h"

#include <algorithm>

#include "platform/sdl/keymap.h"

namespace platform::sdl {

namespace {

// The standard layout's buttons as SDL's game controller API names them; the
// triggers are axes there and are handled apart.
struct buttonMap {
    Button button;
    SDL_GameControllerButton sdl;
};
// The order is free, as each entry names both sides. The size must match the list: an entry
// missing from 15 would be zero-filled and still polled.
constexpr std::array<buttonMap, 15> buttons{{
    {Button::South, SDL_CONTROLLER_BUTTON_A},
    {Button::East, SDL_CONTROLLER_BUTTON_B},
    {Button::West, SDL_CONTROLLER_BUTTON_X},
    {Button::North, SDL_CONTROLLER_BUTTON_Y},
    {Button::LeftShoulder, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    {Button::RightShoulder, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    {Button::Select, SDL_CONTROLLER_BUTTON_BACK},
    {Button::Start, SDL_CONTROLLER_BUTTON_START},
    {Button::LeftStick, SDL_CONTROLLER_BUTTON_LEFTSTICK},
    {Button::RightStick, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
    {Button::DpadUp, SDL_CONTROLLER_BUTTON_DPAD_UP},
    {Button::DpadDown, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
    {Button::DpadLeft, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
    {Button::DpadRight, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
    {Button::Guide, SDL_CONTROLLER_BUTTON_GUIDE},
}};

// The position here is the index into Gamepad::Axes, so this order must stay left X, left Y, right
// X, right Y.
constexpr std::array<SDL_GameControllerAxis, AxisCount> axes{
    SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY, SDL_CONTROLLER_AXIS_RIGHTX,
    SDL_CONTROLLER_AXIS_RIGHTY};

// A trigger counts as a held button past half its travel.
constexpr Sint16 triggerHeld = 16384;

// Sint16 reaches -32768, which divides to just under -1; the clamp brings it back to exactly -1.
float axisValue(Sint16 v) { return std::clamp(static_cast<float>(v) / 32767.0f, -1.0f, 1.0f); }

// The instance id stays the same while a pad is connected, whereas device indices shift as others
// come and go.
SDL_JoystickID idOf(SDL_GameController* pad) {
    return SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(pad));
}

}  // namespace

void eventInput::Handle(const SDL_Event& e) {
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            // SDL's auto-repeated key-down events pass through as well, so Down may be called
            // several times before one Up.
            if (auto k = keyOf(e.key.keysym.scancode)) {
                auto& key = keys_[static_cast<size_t>(*k)];
                if (e.type == SDL_KEYDOWN)
                    key.Down();
                else
                    key.Up();
            }
            break;
        case SDL_MOUSEMOTION:
            cursorX_ = e.motion.x;
            cursorY_ = e.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            // Taken from the button event too, so a click counts where it happened even without a
            // motion event before it.
            cursorX_ = e.button.x;
            cursorY_ = e.button.y;
            if (e.button.button == SDL_BUTTON_LEFT) {
                if (e.type == SDL_MOUSEBUTTONDOWN)
                    mouse_.Down();
                else
                    mouse_.Up();
            }
            break;
        case SDL_FINGERDOWN:
            touches_.push_back({e.tfinger.x, e.tfinger.y});
            break;
        case SDL_DROPFILE:
            // SDL 2 hands this string over to the receiver, so it is copied and then freed.
            if (e.drop.file) {
                dropped_.emplace_back(e.drop.file);
                SDL_free(e.drop.file);
            }
            break;
        case SDL_CONTROLLERDEVICEADDED:
            // Here which is a device index; in the removal event below it is an instance id.
            addPad(e.cdevice.which);
            break;
        case SDL_CONTROLLERDEVICEREMOVED:
            removePad(e.cdevice.which);
            break;
        default:
            break;
    }
}

void eventInput::Next(Input& in, const placement& where) {
    for (size_t i = 0; i < keys_.size(); i++) in.Keys[i] = keys_[i].Next();
    in.MouseLeft = mouse_.Next();
    in.CursorX = where.screenX(cursorX_);
    in.CursorY = where.screenY(cursorY_);

    in.Touches.clear();
    for (const auto& t : touches_)
        in.Touches.push_back({where.screenXOfFraction(t.X), where.screenYOfFraction(t.Y)});
    touches_.clear();
    // The swap hands the names over without copying; the caller's old list lands in dropped_ and
    // is cleared next.
    in.Dropped.swap(dropped_);
    dropped_.clear();

    // A pad's index in Input is its place in pads_, so when one is removed those after it move
    // down by one.
    in.Pads.resize(pads_.size());
    for (size_t i = 0; i < pads_.size(); i++) {
        SDL_GameController* pad = pads_[i];
        Gamepad& out = in.Pads[i];
        out.Standard = true;  // SDL's controller API only opens pads it has a mapping for
        for (const auto& b : buttons)
            out.Buttons[static_cast<size_t>(b.button)] = SDL_GameControllerGetButton(pad, b.sdl) != 0;
        out.Buttons[static_cast<size_t>(Button::LeftTrigger)] =
            SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERLEFT) >= triggerHeld;
        out.Buttons[static_cast<size_t>(Button::RightTrigger)] =
            SDL_GameControllerGetAxis(pad, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) >= triggerHeld;
        for (size_t a = 0; a < axes.size(); a++)
            out.Axes[a] = axisValue(SDL_GameControllerGetAxis(pad, axes[a]));
    }
}

// SDL announces the pads present at start as added too, so this is the one
// place pads are opened; a pad already open is not opened twice.
void eventInput::addPad(int deviceIndex) {
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(deviceIndex);
    for (auto* pad : pads_)
        if (idOf(pad) == id) return;
    if (SDL_GameController* pad = SDL_GameControllerOpen(deviceIndex)) pads_.push_back(pad);
}

void eventInput::removePad(SDL_JoystickID id) {
    // A device that was never opened as a controller matches nothing and is ignored.
    auto it = std::ranges::find_if(pads_, [id](SDL_GameController* pad) { return idOf(pad) == id; });
    if (it == pads_.end()) return;
    SDL_GameControllerClose(*it);
    pads_.erase(it);
}

// Clearing the list lets this be called early, before SDL shuts down; the destructor's call then
// finds nothing to close.
void eventInput::closePads() {
    for (auto* pad : pads_) SDL_GameControllerClose(pad);
    pads_.clear();
}

}  // namespace platform::sdl
