#include "platform/sdl/window.h"

#include <SDL.h>
#include <SDL_opengl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <string_view>
#include <thread>

#include "platform/pacer.h"
#include "platform/sdl/audio.h"
#include "platform/sdl/display.h"
#include "platform/sdl/input.h"
#include "platform/sdl/placement.h"
#include "platform/sdl/render.h"

namespace platform::sdl {

namespace {

// No screen image larger than this is asked of the renderer, whatever Layout says.
constexpr int maxScreen = 16384;

// Whether the renderer's drawing is done by the processor: SDL's own software
// renderer, or GL whose driver names a software rasterizer (as on a virtual
// display). Scaling the picture by hand into the window surface is then far
// cheaper than through a rasterizer. A GL driver that cannot be asked counts
// as a graphics card, as does any other renderer.
bool drawsInSoftware(SDL_Renderer* r) {
    SDL_RendererInfo info{};
    if (SDL_GetRendererInfo(r, &info) != 0) return false;
    if (info.flags & SDL_RENDERER_SOFTWARE) return true;
    if (!info.name || !std::string_view(info.name).starts_with("opengl") || !SDL_GL_GetCurrentContext())
        return false;
    using getString = const GLubyte*(APIENTRY*)(GLenum);
    const auto get = reinterpret_cast<getString>(SDL_GL_GetProcAddress("glGetString"));
    const auto* name = get ? reinterpret_cast<const char*>(get(GL_RENDERER)) : nullptr;
    if (!name) return false;
    std::string lower(name);
    for (char& c : lower) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    for (std::string_view soft : {"llvmpipe", "softpipe", "software", "swrast"})
        if (lower.find(soft) != std::string::npos) return true;
    return false;
}

class window final : public Window {
public:
    window() {
        // Touches are reported as touches; SDL would also turn them into mouse clicks.
        SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
        SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "nearest");
    }
    ~window() override { shut(); }
    window(const window&) = delete;
    window& operator=(const window&) = delete;

    void SetTitle(std::string_view title) override {
        title_ = title;
        if (win_) SDL_SetWindowTitle(win_, title_.c_str());
    }
    void SetSize(int w, int h) override {
        w_ = std::max(w, 1);
        h_ = std::max(h, 1);
        if (!win_) return;
        SDL_SetWindowSize(win_, w_, h_);
        if (!shown_) SDL_SetWindowPosition(win_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
    void SetResizable(bool on) override {
        resizable_ = on;
        if (win_) SDL_SetWindowResizable(win_, on ? SDL_TRUE : SDL_FALSE);
    }
    // Asked of the window itself, which a window manager may have switched.
    bool Fullscreen() const override {
        if (!win_) return fullscreen_;
        return (SDL_GetWindowFlags(win_) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
    }
    void SetFullscreen(bool on) override {
        if (win_ && SDL_SetWindowFullscreen(win_, on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return;
        fullscreen_ = on;
    }
    // Called on every update by the cabinet; only a change reaches SDL.
    void SetCursorHidden(bool hidden) override {
        if (hidden == cursorHidden_) return;
        cursorHidden_ = hidden;
        if (win_) SDL_ShowCursor(hidden ? SDL_DISABLE : SDL_ENABLE);
    }
    double DeviceScale() const override {
        if (!win_) return 1;
        int ww = 0, wh = 0;
        SDL_GetWindowSize(win_, &ww, &wh);
        const Size d = drawable();
        if (ww <= 0 || d.W <= 0) return 1;
        return static_cast<double>(d.W) / ww;
    }
    void SetTPS(int updatesPerSecond) override { tps_ = updatesPerSecond; }

    const Input& In() const override { return in_; }

    std::unique_ptr<Texture> NewTexture(int w, int h) override {
        open();
        if (onSurface_) return std::make_unique<texture>(w, h);
        return std::make_unique<texture>(ren_, w, h);
    }

    std::expected<std::unique_ptr<AudioContext>, std::string> NewAudioContext(int sampleRate) override {
        return newAudioContext(sampleRate);
    }

    Status Run(Game& g) override;

private:
    bool open();
    void shut();
    // The size in device pixels of what is drawn on; zero when unknown.
    Size drawable() const;
    placement place(Game& g);
    void present(Game& g);

    std::string title_;
    int w_ = 640, h_ = 480;
    bool resizable_ = false, fullscreen_ = false, cursorHidden_ = false;
    int tps_ = 60;

    Uint32 subsystems_ = 0;  // the parts of SDL this window started
    std::string failure_;    // why the window could not be opened
    SDL_Window* win_ = nullptr;
    SDL_Renderer* ren_ = nullptr;
    bool onSurface_ = false;  // drawing into the window surface, without a renderer
    std::unique_ptr<screen> screen_;
    bool shown_ = false;

    eventInput events_;
    Input in_;
    placement where_;
};

bool window::open() {
    if (ren_ || onSurface_) return true;
    if (!failure_.empty()) return false;
    chooseDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        failure_ = std::string("cannot open a window: ") + SDL_GetError();
        return false;
    }
    subsystems_ = SDL_INIT_VIDEO;
    if (auto unseen = unseenDriver()) {
        failure_ = *unseen;
        shut();
        return false;
    }
    // Without controller support there is still a window, only no pads.
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) subsystems_ |= SDL_INIT_GAMECONTROLLER;
    SDL_EventState(SDL_DROPFILE, SDL_ENABLE);
    Uint32 flags = SDL_WINDOW_HIDDEN | SDL_WINDOW_ALLOW_HIGHDPI;
    if (resizable_) flags |= SDL_WINDOW_RESIZABLE;
    if (fullscreen_) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    win_ = SDL_CreateWindow(title_.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w_, h_, flags);
    if (win_) {
        // Vsync where the display has it; the run loop paces itself either way.
        ren_ = SDL_CreateRenderer(win_, -1, SDL_RENDERER_PRESENTVSYNC);
        if (!ren_) ren_ = SDL_CreateRenderer(win_, -1, 0);
        if (ren_ && drawsInSoftware(ren_)) {
            SDL_DestroyRenderer(ren_);
            ren_ = nullptr;
            // SDL's own framebuffer, not one more GL texture behind the surface.
            SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
            onSurface_ = SDL_GetWindowSurface(win_) != nullptr;
            if (!onSurface_) ren_ = SDL_CreateRenderer(win_, -1, 0);
        }
    }
    if (!ren_ && !onSurface_) {
        failure_ = std::string("cannot open a window: ") + SDL_GetError();
        shut();
        return false;
    }
    SDL_ShowCursor(cursorHidden_ ? SDL_DISABLE : SDL_ENABLE);
    screen_ = onSurface_ ? std::make_unique<screen>(win_) : std::make_unique<screen>(ren_);
    return true;
}

void window::shut() {
    events_.closePads();
    screen_.reset();
    if (ren_) SDL_DestroyRenderer(ren_);
    if (win_) SDL_DestroyWindow(win_);
    ren_ = nullptr;
    onSurface_ = false;
    win_ = nullptr;
    if (subsystems_) SDL_QuitSubSystem(subsystems_);
    subsystems_ = 0;
}

Size window::drawable() const {
    Size d;
    if (ren_) {
        if (SDL_GetRendererOutputSize(ren_, &d.W, &d.H) != 0) return {};
    } else if (win_) {
        SDL_GetWindowSizeInPixels(win_, &d.W, &d.H);
    }
    return d;
}

placement window::place(Game& g) {
    int ww = 0, wh = 0;
    SDL_GetWindowSize(win_, &ww, &wh);
    Size d = drawable();
    if (d.W <= 0 || d.H <= 0) d = {ww, wh};
    const Size s = g.Layout(ww, wh);
    return placement::of(ww, wh, d.W, d.H, std::clamp(s.W, 1, maxScreen), std::clamp(s.H, 1, maxScreen));
}

void window::present(Game& g) {
    where_ = place(g);
    screen_->begin(where_);
    g.Draw(*screen_);
    screen_->present();
}

// Updates come from a steady clock, not from the display: with vsync the
// present waits for the display, without it (or on a virtual display) the
// loop sleeps until the next update is due, and draws only after updates,
// so it never spins a core and presents at most once per update.
Status window::Run(Game& g) {
    if (!open()) return Status::Fail(failure_);
    SDL_ShowWindow(win_);
    SDL_RaiseWindow(win_);
    shown_ = true;
    const auto end = [this](Status s) {
        SDL_HideWindow(win_);
        shown_ = false;
        return s;
    };

    where_ = place(g);
    int tps = tps_;
    Pacer pacer(tps, Pacer::Clock::now());
    bool redraw = true;
    for (;;) {
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            if (e.type == SDL_QUIT) return end(Status::Ok());
            if (e.type == SDL_WINDOWEVENT) {
                if (e.window.event == SDL_WINDOWEVENT_CLOSE) return end(Status::Ok());
                redraw = true;  // exposed, resized, moved to another display: draw anew
            }
            events_.Handle(e);
        }
        if (tps != tps_) {
            tps = tps_;
            pacer.SetTPS(tps);
        }
        for (int due = pacer.Due(Pacer::Clock::now()); due > 0; due--) {
            events_.Next(in_, where_);
            Status s = g.Update();
            if (!s.IsOk()) return end(std::move(s));
            redraw = true;
        }
        if (redraw) {
            present(g);
            redraw = false;
        }
        std::this_thread::sleep_until(pacer.Next());
    }
}

}  // namespace

std::unique_ptr<Window> NewWindow() { return std::make_unique<window>(); }

}  // namespace platform::sdl
