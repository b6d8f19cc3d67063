#pragma once
// Textures and the screen image, over an SDL renderer where the display has
// a graphics card, or drawn by hand into the window's surface where its GL is
// only a software rasterizer, which would spend most of a core scaling the
// picture. Either way the screen is not a picture of its own: what the game
// draws on it goes straight to the window through the placement, so the
// cabinet's 1:1 screen costs no extra copy.
#include <SDL.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "canvas/canvas.h"
#include "platform/platform.h"
#include "platform/sdl/placement.h"

namespace platform::sdl {

// RGBA, drawn with nearest-neighbour sampling and alpha blending: a streaming
// texture of the renderer, or pixels kept in memory for the window surface. A
// texture the renderer could not make draws nothing. It must go before the
// window that made it.
class texture final : public Texture {
public:
    // On the renderer; none (the window could not open) makes one that draws nothing.
    texture(SDL_Renderer* r, int w, int h);
    // In memory, for the window surface.
    texture(int w, int h);
    ~texture() override;
    texture(const texture&) = delete;
    texture& operator=(const texture&) = delete;

    int W() const override { return w_; }
    int H() const override { return h_; }
    void Upload(const canvas::Canvas& c) override;
    SDL_Texture* sdl() const { return tex_; }
    // The pixels as 0xAARRGGBB, row after row; empty for a renderer's texture.
    const std::vector<uint32_t>& argb() const { return argb_; }
    bool opaque() const { return opaque_; }

private:
    SDL_Texture* tex_ = nullptr;
    int w_, h_;
    std::vector<uint32_t> argb_;
    bool opaque_ = false;
};

class screen final : public Screen {
public:
    // Drawing through the renderer.
    explicit screen(SDL_Renderer* r) : r_(r) {}
    // Drawing into the window's surface.
    explicit screen(SDL_Window* w) : win_(w) {}

    // Clears the window and starts a frame placed as where says.
    void begin(const placement& where);
    // Shows the frame.
    void present();

    int W() const override { return where_.screenW; }
    int H() const override { return where_.screenH; }
    void DrawTexture(const Texture& t, double scale, double x, double y) override;
    void DebugText(std::string_view text, int x, int y) override;

private:
    void drawOnSurface(const texture& t, double scale, double x, double y);
    void clearScreen();  // once per frame, before the first picture that does not cover the screen
    static constexpr uint32_t black = 0xFF000000u;

    SDL_Renderer* r_ = nullptr;
    SDL_Window* win_ = nullptr;
    placement where_;

    // The frame being drawn on the window surface: its pixels as 0xAARRGGBB,
    // either the surface's own or, for a surface of another format, frame_,
    // converted when presented. Nothing is drawn while pix_ is null.
    SDL_Surface* surface_ = nullptr;
    uint32_t* pix_ = nullptr;
    int pitch_ = 0;  // in pixels
    std::vector<uint32_t> frame_;
    int clipX0_ = 0, clipY0_ = 0, clipX1_ = 0, clipY1_ = 0;  // the screen's part of the window
    bool screenCleared_ = false;
    std::vector<int> columns_;  // the texture column under each window column drawn

    // The last debug text drawn, kept as a texture so that a message shown
    // frame after frame is drawn into a picture only once.
    std::string text_;
    int textX_ = 0, textY_ = 0, textW_ = 0, textH_ = 0;
    std::unique_ptr<texture> textPicture_;
};

}  // namespace platform::sdl
