#include "stats/panelcache.h"

#include <algorithm>
#include <cstring>

#include "dipui/draw.h"
#include "dipui/font.h"
#include "stats/panels.h"

namespace stats {

bool PanelCache::reusable(const canvas::Canvas& c, const Tracker& t) const {
    if (!valid || c.W != canvasW || c.H != canvasH || t.Active != active || t.Game != game || t.Life != life)
        return false;
    // The same texts over the same pixels make the same pixels.
    const uint8_t* before = under.data();
    for (const box& b : boxes)
        for (int y = b.y; y < b.y + b.h; ++y) {
            const size_t n = 4 * static_cast<size_t>(b.w);
            if (std::memcmp(c.At(b.x, y), before, n) != 0) return false;
            before += n;
        }
    return true;
}

void PanelCache::keep(const canvas::Canvas& c, std::vector<uint8_t>& out) const {
    for (const box& b : boxes)
        for (int y = b.y; y < b.y + b.h; ++y) {
            const uint8_t* row = c.At(b.x, y);
            out.insert(out.end(), row, row + 4 * static_cast<size_t>(b.w));
        }
}

void PanelCache::Draw(canvas::Canvas& c, const Tracker& t) {
    const bool sound = c.W > 0 && c.H > 0 && c.Pix.size() == static_cast<size_t>(c.W) * static_cast<size_t>(c.H) * 4;
    if (!sound) {
        valid = false;
        DrawPanels(c, t);
        return;
    }
    if (reusable(c, t)) {
        const uint8_t* after = drawn.data();
        for (const box& b : boxes)
            for (int y = b.y; y < b.y + b.h; ++y) {
                const size_t n = 4 * static_cast<size_t>(b.w);
                std::memcpy(c.At(b.x, y), after, n);
                after += n;
            }
        return;
    }
    // Written afresh, between two looks at the texts' rectangles. The
    // vectors keep their storage, so this allocates only the first time.
    const auto texts = PanelTexts(t);
    boxes.clear();
    for (const PanelText& p : texts) {
        const int x0 = std::max(p.X, 0), y0 = std::max(p.Y, 0);
        const int x1 = std::min(p.X + dipui::TextWidth(p.Text), c.W), y1 = std::min(p.Y + dipui::glyphH, c.H);
        if (x0 < x1 && y0 < y1) boxes.push_back({x0, y0, x1 - x0, y1 - y0});
    }
    under.clear();
    keep(c, under);
    for (const PanelText& p : texts) dipui::DrawText(c, p.X, p.Y, p.Text, p.Colour);
    drawn.clear();
    keep(c, drawn);
    valid = true;
    canvasW = c.W;
    canvasH = c.H;
    active = t.Active;
    game = t.Game;
    life = t.Life;
}

}  // namespace stats
