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
    // memory: one run of divider, background and divider covers both.
    std::array<uint8_t, 4 * beside> run;
    for (int i = 0; i < beside; ++i) {
        const canvas::RGBA c = i == 0 || i == beside - 1 ? DividerColour : BackgroundColour;
        const uint8_t bytes[4] = {c.R, c.G, c.B, c.A};
        std::memcpy(&run[4 * static_cast<size_t>(i)], bytes, 4);
    }
    const size_t right = 4 * static_cast<size_t>(LandscapeW - RightDivider);
    std::memcpy(land.At(0, 0), run.data() + right, run.size() - right);
    for (int y = 0; y + 1 < LandscapeH; ++y) std::memcpy(land.At(RightDivider, y), run.data(), run.size());
    std::memcpy(land.At(RightDivider, LandscapeH - 1), run.data(), right);
}

}  // namespace

void DrawLandscape(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& land) {
    board::PairInks pairs;
    DrawLandscape(b, gfx, land, pairs);
}

void DrawLandscape(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& land, board::PairInks& pairs) {
    if (!land.Whole()) return;
    backdrop(land);
    b.DrawUpright(gfx, land, parts(land), pairs);
}

}  // namespace video
