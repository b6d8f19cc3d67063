#pragma once
// Windows icon files: one or more RGBA pictures, each stored as a 32-bit
// bottom-up bitmap with its transparency mask, as the resource compiler takes them.
#include <cstdint>
#include <span>
#include <vector>

#include "canvas/canvas.h"

namespace winicon {

// The .ico bytes of the pictures, each square and 1 to 256 pixels wide.
std::vector<uint8_t> EncodeICO(std::span<const canvas::Canvas> pictures);

}  // namespace winicon
