#include "stats/panelcache.h"

#include <algorithm>
#include <cstddef>

#include "dipui/draw.h"
#include "dipui/font.h"

namespace stats {

namespace {

// The rows of the w x h rectangle at (x, y) of c, one after another, into out.
void copyOut(const canvas::Canvas& c, int x, int y, int w, int h, std::vector<uint8_t>& out) {
    out.clear();
    for (int r = y; r < y + h; ++r)
        out.insert(out.end(), c.At(x, r), c.At(x, r) + 4 * static_cast<size_t>(w));
}

bool same(const canvas::Canvas& c, int x, int y, int w, int h, const std::vector<uint8_t>& rows) {
    const size_t n = 4 * static_cast<size_t>(w);
    for (int r = 0; r < h; ++r)
        if (!std::equal(c.At(x, y + r), c.At(x, y + r) + n,
                        rows.begin() + static_cast<std::ptrdiff_t>(n * static_cast<size_t>(r))))
            return false;
    return true;
}

}  // namespace

void PanelCache::draw(canvas::Canvas& c, const PanelText& p, written& k) {
    // A text changes only the pixels of its rectangle, and those only by
    // what it is, where and how coloured, and what lay there before.
    if (k.text == p && same(c, k.x, k.y, k.w, k.h, k.under)) {
        const size_t n = 4 * static_cast<size_t>(k.w);
        for (int r = 0; r < k.h; ++r)
            std::copy_n(k.drawn.begin() + static_cast<std::ptrdiff_t>(n * static_cast<size_t>(r)), n,
                        c.At(k.x, k.y + r));
        return;
    }
    k.text = p;  // the string keeps its storage once it is long enough
    k.x = std::clamp(p.X, 0, c.W);
    k.y = std::clamp(p.Y, 0, c.H);
    k.w = std::clamp(p.X + dipui::TextWidth(p.Text), 0, c.W) - k.x;
    k.h = std::clamp(p.Y + dipui::glyphH, 0, c.H) - k.y;
    copyOut(c, k.x, k.y, k.w, k.h, k.under);
    dipui::DrawText(c, p.X, p.Y, p.Text, p.Colour);
    copyOut(c, k.x, k.y, k.w, k.h, k.drawn);
}

void PanelCache::Draw(canvas::Canvas& c, const Tracker& t) {
    if (!c.Whole()) {
        DrawPanels(c, t);
        return;
    }
    if (c.W != canvasW || c.H != canvasH) {
        kept = {};  // written on a canvas of another size: none fits
        canvasW = c.W;
        canvasH = c.H;
    }
    PanelTexts(t, texts);
    for (size_t i = 0; i < texts.size(); ++i) draw(c, texts[i], kept[i]);
}

}  // namespace stats
