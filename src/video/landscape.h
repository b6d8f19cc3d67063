#pragma once
// The 16:9 landscape picture: the upright playfield in the middle and pieces
// of the game's status strip moved into the side areas.
#include <array>

#include "canvas/canvas.h"
#include "video/blit.h"

namespace video {

inline constexpr int LandscapeW = 384;
inline constexpr int LandscapeH = 216;
inline constexpr int UprightW = 224;
inline constexpr int UprightH = 256;
inline constexpr canvas::RGBA BackgroundColour{0, 0, 0, 255};
inline constexpr canvas::RGBA DividerColour{30, 40, 90, 255};

// Composes land (384 x 216) from the full upright picture and the tiles-only
// upright picture (each 224 x 256); every pixel of land is rewritten.
void Landscape(canvas::Canvas& land, const canvas::Canvas& up, const canvas::Canvas& hud);

// Background and the playfield, rows 32-247 of the full picture at columns 80-303.
void frame(canvas::Canvas& land, const canvas::Canvas& up);

// The lines at columns 79 and 304 between the playfield and the side areas.
void dividers(canvas::Canvas& land);

// For drawing the landscape without whole upright pictures: one rectangle of
// an upright picture (224 x 256) that Landscape copies into land.
struct part {
    bool tilesOnly;  // from the tiles-only picture, else from the full one
    copy at;         // already cut to its window and to both pictures; w 0 when nothing shows
};

// The copies Landscape makes into a canvas the size of land, in its order:
// the playfield, then the status pieces.
std::array<part, 6> parts(const canvas::Canvas& land);

// Everything Landscape draws beside the playfield but the status pieces:
// the side areas' background and the dividers. With the parts drawn after
// it, every pixel Landscape writes is written, the same (no part reaches a
// divider's column).
void backdrop(canvas::Canvas& land);

}  // namespace video
