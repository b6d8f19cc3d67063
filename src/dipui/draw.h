#pragma once
// Drawing primitives and the 3 x 5 bitmap font with which the system writes
// all of its own texts. Every pixel outside the canvas is skipped.
#include <string>
#include <string_view>
#include <vector>

#include "canvas/canvas.h"

namespace dipui {

// An integer rectangle; (x, y) is inside when X <= x < X + W and Y <= y < Y + H.
struct Rect {
    int X = 0, Y = 0, W = 0, H = 0;
    bool Contains(int x, int y) const { return X <= x && x < X + W && Y <= y && y < Y + H; }
    friend bool operator==(const Rect&, const Rect&) = default;
};

void Fill(canvas::Canvas& c, Rect r, canvas::RGBA colour);
// The one-pixel border of r; an empty rectangle has none.
void Outline(canvas::Canvas& c, Rect r, canvas::RGBA colour);
void Box(canvas::Canvas& c, Rect r, canvas::RGBA fill, canvas::RGBA outline);

// Width in pixels of text at a scale: scale x (4 x characters - 1), 0 when empty.
// Characters are counted as decoded UTF-8 characters.
int TextWidth(std::string_view text, int scale = 1);
// Lit cells only, as scale x scale blocks, top left corner at (x, y); no background.
void DrawText(canvas::Canvas& c, int x, int y, std::string_view text, canvas::RGBA colour, int scale = 1);
// Text in the middle of r, both offsets truncated towards zero.
void Centred(canvas::Canvas& c, Rect r, std::string_view text, int scale, canvas::RGBA colour);
// Lines no wider than width where a space allows the break; a line with no
// usable space stays whole, however wide. The space at a break is dropped.
std::vector<std::string> wrap(std::string_view text, int width);

}  // namespace dipui
