#include "board/tilelayer.h"

#include <cstring>

#include "board/board.h"
#include "board/gfx.h"

namespace board {
namespace {

// An 8 x 8 tile block at out, its rows stride bytes apart: row i shows the
// tile's column i, fine rows 7 down to 0, or 0 up to 7 under row flip. Two
// fine rows are joined 8 values at a time, so each pair of pixels costs one
// look-up and one store.
template <bool flip>
void tileBlock(uint8_t* out, size_t stride, const uint8_t* tile, const uint64_t* pairs) {
    constexpr uint64_t low = 0x0F0F0F0F0F0F0F0FULL;
    uint8_t joined[4][8];  // [k][i]: the values of columns 2k and 2k + 1 of row i
    for (int k = 0; k < 4; ++k) {
        uint64_t first, second;
        std::memcpy(&first, tile + 8 * (flip ? 2 * k : 7 - 2 * k), 8);
        std::memcpy(&second, tile + 8 * (flip ? 2 * k + 1 : 6 - 2 * k), 8);
        const uint64_t both = (first & low) | (second & low) << 4;
        std::memcpy(joined[k], &both, 8);
    }
    for (int i = 0; i < 8; ++i, out += stride)
        for (int k = 0; k < 4; ++k) std::memcpy(out + 8 * k, &pairs[joined[k][i]], 8);
}

}  // namespace

void TileLayer::Follow(const State& b, const Gfx& gfx, const std::array<uint32_t, 256>& tile) {
    const bool coloursChanged = pairs.Use(tile);
    const bool all = pix.empty() || drawnWith != &gfx || coloursChanged;
    if (pix.empty()) pix.resize(rowBytes * Side);
    drawnWith = &gfx;
    // Eight cells compared at a time: most of the map is as it was.
    for (size_t eight = 0; eight < codes.size(); eight += 8) {
        if (!all && std::memcmp(&b.VideoRAM[eight], &codes[eight], 8) == 0 &&
            std::memcmp(&b.ColorRAM[eight], &attrs[eight], 8) == 0)
            continue;
        for (size_t cell = eight; cell < eight + 8; ++cell) {
            const uint8_t code = b.VideoRAM[cell], a = b.ColorRAM[cell];
            if (!all && code == codes[cell] && a == attrs[cell]) continue;
            codes[cell] = code;
            attrs[cell] = a;
            // Cell (map row R, map column m) covers upright rows 8m.. and map
            // rows 8R + 7 down to 8R, which are columns 248 - 8R...
            const size_t row = cell / 32, column = cell % 32;
            uint8_t* out = pix.data() + rowBytes * 8 * column + 4 * (248 - 8 * row);
            const uint8_t* pixels = gfx.Tiles[code | ((a & 0x40) << 2)].data();
            const uint64_t* group = pairs.Group(a & 0x0F);
            if ((a & 0x20) != 0) {
                tileBlock<true>(out, rowBytes, pixels, group);
            } else {
                tileBlock<false>(out, rowBytes, pixels, group);
            }
        }
    }
}

}  // namespace board
