#include "video/blit.h"

#include <algorithm>
#include <cstdint>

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

}  // namespace video
