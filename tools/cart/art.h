#pragma once
// Text pixel art of tiles (8 x 8) and sprites (16 x 16), drawn as the
// player sees them upright, one character per pixel:
//
//   # a comment
//   key + 2          the character '+' is pixel value 2
//   tile box 0x80    a named tile at a code; without a code, the next one
//   glyph A          the tile whose code is the character's own (for text)
//   sprite hero 0    a named sprite, then 16 rows of 16 characters
//
// '.' is 0, '#' is 1 and the hex digits are their values unless a key
// line says otherwise.
#include <array>
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace carttools {

struct Element {
    std::string Name;  // "" for glyphs
    int Code = 0;
    int Line = 0;                 // where it is defined
    std::vector<uint8_t> Pixels;  // upright, row by row: n x n values 0-15
};

struct Art {
    std::vector<Element> Tiles;        // 8 x 8
    std::vector<Element> Sprites;      // 16 x 16
    int NextTile = 0, NextSprite = 0;  // codes for elements named without one
};

// Adds the elements of one art file to art. Every error is a message
// "file:line: ...".
std::expected<void, std::vector<std::string>> ParseArt(const std::string& file, const std::string& text,
                                                       Art& art);

}  // namespace carttools
