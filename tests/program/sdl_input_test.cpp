// The SDL platform's input, fed with SDL events: keys by physical position,
// positions mapped to screen pixels, touches and dropped files for one
// update only, and game controllers plugged in and out (SDL's virtual
// controllers stand in for real ones).
#include <gtest/gtest.h>

#include <cstring>

#include "platform/sdl/input.h"

namespace platform::sdl {
namespace {

SDL_Event keyEvent(Uint32 type, SDL_Scancode code, bool repeat = false) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = code;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

TEST(SDLInput, KeysComeByTheirPhysicalPlace) {
    eventInput events;
    Input in;
    const placement where;
    const struct {
        SDL_Scancode code;
        Key key;
    } keys[] = {{SDL_SCANCODE_ESCAPE, Key::Escape},   {SDL_SCANCODE_0, Key::Digit0},
                {SDL_SCANCODE_5, Key::Digit5},        {SDL_SCANCODE_Z, Key::KeyZ},
                {SDL_SCANCODE_F11, Key::F11},         {SDL_SCANCODE_LCTRL, Key::ControlLeft},
                {SDL_SCANCODE_GRAVE, Key::Backquote}, {SDL_SCANCODE_RETURN, Key::Enter},
                {SDL_SCANCODE_LEFT, Key::ArrowLeft}};
    for (const auto& k : keys) {
        events.Handle(keyEvent(SDL_KEYDOWN, k.code));
        events.Next(in, where);
        for (int i = 0; i < KeyCount; i++)
            EXPECT_EQ(in.Keys[static_cast<size_t>(i)], static_cast<Key>(i) == k.key ? 1 : 0)
                << KeyName(k.key) << " / " << KeyName(static_cast<Key>(i));
        events.Handle(keyEvent(SDL_KEYUP, k.code));
    }
    // A key the system does not read changes nothing; auto-repeat is no press.
    events.Next(in, where);
    events.Handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_KP_9));
    events.Handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_X));
    events.Next(in, where);
    events.Handle(keyEvent(SDL_KEYDOWN, SDL_SCANCODE_X, true));
    events.Next(in, where);
    EXPECT_EQ(in.Duration(Key::KeyX), 2);
    int down = 0;
    for (int d : in.Keys) down += d > 0;
    EXPECT_EQ(down, 1);
}

// A 320 x 240 window on a display of two device pixels per unit, with a
// 160 x 120 screen: four device pixels per screen pixel, no margins.
TEST(SDLInput, PositionsArriveInScreenPixelsAndTouchesAndDropsForOneUpdate) {
    const auto where = placement::of(320, 240, 640, 480, 160, 120);
    eventInput events;
    Input in;

    SDL_Event move{};
    move.type = SDL_MOUSEMOTION;
    move.motion.x = 10;
    move.motion.y = 20;
    events.Handle(move);
    SDL_Event click{};
    click.type = SDL_MOUSEBUTTONDOWN;
    click.button.button = SDL_BUTTON_LEFT;
    click.button.x = 30;
    click.button.y = 40;
    events.Handle(click);
    SDL_Event touch{};
    touch.type = SDL_FINGERDOWN;
    touch.tfinger.x = 0.5f;
    touch.tfinger.y = 0.25f;
    events.Handle(touch);
    SDL_Event drop{};
    drop.type = SDL_DROPFILE;
    drop.drop.file = static_cast<char*>(SDL_malloc(6));
    std::memcpy(drop.drop.file, "a.zip", 6);
    events.Handle(drop);

    events.Next(in, where);
    EXPECT_EQ(in.MouseLeft, 1);
    EXPECT_DOUBLE_EQ(in.CursorX, 15);  // 30 units, 60 device pixels, 15 screen pixels
    EXPECT_DOUBLE_EQ(in.CursorY, 20);
    ASSERT_EQ(in.Touches.size(), 1u);
    EXPECT_DOUBLE_EQ(in.Touches[0].X, 80);
    EXPECT_DOUBLE_EQ(in.Touches[0].Y, 30);
    EXPECT_EQ(in.Dropped, std::vector<std::string>{"a.zip"});

    events.Next(in, where);
    EXPECT_EQ(in.MouseLeft, 2);
    EXPECT_TRUE(in.Touches.empty());
    EXPECT_TRUE(in.Dropped.empty());

    // A screen centred with margins: 100 x 80 in a 320 x 240 drawable is
    // shown three times as large, 10 pixels in from the left.
    const auto boxed = placement::of(320, 240, 320, 240, 100, 80);
    events.Next(in, boxed);
    EXPECT_DOUBLE_EQ(in.CursorX, (30 - 10) / 3.0);
    EXPECT_DOUBLE_EQ(in.CursorY, 40 / 3.0);
}

class SDLControllers : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError(); }
    void TearDown() override {
        events.closePads();
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    // A virtual pad with every standard button and axis, numbered as SDL's
    // controller API numbers them.
    int attach() {
        SDL_VirtualJoystickDesc desc{};
        desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
        desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
        desc.naxes = SDL_CONTROLLER_AXIS_MAX;
        desc.nbuttons = SDL_CONTROLLER_BUTTON_DPAD_RIGHT + 1;
        desc.button_mask = (1u << desc.nbuttons) - 1;
        desc.axis_mask = (1u << desc.naxes) - 1;
        desc.name = "test pad";
        return SDL_JoystickAttachVirtualEx(&desc);
    }
    // Hands SDL's pending events to the input, as the run loop does.
    void pump() {
        SDL_Event e;
        while (SDL_PollEvent(&e)) events.Handle(e);
    }

    eventInput events;
    Input in;
    placement where;
};

TEST_F(SDLControllers, PadsArePluggedInAndOutAndReadInTheStandardLayout) {
    const int index = attach();
    ASSERT_GE(index, 0) << SDL_GetError();
    pump();
    events.Next(in, where);
    ASSERT_EQ(in.Pads.size(), 1u);
    EXPECT_TRUE(in.Pads[0].Standard);
    for (bool b : in.Pads[0].Buttons) EXPECT_FALSE(b);

    SDL_Joystick* j = SDL_JoystickFromInstanceID(SDL_JoystickGetDeviceInstanceID(index));
    ASSERT_NE(j, nullptr);
    const struct {
        SDL_GameControllerButton sdl;
        Button want;
    } buttons[] = {{SDL_CONTROLLER_BUTTON_A, Button::South},
                   {SDL_CONTROLLER_BUTTON_B, Button::East},
                   {SDL_CONTROLLER_BUTTON_X, Button::West},
                   {SDL_CONTROLLER_BUTTON_Y, Button::North},
                   {SDL_CONTROLLER_BUTTON_BACK, Button::Select},
                   {SDL_CONTROLLER_BUTTON_START, Button::Start},
                   {SDL_CONTROLLER_BUTTON_GUIDE, Button::Guide},
                   {SDL_CONTROLLER_BUTTON_LEFTSTICK, Button::LeftStick},
                   {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Button::RightShoulder},
                   {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Button::DpadLeft}};
    for (const auto& b : buttons) {
        SDL_JoystickSetVirtualButton(j, b.sdl, 1);
        SDL_JoystickUpdate();
        events.Next(in, where);
        for (int i = 0; i < ButtonCount; i++)
            EXPECT_EQ(in.Pads[0].Buttons[static_cast<size_t>(i)], static_cast<Button>(i) == b.want)
                << ButtonName(b.want) << " / " << ButtonName(static_cast<Button>(i));
        SDL_JoystickSetVirtualButton(j, b.sdl, 0);
    }

    // Sticks scaled to -1..1, negative left and up; a trigger pulled is a held button.
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTX, -32768);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_LEFTY, 16384);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_RIGHTX, 32767);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767);
    SDL_JoystickSetVirtualAxis(j, SDL_CONTROLLER_AXIS_TRIGGERLEFT, -32768);
    SDL_JoystickUpdate();
    events.Next(in, where);
    EXPECT_FLOAT_EQ(in.Pads[0].Axes[0], -1);
    EXPECT_NEAR(in.Pads[0].Axes[1], 0.5, 0.001);
    EXPECT_FLOAT_EQ(in.Pads[0].Axes[2], 1);
    EXPECT_FLOAT_EQ(in.Pads[0].Axes[3], 0);
    EXPECT_TRUE(in.Pads[0].Held(Button::RightTrigger));
    EXPECT_FALSE(in.Pads[0].Held(Button::LeftTrigger));

    // A second pad comes after the first; unplugging the first leaves the second.
    const int second = attach();
    ASSERT_GE(second, 0) << SDL_GetError();
    pump();
    events.Next(in, where);
    EXPECT_EQ(in.Pads.size(), 2u);
    ASSERT_EQ(SDL_JoystickDetachVirtual(index), 0) << SDL_GetError();
    pump();
    events.Next(in, where);
    ASSERT_EQ(in.Pads.size(), 1u);
    EXPECT_FALSE(in.Pads[0].Held(Button::RightTrigger));  // the second pad's own state
}

}  // namespace
}  // namespace platform::sdl
