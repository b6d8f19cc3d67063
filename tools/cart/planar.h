#pragma once
// The graphics ROMs' planar layout, written from upright art: each half of
// an image holds two bit planes, one row of four pixels per byte.
#include <array>
#include <cstdint>
#include <vector>

#include "art.h"

namespace carttools {

// The tile image (both tile ROMs, 16384 bytes) with every tile placed at its code.
std::vector<uint8_t> TileImage(const std::vector<Element>& tiles);

// The sprite image (both sprite ROMs, 32768 bytes).
std::vector<uint8_t> SpriteImage(const std::vector<Element>& sprites);

}  // namespace carttools
