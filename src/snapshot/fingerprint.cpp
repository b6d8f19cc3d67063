#include "snapshot/fingerprint.h"

#include <span>

namespace snapshot {

namespace {

constexpr uint64_t fnvOffset = 14695981039346656037ULL;
constexpr uint64_t fnvPrime = 1099511628211ULL;

uint64_t mix(uint64_t h, std::span<const uint8_t> bytes) {
    for (uint8_t b : bytes) {
        h ^= b;
        h *= fnvPrime;
    }
    return h;
}

}  // namespace

uint64_t Fingerprint(const assets::ROMs& roms) {
    uint64_t h = fnvOffset;
    // Every image has a fixed size, so their concatenation is unambiguous.
    h = mix(h, roms.Main);
    h = mix(h, roms.Tiles);
    h = mix(h, roms.Sprites);
    h = mix(h, roms.PROM);
    const uint8_t flag = roms.Valdrine ? 1 : 0;
    return mix(h, std::span(&flag, 1));
}

}  // namespace snapshot
