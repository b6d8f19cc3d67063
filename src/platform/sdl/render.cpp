#include "platform/sdl/render.h"

#include <algorithm>
#include <cmath>
#include <cstring>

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

texture::texture(int w, int h)
    : w_(std::max(w, 0)), h_(std::max(h, 0)), argb_(static_cast<size_t>(w_) * static_cast<size_t>(h_)) {}

texture::~texture() {
    if (tex_) SDL_DestroyTexture(tex_);
}

void texture::Upload(const canvas::Canvas& c) {
    if (c.W != w_ || c.H != h_ || c.Pix.size() != static_cast<size_t>(w_) * static_cast<size_t>(h_) * 4)
        return;
    if (tex_) {
        SDL_UpdateTexture(tex_, nullptr, c.Pix.data(), c.Stride());
        return;
    }
    if (argb_.empty()) return;
    // Converted once here rather than at every window pixel drawn.
    const uint8_t* p = c.Pix.data();
    uint32_t alphas = 0xFF;
    for (auto& px : argb_) {
        px = uint32_t{p[3]} << 24 | uint32_t{p[0]} << 16 | uint32_t{p[1]} << 8 | p[2];
        alphas &= p[3];
        p += 4;
    }
    opaque_ = alphas == 0xFF;
}

void screen::begin(const placement& where) {
    where_ = where;
    const int x0 = static_cast<int>(std::lround(where.ox)), y0 = static_cast<int>(std::lround(where.oy));
    const int x1 = static_cast<int>(std::lround(where.ox + where.screenW * where.k)),
              y1 = static_cast<int>(std::lround(where.oy + where.screenH * where.k));
    if (r_) {
        SDL_RenderSetClipRect(r_, nullptr);
        SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
        SDL_RenderClear(r_);
        // Nothing drawn on the screen spills into the margins around it.
        const SDL_Rect clip{x0, y0, x1 - x0, y1 - y0};
        SDL_RenderSetClipRect(r_, &clip);
        return;
    }

    pix_ = nullptr;
    surface_ = win_ ? SDL_GetWindowSurface(win_) : nullptr;  // made anew after a resize
    if (!surface_ || surface_->w <= 0 || surface_->h <= 0) {
        surface_ = nullptr;
        return;
    }
    const int w = surface_->w, h = surface_->h;
    const Uint32 f = surface_->format->format;
    if ((f == SDL_PIXELFORMAT_RGB888 || f == SDL_PIXELFORMAT_ARGB8888) && surface_->pitch % 4 == 0 &&
        !SDL_MUSTLOCK(surface_)) {
        pix_ = static_cast<uint32_t*>(surface_->pixels);
        pitch_ = surface_->pitch / 4;
    } else {
        frame_.resize(static_cast<size_t>(w) * static_cast<size_t>(h));  // allocates only on a new size
        pix_ = frame_.data();
        pitch_ = w;
    }
    clipX0_ = std::clamp(x0, 0, w);
    clipX1_ = std::clamp(x1, clipX0_, w);
    clipY0_ = std::clamp(y0, 0, h);
    clipY1_ = std::clamp(y1, clipY0_, h);
    // The margins now; the screen itself only if the first picture drawn
    // does not cover it, as the cabinet's always does.
    for (int y = 0; y < h; y++) {
        uint32_t* row = pix_ + static_cast<ptrdiff_t>(y) * pitch_;
        if (y < clipY0_ || y >= clipY1_) {
            std::fill_n(row, w, black);
        } else {
            std::fill_n(row, clipX0_, black);
            std::fill(row + clipX1_, row + w, black);
        }
    }
    screenCleared_ = false;
}

void screen::clearScreen() {
    if (screenCleared_) return;
    screenCleared_ = true;
    for (int y = clipY0_; y < clipY1_; y++) {
        uint32_t* row = pix_ + static_cast<ptrdiff_t>(y) * pitch_;
        std::fill(row + clipX0_, row + clipX1_, black);
    }
}

void screen::present() {
    if (r_) {
        SDL_RenderPresent(r_);
        return;
    }
    if (!surface_ || !pix_) return;
    clearScreen();
    if (pix_ == frame_.data()) {
        const bool lock = SDL_MUSTLOCK(surface_);
        if (!lock || SDL_LockSurface(surface_) == 0) {
            SDL_ConvertPixels(surface_->w, surface_->h, SDL_PIXELFORMAT_ARGB8888, frame_.data(),
                              surface_->w * 4, surface_->format->format, surface_->pixels, surface_->pitch);
            if (lock) SDL_UnlockSurface(surface_);
        }
    }
    SDL_UpdateWindowSurface(win_);
    surface_ = nullptr;
    pix_ = nullptr;
}

void screen::DrawTexture(const Texture& t, double scale, double x, double y) {
    const auto* own = dynamic_cast<const texture*>(&t);
    if (!own || !(scale > 0)) return;
    if (!r_) {
        drawOnSurface(*own, scale, x, y);
        return;
    }
    if (!own->sdl()) return;
    const double k = where_.k;
    const SDL_FRect dst{static_cast<float>(where_.ox + x * k), static_cast<float>(where_.oy + y * k),
                        static_cast<float>(own->W() * scale * k), static_cast<float>(own->H() * scale * k)};
    SDL_RenderCopyF(r_, own->sdl(), nullptr, &dst);
}

namespace {

// src over dst, both 0xAARRGGBB; the result is opaque, as a window's pixels are.
uint32_t blend(uint32_t src, uint32_t dst) {
    const uint32_t a = src >> 24;
    if (a == 0xFF) return src;
    if (a == 0) return dst;
    uint32_t out = 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const uint32_t s = (src >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
        out |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    return out;
}

}  // namespace

// Each window pixel shows the texture pixel under its centre, as the
// renderer's nearest-neighbour sampling does. The texture column of every
// window column is worked out once per draw; a window row showing the same
// texture row as the one above is copied whole.
void screen::drawOnSurface(const texture& t, double scale, double x, double y) {
    if (!pix_ || t.argb().empty()) return;
    const double k = where_.k;
    const auto texel = [&](int windowPixel, double origin, double at) {
        return std::floor(((windowPixel + 0.5 - origin) / k - at) / scale);
    };
    columns_.clear();  // keeps its capacity: no allocation after the first frames
    int firstX = clipX1_;
    for (int wx = clipX0_; wx < clipX1_; wx++) {
        const double u = texel(wx, where_.ox, x);
        if (u < 0 || u >= t.W()) continue;
        if (columns_.empty()) firstX = wx;
        columns_.push_back(static_cast<int>(u));
    }
    const size_t n = columns_.size();
    const bool covers = t.opaque() && firstX == clipX0_ && firstX + static_cast<int>(n) == clipX1_ &&
                        clipY1_ > clipY0_ && texel(clipY0_, where_.oy, y) >= 0 &&
                        texel(clipY1_ - 1, where_.oy, y) < t.H();
    if (!covers) clearScreen();
    screenCleared_ = true;
    if (n == 0) return;
    const uint32_t* rows = t.argb().data();
    const uint32_t* above = nullptr;
    double aboveV = -1;
    for (int wy = clipY0_; wy < clipY1_; wy++) {
        const double v = texel(wy, where_.oy, y);
        if (v < 0 || v >= t.H()) continue;
        uint32_t* d = pix_ + static_cast<ptrdiff_t>(wy) * pitch_ + firstX;
        const uint32_t* src = rows + static_cast<ptrdiff_t>(v) * t.W();
        if (t.opaque()) {
            if (above && v == aboveV) {
                std::memcpy(d, above, n * sizeof(uint32_t));
            } else {
                for (size_t i = 0; i < n; i++) d[i] = src[columns_[i]];
            }
            above = d;
            aboveV = v;
        } else {
            for (size_t i = 0; i < n; i++) d[i] = blend(src[columns_[i]], d[i]);
        }
    }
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
        textPicture_ = r_ ? std::make_unique<texture>(r_, w, h) : std::make_unique<texture>(w, h);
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
