#pragma once
// What the cabinet needs of a window system and an audio output, and nothing
// more, so that it runs the same in a real window (platform/sdl) and in
// memory (platform/headless). The cabinet never calls SDL itself.
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"
#include "platform/keys.h"

namespace platform {

// One gamepad as the standard layout sees it.
struct Gamepad {
    bool Standard = true;  // the standard layout is known for this pad
    std::array<bool, ButtonCount> Buttons{};
    std::array<float, AxisCount> Axes{};
    bool Held(Button b) const { return Buttons[static_cast<size_t>(b)]; }
    friend bool operator==(const Gamepad&, const Gamepad&) = default;
};

// A touch that began during this update, in screen pixels.
struct Touch {
    double X = 0, Y = 0;
    friend bool operator==(const Touch&, const Touch&) = default;
};

// The input of one update, refreshed by the run loop before each Update.
// Press durations count updates: 0 while up, 1 on the update a key went
// down, then 2, 3, ... while it stays down.
struct Input {
    std::array<int, KeyCount> Keys{};
    int MouseLeft = 0;
    double CursorX = 0, CursorY = 0;   // screen pixels
    std::vector<Touch> Touches;        // began this update, in the platform's order
    std::vector<Gamepad> Pads;         // in the platform's order
    std::vector<std::string> Dropped;  // files dropped on the window this update

    int Duration(Key k) const { return Keys[static_cast<size_t>(k)]; }
    bool Pressed(Key k) const { return Duration(k) == 1; }
    bool Held(Key k) const { return Duration(k) > 0; }
    bool MousePressed() const { return MouseLeft == 1; }
};

// What Update returns: carry on, end the run normally, or end it with an error.
struct Status {
    enum class Code : uint8_t { Ok, Terminate, Fail };
    Code code = Code::Ok;
    std::string Text;  // only for Fail

    static Status Ok() { return {}; }
    static Status Terminate() { return {Code::Terminate, {}}; }
    static Status Fail(std::string text) { return {Code::Fail, std::move(text)}; }
    bool IsOk() const { return code == Code::Ok; }
    bool IsTerminate() const { return code == Code::Terminate; }
    bool IsFail() const { return code == Code::Fail; }
};

// A picture held by the platform, drawn scaled with nearest-neighbour sampling.
class Texture {
public:
    virtual ~Texture() = default;
    virtual int W() const = 0;
    virtual int H() const = 0;
    // Every pixel of c, whose size must be the texture's.
    virtual void Upload(const canvas::Canvas& c) = 0;
    // The texture's own pixels, for a picture drawn straight into them
    // rather than drawn elsewhere and uploaded: a canvas of the texture's
    // size, which it shows as it is at each draw. Null when the texture
    // keeps no such canvas; then Upload is the way in.
    virtual canvas::Canvas* Lend() { return nullptr; }
};

// The screen image Draw paints on; its size is what Layout asked for.
class Screen {
public:
    virtual ~Screen() = default;
    virtual int W() const = 0;
    virtual int H() const = 0;
    // Draws t scaled by scale in both directions, top left corner at (x, y).
    virtual void DrawTexture(const Texture& t, double scale, double x, double y) = 0;
    // A line or more of text in the platform's monospaced debug font, top left at (x, y).
    virtual void DebugText(std::string_view text, int x, int y) = 0;
};

struct Size {
    int W = 0, H = 0;
    friend bool operator==(const Size&, const Size&) = default;
};

// The object a run loop drives: Update 60 times a second, Draw once per
// presented frame, Layout whenever the screen size is needed.
class Game {
public:
    virtual ~Game() = default;
    virtual Status Update() = 0;
    virtual void Draw(Screen& screen) = 0;
    // Given the window's outside size in device-independent units, the screen size to use.
    virtual Size Layout(int outsideW, int outsideH) = 0;
};

// A source of bytes for the audio player; it never ends. Called on the audio thread.
class ByteReader {
public:
    virtual ~ByteReader() = default;
    // Fills what it can of buf and returns the count of bytes filled.
    virtual size_t Read(std::span<uint8_t> buf) = 0;
};

// Pulls 16-bit signed little-endian stereo frames from a reader.
class Player {
public:
    virtual ~Player() = default;
    virtual void SetBufferSize(std::chrono::milliseconds d) = 0;
    virtual void Play() = 0;
    virtual void Pause() = 0;
    virtual void Close() = 0;
};

// One per process, at a sample rate.
class AudioContext {
public:
    virtual ~AudioContext() = default;
    virtual int SampleRate() const = 0;
    virtual std::expected<std::unique_ptr<Player>, std::string> NewPlayer(ByteReader& src) = 0;
};

// The window, its input and the run loop.
class Window {
public:
    virtual ~Window() = default;
    virtual void SetTitle(std::string_view title) = 0;
    virtual void SetSize(int w, int h) = 0;
    virtual void SetResizable(bool on) = 0;
    virtual bool Fullscreen() const = 0;
    virtual void SetFullscreen(bool on) = 0;
    virtual void SetCursorHidden(bool hidden) = 0;
    // Device pixels per device-independent unit on the window's monitor.
    virtual double DeviceScale() const = 0;
    virtual void SetTPS(int updatesPerSecond) = 0;

    // The input of the update being run.
    virtual const Input& In() const = 0;
    virtual std::unique_ptr<Texture> NewTexture(int w, int h) = 0;
    virtual std::expected<std::unique_ptr<AudioContext>, std::string> NewAudioContext(int sampleRate) = 0;

    // Runs the game until Update returns Terminate or Fail, or the window is
    // closed (then Ok). Blocks.
    virtual Status Run(Game& g) = 0;
};

}  // namespace platform
