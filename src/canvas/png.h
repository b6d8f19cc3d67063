#pragma once
// Saving a canvas as a PNG file (for failing picture tests and for people to
// look at) and a stable hash of its pixels (for picture tests).
#include <cstdint>
#include <string>

#include "canvas/canvas.h"

namespace canvas {

// Writes the canvas as an 8-bit RGBA PNG. Returns false when the file cannot be written.
bool WritePNG(const Canvas& c, const std::string& path);

// FNV-1a over width, height and every pixel byte.
uint64_t Hash(const Canvas& c);

}  // namespace canvas
