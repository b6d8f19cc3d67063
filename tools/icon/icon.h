#pragma once
// The program's icon, kept as text pixel art and drawn at any size:
//
//   # a comment
//   colour k 1A1428      the character 'k' is this colour (RRGGBB, or RRGGBBAA)
//   ..kkkk..             rows of the picture, one character per pixel
//
// '.' is transparent unless a colour line gives it a colour. Every row has
// the same length, and the picture is square. Blank lines are skipped.
#include <expected>
#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace icontool {

struct Icon {
    int Size = 0;                      // pixels across and down
    std::vector<canvas::RGBA> Pixels;  // Size x Size, rows top to bottom
};

// Every error is a message "file:line: ...".
std::expected<Icon, std::vector<std::string>> ParseIcon(const std::string& file, const std::string& text);

// Reads and parses the file at path.
std::expected<Icon, std::vector<std::string>> LoadIcon(const std::string& path);

// The icon at size x size pixels (1 or more). Each pixel is the average of
// the part of the art it covers, weighted by opacity, so whole multiples of
// the art's size give crisp blocks and other sizes stay true to it.
canvas::Canvas Render(const Icon& icon, int size);

}  // namespace icontool
