#include "cabinet/sides.h"

#include <algorithm>

#include "dipui/font.h"
#include "video/landscape.h"

namespace cabinet {

namespace {

dipui::Rect placeOf(const stats::PanelText& p) { return {p.X, p.Y, dipui::TextWidth(p.Text), dipui::glyphH}; }

bool meet(dipui::Rect a, dipui::Rect b) {
    return a.W > 0 && a.H > 0 && b.W > 0 && b.H > 0 && a.X < b.X + b.W && b.X < a.X + a.W &&
           a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

bool onBackground(dipui::Rect r) { return video::OnBackground(r.X, r.Y, r.W, r.H); }

// Whether the first n texts and the button at r lie on the plain background,
// none over another.
bool apart(const std::array<stats::PanelText, stats::panelTextCount>& texts, std::size_t n, dipui::Rect r) {
    if (!onBackground(r)) return false;
    std::array<dipui::Rect, stats::panelTextCount> places;  // each text's worked out once
    for (std::size_t i = 0; i < n; ++i) {
        const dipui::Rect place = places[i] = placeOf(texts[i]);
        if (!onBackground(place) || meet(place, r)) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (meet(place, places[j])) return false;
    }
    return true;
}

}  // namespace

void KeptSides::Draw(canvas::Canvas& pic, const Machine& m, board::TileLayer& layer,
                     const stats::Tracker* stats, const dipui::Screen& dips, dipui::Rect r, bool hover,
                     bool busy) {
    const std::size_t n = stats ? stats::panelTextCount : 0;
    if (stats) stats::PanelTexts(*stats, texts);
    const button now{r, hover, busy, dips.AtDefaults()};
    const bool landscape = pic.Whole() && pic.W == video::LandscapeW && pic.H == video::LandscapeH;
    const bool fits = landscape && apart(texts, n, r);
    if (holder == &pic && fits && n == drawnCount && now.r == drawnButton.r) {
        m.DrawLandscape(pic, layer, video::Backdrop::Kept);
        // Every changed text's old place goes back to the background before
        // any is written, so that none is wiped by another's old place. The
        // texts drawn last time were apart too, so the rest of each place is
        // background already.
        for (std::size_t i = 0; i < n; ++i)
            if (texts[i] != drawn[i]) dipui::Fill(pic, placeOf(drawn[i]), video::BackgroundColour);
        for (std::size_t i = 0; i < n; ++i) {
            const stats::PanelText& t = texts[i];
            if (t != drawn[i]) dipui::DrawText(pic, t.X, t.Y, t.Text, t.Colour);
        }
        // The button fills its rectangle and writes its label inside it, so
        // it needs nothing under it.
        if (now != drawnButton) dips.DrawButton(pic, r, hover, busy);
    } else {
        m.DrawLandscape(pic, layer);
        if (stats) panels.Draw(pic, *stats);
        dips.DrawButton(pic, r, hover, busy);
    }
    holder = fits ? &pic : nullptr;
    drawnCount = n;
    std::copy_n(texts.begin(), n, drawn.begin());  // each string keeps its storage once it is long enough
    drawnButton = now;
}

}  // namespace cabinet
