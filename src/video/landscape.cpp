#include "video/landscape.h"

#include <array>
#include <cstring>

#include "video/blit.h"

namespace video {
namespace {

// The copies that make a canvas the size of land, in order (the playfield,
// then the status pieces), cut to its window and to the upright pictures;
// w 0 where nothing shows.
std::array<board::UprightArea, 6> parts(const canvas::Canvas& land) {
    const auto cutTo = [&](const copy& c, bool tilesOnly) {
        const copy cut = cutCopy(c, UprightW, UprightH, land.W, land.H);
        return board::UprightArea{cut.sx, cut.sy, cut.w, cut.h, cut.dx, cut.dy, tilesOnly};
    };
    std::array<board::UprightArea, 6> out{};
    out[0] = cutTo({0, PlayTop, PlayW, LandscapeH, PlayLeft, 0}, false);
    for (size_t i = 0; i < StatusPieces.size(); ++i) {
        const StatusPiece& p = StatusPieces[i];
        const copy c = clipColumns({p.sx, p.sy, p.w, p.h, p.dx, p.dy}, p.low, p.high);
        if (c.w > 0) out[i + 1] = cutTo(c, true);
    }
    return out;
}

// Everything beside the playfield but the status pieces: the side areas'
// background and the dividers. No part drawn after it reaches a divider's
// column.
void backdrop(canvas::Canvas& land) {
    constexpr int beside = LandscapeW - PlayW;  // the columns outside the playfield
    // Rows neighbour each other in memory only on a canvas exactly as wide.
    // (DrawLandscape has already made sure the canvas is whole.)
    if (land.W != LandscapeW || land.H < LandscapeH) {
        Fill(land, 0, 0, PlayLeft, LandscapeH, BackgroundColour);
        Fill(land, RightDivider, 0, LandscapeW - RightDivider, LandscapeH, BackgroundColour);
        Fill(land, LeftDivider, 0, 1, LandscapeH, DividerColour);
        Fill(land, RightDivider, 0, 1, LandscapeH, DividerColour);
        return;
    }
    // A row's right side and the next row's left side are neighbours in
    // memory: one run of background covers both, and the dividers go over
    // it. Runs are stored a pixel at a time, which compilers turn into wide
    // stores, not copied from a prepared row: a copy of a fixed size this
    // small can become a string move, whose start-up costs more than the
    // copy.
    const uint32_t background = canvas::Word(BackgroundColour), divider = canvas::Word(DividerColour);
    const auto run = [&](uint8_t* p, int n) {
        for (int i = 0; i < n; ++i) std::memcpy(p + 4 * static_cast<size_t>(i), &background, 4);
    };
    run(land.At(0, 0), PlayLeft);
    for (int y = 0; y + 1 < LandscapeH; ++y) run(land.At(RightDivider, y), beside);
    run(land.At(RightDivider, LandscapeH - 1), LandscapeW - RightDivider);
    for (int y = 0; y < LandscapeH; ++y) {
        std::memcpy(land.At(LeftDivider, y), &divider, 4);
        std::memcpy(land.At(RightDivider, y), &divider, 4);
    }
}

}  // namespace

void DrawLandscape(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& land) {
    board::TileLayer layer;
    DrawLandscape(b, gfx, land, layer);
}

void DrawLandscape(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& land,
                   board::TileLayer& layer, Backdrop mode) {
    if (!land.Whole()) return;
    if (mode == Backdrop::Draw) backdrop(land);
    b.DrawUpright(gfx, land, parts(land), layer);
}

bool OnBackground(int x, int y, int w, int h) {
    if (w <= 0 || h <= 0) return true;
    if (y < 0 || y + h > LandscapeH) return false;
    const bool left = x >= 0 && x + w <= LeftDivider;
    const bool right = x > RightDivider && x + w <= LandscapeW;
    if (!left && !right) return false;
    // A status piece's whole rectangle, before any cut: a little more than it covers.
    for (const StatusPiece& p : StatusPieces)
        if (x < p.dx + p.w && p.dx < x + w && y < p.dy + p.h && p.dy < y + h) return false;
    return true;
}

}  // namespace video
