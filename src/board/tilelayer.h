#pragma once
// The whole tile map drawn once and kept between draws by whoever draws: a
// picture mostly shows the map of the picture before, so a draw redraws only
// the cells whose code or attributes changed (all of them when the colours
// or the graphics did) and copies the rest.
#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "board/pairinks.h"

namespace board {

struct Gfx;
struct State;

class TileLayer {
public:
    // Pixels on a side: 32 x 32 cells of 8 x 8.
    static constexpr int Side = 256;

    // Brings the layer up to date with b's tile map, gfx's tiles and the
    // tile colours tile ([16 x colour group + pixel value] -> 4 canvas
    // bytes). Graphics are told apart by address: those of a kept layer
    // must not change in place. Allocates only on the first call.
    void Follow(const State& b, const Gfx& gfx, const std::array<uint32_t, 256>& tile);

    // Upright row y (0 to 255, map column y / 8) after Follow: Side pixels
    // of 4 canvas bytes, pixel j showing map row 255 - j (fine rows falling
    // as upright columns grow, as the picture shows them).
    const uint8_t* Row(int y) const { return pix.data() + rowBytes * static_cast<std::size_t>(y); }

private:
    static constexpr std::size_t rowBytes = 4 * Side;
    PairInks pairs;
    const Gfx* drawnWith = nullptr;
    std::array<uint8_t, 1024> codes{}, attrs{};  // each cell's video and colour RAM as drawn
    std::vector<uint8_t> pix;                    // empty before the first Follow
};

}  // namespace board
