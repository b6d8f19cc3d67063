#pragma once
// The window's input: SDL's events gathered between updates and turned into
// one platform::Input per update.
#include <SDL.h>

#include <array>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/presses.h"
#include "platform/sdl/placement.h"

namespace platform::sdl {

class eventInput {
public:
    eventInput() = default;
    eventInput(const eventInput&) = delete;
    eventInput& operator=(const eventInput&) = delete;
    ~eventInput() { closePads(); }

    // Takes in one event; events it has no use for are ignored.
    void Handle(const SDL_Event& e);
    // Fills in with the input of the update about to run; positions are
    // mapped to screen pixels through where.
    void Next(Input& in, const placement& where);
    void closePads();

private:
    void addPad(int deviceIndex);
    void removePad(SDL_JoystickID id);

    std::array<PressCounter, KeyCount> keys_;
    PressCounter mouse_;
    double cursorX_ = 0, cursorY_ = 0;       // window units
    std::vector<Touch> touches_;             // fractions of the window, begun since the last update
    std::vector<std::string> dropped_;       // dropped since the last update
    std::vector<SDL_GameController*> pads_;  // in the order they were connected
};

}  // namespace platform::sdl
