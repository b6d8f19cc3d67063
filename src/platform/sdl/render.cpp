#include "platform/sdl/render.h"

#include <algorithm>
#include <cmath>

#include "platform/debugfont.h"

namespace platform::sdl {

texture::texture(SDL_Renderer* r, int w, int h) : w_(std::max(w, 0)), h_(std::max(h, 0)) {
    if (!r || w_ == 0 || h_ == 0) return;
    // SDL's RGBA32 is the canvas's byte order, red first, on any machine.
    tex_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w_, h_);
    if (!tex_) return;
    SDL_SetTextureScaleMode(tex_, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(tex_, SDL_BLENDMODE_BLEND);
}

texture::~texture() {
    if (tex_) SDL_DestroyTexture(tex_);
}

void texture::Upload(const canvas::Canvas& c) {
    if (!tex_ || c.W != w_ || c.H != h_ ||
        c.Pix.size() != static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4)
        return;
    SDL_UpdateTexture(tex_, nullptr, c.Pix.data(), c.Stride());
}

void screen::begin(const placement& where) {
    where_ = where;
    SDL_RenderSetClipRect(r_, nullptr);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    // Nothing drawn on the screen spills into the margins around it.
    const int x0 = static_cast<int>(std::lround(where.ox)), y0 = static_cast<int>(std::lround(where.oy));
    const SDL_Rect clip{x0, y0, static_cast<int>(std::lround(where.ox + where.screenW * where.k)) - x0,
                        static_cast<int>(std::lround(where.oy + where.screenH * where.k)) - y0};
    SDL_RenderSetClipRect(r_, &clip);
}

void screen::DrawTexture(const Texture& t, double scale, double x, double y) {
    const auto* own = dynamic_cast<const texture*>(&t);
    if (!own || !own->sdl() || !(scale > 0)) return;
    const double k = where_.k;
    const SDL_FRect dst{static_cast<float>(where_.ox + x * k), static_cast<float>(where_.oy + y * k),
                        static_cast<float>(own->W() * scale * k), static_cast<float>(own->H() * scale * k)};
    SDL_RenderCopyF(r_, own->sdl(), nullptr, &dst);
}

void screen::DebugText(std::string_view text, int x, int y) {
    // Only the part of the text's box that lies on the screen is drawn, so a
    // huge text never asks for a huge picture.
    const Size box = DebugTextSize(text);
    const int64_t left = std::max<int64_t>(x, 0), top = std::max<int64_t>(y, 0);
    const int64_t right = std::min<int64_t>(int64_t{x} + box.W, W()),
                  bottom = std::min<int64_t>(int64_t{y} + box.H, H());
    if (right <= left || bottom <= top) return;
    const int w = static_cast<int>(right - left), h = static_cast<int>(bottom - top);
    if (!textPicture_ || text != text_ || x != textX_ || y != textY_ || w != textW_ || h != textH_) {
        canvas::Canvas c(w, h);  // all zero bytes: transparent around the glyphs
        DrawDebugText(c, text, static_cast<int>(x - left), static_cast<int>(y - top), {255, 255, 255, 255});
        textPicture_ = std::make_unique<texture>(r_, w, h);
        textPicture_->Upload(c);
        text_ = text;
        textX_ = x;
        textY_ = y;
        textW_ = w;
        textH_ = h;
    }
    DrawTexture(*textPicture_, 1, static_cast<double>(left), static_cast<double>(top));
}

}  // namespace platform::sdl
