#include "platform/web/screen.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "platform/debugfont.h"
#include "platform/headless/screen.h"
#include "platform/web/page.h"

namespace platform::web {

namespace {

// Beyond this many scaled pixels (a 5K screen's worth) the browser scales.
constexpr size_t maxScaledPixels = size_t{1} << 24;

}  // namespace

void canvasScreen::Begin(Size s) {
    if (s.W != w_ || s.H != h_) holds_ = holds::mixed;  // a new size starts blank; cleared anyway
    w_ = s.W;
    h_ = s.H;
    torvikCanvasResize(w_, h_);
    draws_ = 0;
    framePut_.reset();
}

void canvasScreen::End() {
    if (draws_ == 0) {
        if (holds_ != holds::black) torvikCanvasClear();
        holds_ = holds::black;
        return;
    }
    if (draws_ == 1 && framePut_) {
        holds_ = holds::picture;
        put_ = *framePut_;
    } else {
        holds_ = holds::mixed;
    }
}

void canvasScreen::prepare(std::optional<rect> r) {
    if (draws_++ > 0) return;
    framePut_ = r;
    // The same opaque picture at the same place covers every pixel the last
    // one did, and the rest of the canvas is still black.
    if (holds_ == holds::black || (holds_ == holds::picture && r == put_)) return;
    torvikCanvasClear();
}

bool canvasScreen::put(const canvas::Canvas& pic, int s, const rect& r) {
    if (r.X < 0 || r.Y < 0 || r.X + r.W > w_ || r.Y + r.H > h_) return false;
    if (static_cast<size_t>(r.W) * static_cast<size_t>(r.H) > maxScaledPixels) return false;
    // The canvas holds the last picture exactly when this frame is to put its
    // one picture where the last frame put its one: then only changes go.
    const bool same = draws_ == 0 && holds_ == holds::picture && r == put_;
    if (!scaler_.Scale(pic, s, same)) return false;
    prepare(r);
    const auto* pixels = reinterpret_cast<const uint8_t*>(scaler_.Pixels());
    for (const auto& b : scaler_.Changed()) torvikCanvasPut(pixels, r.W, r.H, r.X, r.Y, b.X, b.Y, b.W, b.H);
    return true;
}

void canvasScreen::DrawTexture(const platform::Texture& t, double scale, double x, double y) {
    const auto& pix = *static_cast<const headless::Texture&>(t).Pixels();
    last_ = Shown{pix.W, pix.H, scale, x, y};
    torvikCanvasShown(pix.W, pix.H, scale, x, y);
    const int s = scale >= 1 && scale <= headless::maxSide ? static_cast<int>(scale) : 0;
    if (s >= 1 && s == scale && pix.W > 0 && pix.H > 0) {
        // The browser's nearest-neighbour scaling puts a picture at a
        // half-pixel position where rounding half up puts it.
        const rect r{static_cast<int>(std::floor(x + 0.5)), static_cast<int>(std::floor(y + 0.5)), pix.W * s,
                     pix.H * s};
        if (put(pix, s, r)) return;
    }
    prepare(std::nullopt);
    torvikCanvasDraw(pix.Pix.data(), pix.W, pix.H, scale, x, y);
}

void canvasScreen::DebugText(std::string_view text, int x, int y) {
    const Size box = DebugTextSize(text);
    if (box.W <= 0 || box.H <= 0) return;
    // See-through but for the letters, which the browser lays over the picture.
    if (text_.W != box.W || text_.H != box.H) text_ = canvas::Canvas(box.W, box.H);
    std::fill(text_.Pix.begin(), text_.Pix.end(), uint8_t{0});
    DrawDebugText(text_, text, 0, 0, {255, 255, 255, 255});
    prepare(std::nullopt);
    torvikCanvasDraw(text_.Pix.data(), text_.W, text_.H, 1, x, y);
}

}  // namespace platform::web
