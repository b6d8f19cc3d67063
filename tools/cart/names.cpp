/*
 * Lists the codes and look-up groups as assembler equates, one line per name, with a prefix that
 * keeps the four kinds apart.
 */
#include "names.h"

#include <cstdio>

namespace carttools {

namespace {

// At least two hex digits are written: 5 becomes $05 and 384 becomes $180. Eight digits would
// still fit the buffer.
std::string line(const std::string& name, int value) {
    char buf[24];
    std::snprintf(buf, sizeof buf, " equ $%02X\n", value);
    return name + buf;
}

}  // namespace

std::string NamesInclude(const Art& art, const Palette& palette) {
    std::string s = "; Made by torvik-gfx from the cartridge's art and colour tables.\n";
    for (const auto& t : art.Tiles)
        if (!t.Name.empty()) s += line("tile_" + t.Name, t.Code);
    for (const auto& sp : art.Sprites) s += line("spr_" + sp.Name, sp.Code);
    for (const auto& [name, g] : palette.TileGroups) s += line("grp_" + name, g);
    for (const auto& [name, g] : palette.SpriteGroups) s += line("sgrp_" + name, g);
    return s;
}

}  // namespace carttools
