#pragma once
// The 16:9 landscape picture: the upright playfield in the middle and pieces
// of the game's status strip moved into the side areas.
#include <array>

#include "board/board.h"
#include "board/gfx.h"
#include "canvas/canvas.h"
#include "video/blit.h"

namespace video {

inline constexpr int LandscapeW = 384;
inline constexpr int LandscapeH = 216;
inline constexpr int UprightW = board::UprightW;
inline constexpr int UprightH = board::UprightH;
inline constexpr canvas::RGBA BackgroundColour{0, 0, 0, 255};
inline constexpr canvas::RGBA DividerColour{30, 40, 90, 255};

// Composes land (384 x 216) from the full upright picture and the tiles-only
// upright picture (each 224 x 256); every pixel of land is rewritten.
void Landscape(canvas::Canvas& land, const canvas::Canvas& up, const canvas::Canvas& hud);

// The same landscape drawn straight from the board: it draws only the
// rectangles of its upright pictures that land shows, for a land canvas of
// any size, byte for byte what Landscape composes from the whole pictures.
// A canvas whose buffer does not match its size is left alone. No allocation.
void DrawLandscape(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& land);

}  // namespace video
