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

copy cutCopy(const copy& c, int srcW, int srcH, int dstW, int dstH) {
    const span cols = cut({c.sx, c.dx, c.w}, srcW, dstW);
    const span rows = cut({c.sy, c.dy, c.h}, srcH, dstH);
    if (cols.len <= 0 || rows.len <= 0) return {};
    return {static_cast<int>(cols.src), static_cast<int>(rows.src), static_cast<int>(cols.len),
            static_cast<int>(rows.len), static_cast<int>(cols.dst), static_cast<int>(rows.dst)};
}

copy clipColumns(const copy& c, int low, int high) {
    int64_t from = c.sx, to = c.dx, width = c.w;
    if (to < low) {
        from += low - to;
        width -= low - to;
        to = low;
    }
    if (to + width > high) width = high - to;
    if (width <= 0) return {};
    return {static_cast<int>(from), c.sy, static_cast<int>(width), c.h, static_cast<int>(to), c.dy};
}

void Blit(canvas::Canvas& dst, const canvas::Canvas& src, int sx, int sy, int w, int h, int dx, int dy) {
    const copy c = cutCopy({sx, sy, w, h, dx, dy}, src.W, src.H, dst.W, dst.H);
    if (c.w <= 0) return;
    const size_t bytes = static_cast<size_t>(c.w) * 4;
    // Bottom-up when copying downwards within one canvas, so no source row is
    // overwritten before it is read.
    const bool up = &src == &dst && c.dy > c.sy;
    for (int i = 0; i < c.h; ++i) {
        const int r = up ? c.h - 1 - i : i;
        std::memmove(dst.At(c.dx, c.dy + r), src.At(c.sx, c.sy + r), bytes);
    }
}

void clipBlit(canvas::Canvas& dst, const canvas::Canvas& src, int sx, int sy, int w, int h, int dx, int dy,
              int low, int high) {
    const copy c = clipColumns({sx, sy, w, h, dx, dy}, low, high);
    if (c.w <= 0) return;
    Blit(dst, src, c.sx, c.sy, c.w, c.h, c.dx, c.dy);
}

}  // namespace video
