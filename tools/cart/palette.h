#pragma once
// The colour tables as text: eight palette banks of 16 tile colours and 15
// sprite colours, and the tile and sprite look-up tables of 16 groups.
//
//   colour sky 7BF            a named colour: red, green, blue levels 0-F
//   bank 0                    the bank the next two lines fill
//   tiles 000 sky FFF ...     16 colours, names or three-digit levels
//   sprites FFF 000 ...       15 colours (bank entries 1-15)
//   tilelut text 0 0123456789ABCDEF    group 0 (named "text"): the colour
//   spritelut hero 1 0123456789ABCDEF  index of each pixel value 0-15
//
// Sprite pixel values whose look-up is 0 are transparent.
#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace carttools {

struct Palette {
    std::array<uint8_t, 1280> PROM{};  // red, green, blue, tile look-up, sprite look-up
    std::vector<std::pair<std::string, int>> TileGroups, SpriteGroups;  // names of look-up groups
};

std::expected<Palette, std::vector<std::string>> ParsePalette(const std::string& file,
                                                              const std::string& text);

}  // namespace carttools
