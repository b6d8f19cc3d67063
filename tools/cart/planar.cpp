#include "planar.h"

namespace carttools {

namespace {

// Pixel value v at bit position column (0-3) of the byte at index `at` of
// the first half: bits 0 and 1 of the value go to the first half's upper and
// lower nibble, bits 2 and 3 to the second half's.
void put(std::vector<uint8_t>& image, size_t at, int column, int v) {
    const size_t half = image.size() / 2;
    auto set = [&](size_t byte, int bit, bool on) {
        if (on) image[byte] = static_cast<uint8_t>(image[byte] | (1 << bit));
    };
    set(at, 7 - column, v & 1);
    set(at, 3 - column, v & 2);
    set(half + at, 7 - column, v & 4);
    set(half + at, 3 - column, v & 8);
}

}  // namespace

// The picture shows a tile's row y, column x at upright offset (7 - y, x):
// the board's picture lies on its side.
std::vector<uint8_t> TileImage(const std::vector<Element>& tiles) {
    std::vector<uint8_t> image(16384, 0);
    for (const auto& t : tiles)
        for (int y = 0; y < 8; y++)
            for (int x = 0; x < 8; x++) {
                const int v = t.Pixels[static_cast<size_t>(8 * x + (7 - y))];
                put(image, static_cast<size_t>(16 * t.Code + 8 * (x / 4) + y), x % 4, v);
            }
    return image;
}

// With both flip bits clear a sprite's row y, column x shows at upright
// offset (15 - y, 15 - x).
std::vector<uint8_t> SpriteImage(const std::vector<Element>& sprites) {
    std::vector<uint8_t> image(32768, 0);
    for (const auto& s : sprites)
        for (int y = 0; y < 16; y++)
            for (int x = 0; x < 16; x++) {
                const int v = s.Pixels[static_cast<size_t>(16 * (15 - x) + (15 - y))];
                const size_t at = static_cast<size_t>(64 * s.Code + (y < 8 ? 0 : 32) + 8 * (x / 4) + y % 8);
                put(image, at, x % 4, v);
            }
    return image;
}

}  // namespace carttools
