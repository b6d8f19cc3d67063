#pragma once
// The RGBA picture every drawing routine writes into: 4 bytes per pixel
// (red, green, blue, alpha), rows top to bottom, stride 4 x width, origin (0, 0).
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace canvas {

struct RGBA {
    uint8_t R = 0, G = 0, B = 0, A = 255;
    friend bool operator==(const RGBA&, const RGBA&) = default;
};

// A colour as its 4 bytes in a canvas, read as one word: one store sets a pixel.
inline uint32_t Word(RGBA c) {
    const uint8_t bytes[4] = {c.R, c.G, c.B, c.A};
    uint32_t v;
    std::memcpy(&v, bytes, 4);
    return v;
}

struct Canvas {
    int W = 0;
    int H = 0;
    std::vector<uint8_t> Pix;  // W x H x 4 bytes

    Canvas() = default;
    Canvas(int w, int h) : W(w), H(h), Pix(static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {}

    int Stride() const { return 4 * W; }
    // Has pixels, and a buffer that holds all of them: At is safe anywhere
    // inside. Drawing routines take nothing into a canvas that is not.
    bool Whole() const {
        return W > 0 && H > 0 && Pix.size() >= static_cast<size_t>(W) * static_cast<size_t>(H) * 4;
    }
    bool Contains(int x, int y) const { return x >= 0 && y >= 0 && x < W && y < H; }

    // Unchecked: the caller keeps (x, y) inside the canvas.
    uint8_t* At(int x, int y) { return Pix.data() + static_cast<size_t>(y) * Stride() + static_cast<size_t>(x) * 4; }
    const uint8_t* At(int x, int y) const {
        return Pix.data() + static_cast<size_t>(y) * Stride() + static_cast<size_t>(x) * 4;
    }
    void Set(int x, int y, RGBA c) {
        uint8_t* p = At(x, y);
        p[0] = c.R;
        p[1] = c.G;
        p[2] = c.B;
        p[3] = c.A;
    }
    RGBA Get(int x, int y) const {
        const uint8_t* p = At(x, y);
        return {p[0], p[1], p[2], p[3]};
    }
};

// Sets every pixel of the w x h rectangle at (x, y) that lies inside the
// canvas; the rest is skipped. 64-bit arguments, so no sum of int positions
// and sizes overflows. A canvas that is not Whole (its buffer short of its
// size) is treated as empty.
void FillRect(Canvas& c, int64_t x, int64_t y, int64_t w, int64_t h, RGBA colour);

}  // namespace canvas
