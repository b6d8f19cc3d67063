#include "dipui/draw.h"

#include "dipui/paint.h"

namespace dipui {

void Fill(canvas::Canvas& c, Rect r, canvas::RGBA colour) { canvas::FillRect(c, r.X, r.Y, r.W, r.H, colour); }

// An empty rectangle has no border: nothing is drawn when W or H is not positive.
void Outline(canvas::Canvas& c, Rect r, canvas::RGBA colour) {
    if (r.W <= 0 || r.H <= 0) return;
    const int64_t right = int64_t{r.X} + r.W - 1, bottom = int64_t{r.Y} + r.H - 1;
    canvas::FillRect(c, r.X, r.Y, r.W, 1, colour);
    canvas::FillRect(c, r.X, bottom, r.W, 1, colour);
    canvas::FillRect(c, r.X, r.Y, 1, r.H, colour);
    canvas::FillRect(c, right, r.Y, 1, r.H, colour);
}

void Box(canvas::Canvas& c, Rect r, canvas::RGBA fill, canvas::RGBA outline) {
    Fill(c, r, fill);
    Outline(c, r, outline);
}

}  // namespace dipui
