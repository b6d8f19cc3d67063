#pragma once
// Textures and the screen image over an SDL renderer. The screen is not a
// picture of its own: what the game draws on it goes straight to the
// window's drawable through the placement, so the cabinet's 1:1 screen costs
// no extra copy.
#include <SDL.h>

#include <memory>
#include <string>

#include "canvas/canvas.h"
#include "platform/platform.h"
#include "platform/sdl/placement.h"

namespace platform::sdl {

// Streaming RGBA, drawn with nearest-neighbour sampling and alpha blending. A
// texture the renderer could not make draws nothing. It must go before the
// window that made it.
class texture final : public Texture {
public:
    texture(SDL_Renderer* r, int w, int h);
    ~texture() override;
    texture(const texture&) = delete;
    texture& operator=(const texture&) = delete;

    int W() const override { return w_; }
    int H() const override { return h_; }
    void Upload(const canvas::Canvas& c) override;
    SDL_Texture* sdl() const { return tex_; }

private:
    SDL_Texture* tex_ = nullptr;
    int w_, h_;
};

class screen final : public Screen {
public:
    explicit screen(SDL_Renderer* r) : r_(r) {}

    // Clears the window and starts a frame placed as where says.
    void begin(const placement& where);

    int W() const override { return where_.screenW; }
    int H() const override { return where_.screenH; }
    void DrawTexture(const Texture& t, double scale, double x, double y) override;
    void DebugText(std::string_view text, int x, int y) override;

private:
    SDL_Renderer* r_;
    placement where_;
    // The last debug text drawn, kept as a texture so that a message shown
    // frame after frame is drawn into a picture only once.
    std::string text_;
    int textX_ = 0, textY_ = 0, textW_ = 0, textH_ = 0;
    std::unique_ptr<texture> textPicture_;
};

}  // namespace platform::sdl
