#include "video/landscape.h"

#include <array>
#include <cstring>

#include "video/blit.h"

namespace video {
namespace {

constexpr int playLeft = 80;
constexpr int playTop = 32;  // the upright picture's status strip sits above
constexpr int playW = 224;
constexpr int leftDivider = playLeft - 1;
constexpr int rightDivider = playLeft + playW;

// A piece of the status strip: its rectangle in the tiles-only picture, where
// it goes, and the side area's columns it is kept to.
struct piece {
    int sx, sy, w, h, dx, dy, low, high;
};

constexpr std::array<piece, 5> pieces{{
    {0, 0, 72, 8, 2, 4, 0, leftDivider},
    {0, 8, 56, 24, 4, 14, 0, leftDivider},
    {72, 0, 80, 8, 302, 4, rightDivider + 1, LandscapeW},
    {152, 8, 64, 8, 308, 16, rightDivider + 1, LandscapeW},
    {68, 8, 84, 24, 303, 26, rightDivider + 1, LandscapeW},
}};

// The copies Landscape makes into a canvas the size of land, in its order
// (the playfield, then the status pieces), cut to its window and to both
// pictures; w 0 where nothing shows.
std::array<board::UprightArea, 6> parts(const canvas::Canvas& land) {
    const auto cutTo = [&](const copy& c, bool tilesOnly) {
        const copy cut = cutCopy(c, UprightW, UprightH, land.W, land.H);
        return board::UprightArea{cut.sx, cut.sy, cut.w, cut.h, cut.dx, cut.dy, tilesOnly};
    };
    std::array<board::UprightArea, 6> out{};
    out[0] = cutTo({0, playTop, playW, LandscapeH, playLeft, 0}, false);
    for (size_t i = 0; i < pieces.size(); ++i) {
        const piece& p = pieces[i];
        const copy c = clipColumns({p.sx, p.sy, p.w, p.h, p.dx, p.dy}, p.low, p.high);
        // From the tiles-only picture, as in Landscape.
        if (c.w > 0) out[i + 1] = cutTo(c, true);
    }
    return out;
}

// Background and the playfield, rows 32-247 of the full picture at columns 80-303.
void frame(canvas::Canvas& land, const canvas::Canvas& up) {
    Fill(land, 0, 0, LandscapeW, LandscapeH, BackgroundColour);
    Blit(land, up, 0, playTop, playW, LandscapeH, playLeft, 0);
}

// The lines at columns 79 and 304 between the playfield and the side areas.
void dividers(canvas::Canvas& land) {
    Fill(land, leftDivider, 0, 1, LandscapeH, DividerColour);
    Fill(land, rightDivider, 0, 1, LandscapeH, DividerColour);
}


// Everything Landscape draws beside the playfield but the status pieces:
// the side areas' background and the dividers. With the parts drawn after
// it, every pixel Landscape writes is written, the same (no part reaches a
// divider's column).
void backdrop(canvas::Canvas& land) {
    constexpr int beside = LandscapeW - playW;  // the columns outside the playfield
    const bool whole = land.W == LandscapeW && land.H >= LandscapeH &&
                       land.Pix.size() >= size_t{4} * LandscapeW * static_cast<size_t>(land.H);
    if (!whole) {
        Fill(land, 0, 0, playLeft, LandscapeH, BackgroundColour);
        Fill(land, rightDivider, 0, LandscapeW - rightDivider, LandscapeH, BackgroundColour);
        dividers(land);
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
    const size_t right = 4 * static_cast<size_t>(LandscapeW - rightDivider);
    std::memcpy(land.At(0, 0), run.data() + right, run.size() - right);
    for (int y = 0; y + 1 < LandscapeH; ++y) std::memcpy(land.At(rightDivider, y), run.data(), run.size());
    std::memcpy(land.At(rightDivider, LandscapeH - 1), run.data(), right);
}

}  // namespace

void Landscape(canvas::Canvas& land, const canvas::Canvas& up, const canvas::Canvas& hud) {
    frame(land, up);
    // From the tiles-only picture, so no sprite ever shows in the side areas.
    for (const piece& p : pieces) clipBlit(land, hud, p.sx, p.sy, p.w, p.h, p.dx, p.dy, p.low, p.high);
    dividers(land);
}

void DrawLandscape(const board::Board& b, const board::Gfx& gfx, canvas::Canvas& land) {
    if (land.W <= 0 || land.H <= 0 || land.Pix.size() < size_t(land.W) * size_t(land.H) * 4) return;
    backdrop(land);
    b.DrawUpright(gfx, land, parts(land));
}

}  // namespace video
