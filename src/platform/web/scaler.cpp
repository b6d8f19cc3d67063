#include "platform/web/scaler.h"

#include <algorithm>
#include <bit>
#include <cstring>

namespace platform::web {

namespace {

// Bytes R, G, B, A read as one little-endian word: alpha is the top byte.
static_assert(std::endian::native == std::endian::little);
constexpr uint32_t opaqueAlpha = 0xff000000u;

uint32_t pixel(const uint8_t* p) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
}

uint64_t pair(const uint8_t* p) {
    uint64_t v;
    std::memcpy(&v, p, 8);
    return v;
}

// The first pixel of [a, b) that differs between rows now and was, or b.
int firstChange(const uint8_t* now, const uint8_t* was, int a, int b) {
    for (; a + 2 <= b; a += 2)
        if (pair(now + 4 * static_cast<size_t>(a)) != pair(was + 4 * static_cast<size_t>(a))) break;
    for (; a < b; a++)
        if (pixel(now + 4 * static_cast<size_t>(a)) != pixel(was + 4 * static_cast<size_t>(a))) break;
    return a;
}

// One past the last pixel of [a, b) that differs; pixel a does.
int lastChange(const uint8_t* now, const uint8_t* was, int a, int b) {
    for (; b - 2 >= a; b -= 2)
        if (pair(now + 4 * static_cast<size_t>(b - 2)) != pair(was + 4 * static_cast<size_t>(b - 2))) break;
    for (; b > a; b--)
        if (pixel(now + 4 * static_cast<size_t>(b - 1)) != pixel(was + 4 * static_cast<size_t>(b - 1))) break;
    return b;
}

// w pixels, each repeated s times (s fixed when S > 0); returns the AND of
// the pixels.
template <int S>
uint32_t widen(const uint8_t* src, int w, int s, uint32_t* out) {
    uint32_t all = ~0u;
    for (int x = 0; x < w; x++) {
        const uint32_t p = pixel(src + 4 * static_cast<size_t>(x));
        all &= p;
        if constexpr (S > 0) {
            for (int k = 0; k < S; k++) out[k] = p;
            out += S;
        } else {
            out = std::fill_n(out, s, p);
        }
    }
    return all;
}

}  // namespace

uint32_t pictureScaler::scaleSpan(const canvas::Canvas& pic, int y, int x0, int x1) {
    const size_t W = static_cast<size_t>(pic.W) * static_cast<size_t>(s_);
    uint32_t* out = scaled_.data() + static_cast<size_t>(y) * static_cast<size_t>(s_) * W +
                    static_cast<size_t>(x0) * static_cast<size_t>(s_);
    const uint8_t* src = pic.At(x0, y);
    const int w = x1 - x0;
    uint32_t all;
    switch (s_) {
        case 1:
            all = widen<1>(src, w, s_, out);
            break;
        case 2:
            all = widen<2>(src, w, s_, out);
            break;
        case 3:
            all = widen<3>(src, w, s_, out);
            break;
        case 4:
            all = widen<4>(src, w, s_, out);
            break;
        default:
            all = widen<0>(src, w, s_, out);
            break;
    }
    const size_t bytes = 4 * static_cast<size_t>(w) * static_cast<size_t>(s_);
    for (int k = 1; k < s_; k++) std::memcpy(out + static_cast<size_t>(k) * W, out, bytes);
    std::memcpy(last_.At(x0, y), src, 4 * static_cast<size_t>(w));
    return all;
}

bool pictureScaler::Scale(const canvas::Canvas& pic, int s, bool sinceLast) {
    sinceLast = sinceLast && Holds(pic.W, pic.H, s);
    valid_ = false;
    changed_.clear();
    if (!sinceLast) {
        if (last_.W != pic.W || last_.H != pic.H) last_ = canvas::Canvas(pic.W, pic.H);
        s_ = s;
        // Resized only when the picture's or the scale's size changes.
        scaled_.resize(static_cast<size_t>(pic.W) * static_cast<size_t>(s) * static_cast<size_t>(pic.H) *
                       static_cast<size_t>(s));
    }
    // Changed rows close together make one band; a band's box spans its rows' changes.
    constexpr int gap = 8;
    constexpr size_t maxBands = 16;
    int x0 = 0, x1 = 0, y0 = 0, y1 = -gap;
    const auto close = [&] {
        if (y1 > y0) changed_.push_back(Box{x0 * s, y0 * s, (x1 - x0) * s, (y1 - y0) * s});
    };
    uint32_t all = ~0u;
    for (int y = 0; y < pic.H; y++) {
        int a = 0, b = pic.W;
        if (sinceLast) {
            const uint8_t* now = pic.At(0, y);
            const uint8_t* was = last_.At(0, y);
            a = firstChange(now, was, 0, b);
            if (a == b) continue;
            b = lastChange(now, was, a, b);
        }
        all &= scaleSpan(pic, y, a, b);
        if (y - y1 < gap || changed_.size() + 1 >= maxBands) {
            x0 = std::min(x0, a);
            x1 = std::max(x1, b);
        } else {
            close();
            x0 = a;
            x1 = b;
            y0 = y;
        }
        y1 = y + 1;
    }
    close();
    // A see-through pixel is blended over what is under it by the browser.
    if ((all & opaqueAlpha) != opaqueAlpha) return false;
    valid_ = true;
    return true;
}

}  // namespace platform::web
