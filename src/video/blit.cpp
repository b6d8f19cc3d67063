#include "video/blit.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

namespace video {
namespace {

// One axis of a copy, in 64 bits so that no argument can overflow.
struct span {
    int64_t src, dst, len;
};

// Cuts the span to [0, srcSize) on the source and [0, dstSize) on the destination.
span cut(span s, int64_t srcSize, int64_t dstSize) {
    const int64_t front = std::max({int64_t{0}, -s.src, -s.dst});
    s.src += front;
    s.dst += front;
    s.len -= front;
    s.len = std::min({s.len, srcSize - s.src, dstSize - s.dst});
    return s;
}

}  // namespace

void Fill(canvas::Canvas& dst, int x, int y, int w, int h, canvas::RGBA colour) {
    canvas::FillRect(dst, x, y, w, h, colour);
}

void Blit(canvas::Canvas& dst, const canvas::Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    const span cols = cut({sx, dx, w}, src.W, dst.W);
    const span rows = cut({sy, dy, h}, src.H, dst.H);
    if (cols.len <= 0 || rows.len <= 0) return;
    const size_t bytes = static_cast<size_t>(cols.len) * 4;
    const int scol = static_cast<int>(cols.src), dcol = static_cast<int>(cols.dst);
    // Bottom-up when copying downwards within one canvas, so no source row is
    // overwritten before it is read.
    const bool up = &src == &dst && rows.dst > rows.src;
    for (int64_t i = 0; i < rows.len; ++i) {
        const int64_t r = up ? rows.len - 1 - i : i;
        std::memmove(dst.At(dcol, static_cast<int>(rows.dst + r)),
                     src.At(scol, static_cast<int>(rows.src + r)), bytes);
    }
}

void clipBlit(canvas::Canvas& dst, const canvas::Canvas& src, int sx, int sy, int w, int h, int dx, int dy,
              int low, int high) {
    int64_t from = sx, to = dx, width = w;
    if (to < low) {
        from += low - to;
        width -= low - to;
        to = low;
    }
    if (to + width > high) width = high - to;
    if (width <= 0) return;
    Blit(dst, src, static_cast<int>(from), sy, static_cast<int>(width), h, static_cast<int>(to), dy);
}

}  // namespace video
