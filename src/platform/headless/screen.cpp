/*
 * Keeps textures as plain canvases and records what each frame draws. Begin must open a frame,
 * since it sets the size, drops the old calls and prepares the image that DrawTexture then
 * composites into. The last picture is held by shared ownership and survives both its texture and
 * the next Begin.
 */
#include "platform/headless/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace platform::headless {

namespace {

int side(int v) { return std::clamp(v, 0, maxSide); }

// The first destination index whose pixel centre is at or past edge, within [0, limit].
int firstCentreFrom(double edge, int limit) {
    // Pixel i has its centre at i + 0.5, so an edge at 2.5 gives 2 and one at 2.6 gives 3.
    // Clamping comes before the cast because converting a double outside int's range is undefined.
    return static_cast<int>(std::clamp(std::ceil(edge - 0.5), 0.0, static_cast<double>(limit)));
}

uint8_t blend(uint8_t s, uint8_t d, unsigned a) {
    // Adding 127 rounds to the nearest value instead of down.
    return static_cast<uint8_t>((s * a + d * (255 - a) + 127) / 255);
}

}  // namespace

Texture::Texture(int w, int h) : pix_(std::make_shared<canvas::Canvas>(side(w), side(h))) {}

void Texture::Upload(const canvas::Canvas& c) {
    canvas::Canvas& p = *pix_;
    if (c.W == p.W && c.H == p.H && c.Pix.size() == p.Pix.size()) {
        std::memcpy(p.Pix.data(), c.Pix.data(), p.Pix.size());
        return;
    }
    // Rows are copied without further checks, so a canvas with fewer than four bytes per pixel for
    // its stated size is refused.
    if (c.W < 0 || c.H < 0 || c.Pix.size() < static_cast<size_t>(c.W) * static_cast<size_t>(c.H) * 4) return;
    const int w = std::min(c.W, p.W), h = std::min(c.H, p.H);
    for (int y = 0; y < h; ++y) std::memcpy(p.At(0, y), c.At(0, y), static_cast<size_t>(w) * 4);
}

void Screen::Begin(int w, int h, bool composite) {
    w_ = side(w);
    h_ = side(h);
    composite_ = composite;
    calls_.clear();
    texts_.clear();
    if (!composite) {
        image_ = canvas::Canvas();
        return;
    }
    if (image_.W != w_ || image_.H != h_) image_ = canvas::Canvas(w_, h_);
    canvas::FillRect(image_, 0, 0, w_, h_, canvas::RGBA{0, 0, 0, 255});
}

void Screen::DrawTexture(const platform::Texture& t, double scale, double x, double y) {
    calls_.push_back({t.W(), t.H(), scale, x, y});
    const auto* own = dynamic_cast<const Texture*>(&t);
    if (!own) return;  // not one of ours: its pixels are out of reach
    // Shares the pixels rather than copying them, so a later Upload to this texture also shows in
    // Picture.
    picture_ = own->Pixels();
    if (composite_) Composite(image_, *picture_, scale, x, y);
}

void Screen::DebugText(std::string_view text, int x, int y) { texts_.push_back({std::string(text), x, y}); }

const canvas::Canvas& Screen::Picture() const {
    static const canvas::Canvas none;
    return picture_ ? *picture_ : none;
}

void Composite(canvas::Canvas& dst, const canvas::Canvas& src, double scale, double x, double y) {
    if (!dst.Whole() || !src.Whole() || !(scale > 0) || !std::isfinite(scale) || !std::isfinite(x) ||
        !std::isfinite(y))
        return;
    // The ranges are half open, so pictures that meet at an edge never both draw the same pixel.
    const int x0 = firstCentreFrom(x, dst.W), x1 = firstCentreFrom(x + src.W * scale, dst.W);
    const int y0 = firstCentreFrom(y, dst.H), y1 = firstCentreFrom(y + src.H * scale, dst.H);
    for (int dy = y0; dy < y1; ++dy) {
        // Maps the pixel's centre back into the source: with y = 1 and scale 2, row 4 gives 3.5 /
        // 2, so source row 1. The min catches rounding at the far edge.
        const int sy = std::min(static_cast<int>((dy + 0.5 - y) / scale), src.H - 1);
        for (int dx = x0; dx < x1; ++dx) {
            const int sx = std::min(static_cast<int>((dx + 0.5 - x) / scale), src.W - 1);
            const uint8_t* s = src.At(sx, sy);
            uint8_t* d = dst.At(dx, dy);
            const unsigned a = s[3];
            if (a == 255) {
                std::memcpy(d, s, 4);
                continue;
            }
            d[0] = blend(s[0], d[0], a);
            d[1] = blend(s[1], d[1], a);
            d[2] = blend(s[2], d[2], a);
            // Over an opaque destination this stays 255 for any a.
            d[3] = static_cast<uint8_t>(a + (d[3] * (255 - a) + 127) / 255);
        }
    }
}

}  // namespace platform::headless
