#pragma once
// The 16:9 landscape picture: the upright playfield in the middle and pieces
// of the game's status strip moved into the side areas.
#include <array>

#include "board/board.h"
#include "board/gfx.h"
#include "board/tilelayer.h"
#include "canvas/canvas.h"

namespace video {

inline constexpr int LandscapeW = 384;
inline constexpr int LandscapeH = 216;
inline constexpr int UprightW = board::UprightW;
inline constexpr int UprightH = board::UprightH;
inline constexpr canvas::RGBA BackgroundColour{0, 0, 0, 255};
inline constexpr canvas::RGBA DividerColour{30, 40, 90, 255};

// Where things go: rows PlayTop.. of the full upright picture fill columns
// PlayLeft.. of the landscape, with a divider line on either side.
inline constexpr int PlayLeft = 80;
inline constexpr int PlayTop = 32;  // the upright picture's status strip sits above
inline constexpr int PlayW = UprightW;
inline constexpr int LeftDivider = PlayLeft - 1;
inline constexpr int RightDivider = PlayLeft + PlayW;

// A piece of the status strip shown beside the playfield: its rectangle in
// the tiles-only upright picture (so no sprite ever shows there), where it
// goes, and the side area's columns low..high-1 it is kept to.
struct StatusPiece {
    int sx, sy, w, h, dx, dy, low, high;
};

inline constexpr std::array<StatusPiece, 5> StatusPieces{{
    {0, 0, 72, 8, 2, 4, 0, LeftDivider},
    {0, 8, 56, 24, 4, 14, 0, LeftDivider},
    {72, 0, 80, 8, 302, 4, RightDivider + 1, LandscapeW},
    {152, 8, 64, 8, 308, 16, RightDivider + 1, LandscapeW},
    {68, 8, 84, 24, 303, 26, RightDivider + 1, LandscapeW},
}};

// Whether a landscape draw puts down the backdrop (the side areas'
// background and the dividers), or finds it in the canvas from an earlier
// draw: kept, for a caller that has left the canvas as that draw left it
// wherever a rectangle is OnBackground, apart from what it puts back itself.
enum class Backdrop { Draw, Kept };

// The landscape drawn straight from the board into land (384 x 216): the
// background, the dividers, and only the rectangles of the upright pictures
// that land shows. A canvas of another size gets the same picture cut at its
// edges; one whose buffer is short of its size is left alone.
void DrawLandscape(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& land);
// The same with the tile layer kept by the caller between draws, and the
// backdrop drawn or kept.
void DrawLandscape(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& land,
                   board::TileLayer& layer, Backdrop backdrop = Backdrop::Draw);

// Whether the w x h rectangle at (x, y) of the landscape lies wholly on the
// backdrop's plain background, which nothing else of a landscape draw
// reaches: inside a side area, off the dividers and every status piece. An
// empty one does.
bool OnBackground(int x, int y, int w, int h);

}  // namespace video
