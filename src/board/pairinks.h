#pragma once
// The tile colours two neighbouring pixels at a time, kept between draws
// with the tile layer: most pictures share their colours with the one
// before, so the table is built again only when the colours it was made
// from change.
#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>

namespace board {

class PairInks {
public:
    // Starts a draw with these tile colours ([16 x colour group + pixel
    // value] -> 4 canvas bytes); groups made from other colours are
    // dropped. Whether the colours differ from the last draw's.
    bool Use(const std::array<uint32_t, 256>& tile) {
        if (tile == from) return false;
        from = tile;
        filled = 0;
        return true;
    }

    // Entry v0 + 16 x v1 of group g (0 to 15): the 8 canvas bytes of values
    // v0 then v1. A group is made on its first use, as most pictures use few.
    const uint64_t* Group(int g) {
        if ((filled >> g & 1) == 0) {
            const uint32_t* one = &from[16 * static_cast<std::size_t>(g)];
            constexpr bool little = std::endian::native == std::endian::little;
            for (int v1 = 0; v1 < 16; ++v1) {
                const uint64_t second = one[v1];
                for (int v0 = 0; v0 < 16; ++v0)
                    pairs[g][16 * v1 + v0] =
                        little ? one[v0] | second << 32 : uint64_t{one[v0]} << 32 | second;
            }
            filled |= uint16_t(1u << g);
        }
        return pairs[g].data();
    }

private:
    std::array<uint32_t, 256> from{};  // the colours the groups were made from
    uint16_t filled = 0;               // bit g: group g made
    std::array<std::array<uint64_t, 256>, 16> pairs;
};

}  // namespace board
