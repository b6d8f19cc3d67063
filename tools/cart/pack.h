#pragma once
// Cutting the cartridge's four images into chips, and packing them: a zip
// archive like a user's ROM set, and C++ source that carries the images
// inside the program.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

namespace carttools {

struct Region {
    std::string Name;  // "main", "tiles", "sprites" or "prom"
    int Base = 0;      // address of the first byte (0x6000 for the program)
    std::vector<uint8_t> Bytes;
};

struct Chip {
    std::string Name;
    std::vector<uint8_t> Bytes;
};

// A chip from an argument "NAME=REGION:OFFSET:SIZE" (numbers decimal or 0x hex),
// OFFSET counted as the region's addresses are.
std::expected<Chip, std::string> CutChip(const std::string& arg, const std::vector<Region>& regions);

// Writes the chips as a zip archive (deflated, fixed timestamps, so that
// the same images always give the same file).
std::expected<void, std::string> WriteZip(const std::string& path, const std::vector<Chip>& chips);

// C++ source defining cartridge::images::Program, Tiles, Sprites and PROM
// (declared in src/cartridge/images.h) from the regions.
std::string ImagesSource(const std::vector<Region>& regions);

}  // namespace carttools
