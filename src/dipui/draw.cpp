#include "dipui/draw.h"

// Placeholder until the font and primitives land.
namespace dipui {
void Fill(canvas::Canvas&, Rect, canvas::RGBA) {}
void Outline(canvas::Canvas&, Rect, canvas::RGBA) {}
void Box(canvas::Canvas&, Rect, canvas::RGBA, canvas::RGBA) {}
int TextWidth(std::string_view text, int scale) { return text.empty() ? 0 : scale * (4 * int(text.size()) - 1); }
void DrawText(canvas::Canvas&, int, int, std::string_view, canvas::RGBA, int) {}
void Centred(canvas::Canvas&, Rect, std::string_view, int, canvas::RGBA) {}
std::vector<std::string> wrap(std::string_view text, int) { return {std::string(text)}; }
}  // namespace dipui
