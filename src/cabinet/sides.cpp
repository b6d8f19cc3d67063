#include "cabinet/sides.h"

#include "dipui/font.h"
#include "video/blit.h"
#include "video/landscape.h"

namespace cabinet {

namespace {

dipui::Rect placeOf(const stats::PanelText& p) { return {p.X, p.Y, dipui::TextWidth(p.Text), dipui::glyphH}; }

bool meet(dipui::Rect a, dipui::Rect b) {
    return a.W > 0 && a.H > 0 && b.W > 0 && b.H > 0 && a.X < b.X + b.W && b.X < a.X + a.W &&
           a.Y < b.Y + b.H && b.Y < a.Y + a.H;
}

bool sameRect(dipui::Rect a, dipui::Rect b) { return a.X == b.X && a.Y == b.Y && a.W == b.W && a.H == b.H; }

bool onBackground(dipui::Rect r) { return video::OnBackground(r.X, r.Y, r.W, r.H); }

bool sameText(const stats::PanelText& a, const stats::PanelText& b) {
    return a.X == b.X && a.Y == b.Y && a.Colour == b.Colour && a.Text == b.Text;
}

}  // namespace

bool KeptSides::apart(std::size_t n, dipui::Rect r) {
    if (!onBackground(r)) return false;
    for (std::size_t i = 0; i < n; ++i) {
        const dipui::Rect place = places[i] = placeOf(texts[i]);
        if (!onBackground(place) || meet(place, r)) return false;
        for (std::size_t j = 0; j < i; ++j)
            if (meet(place, places[j])) return false;
    }
    return true;
}

void KeptSides::Draw(canvas::Canvas& pic, const Machine& m, board::TileLayer& layer,
                     const stats::Tracker* stats, const dipui::Screen& dips, dipui::Rect r, bool hover,
                     bool busy) {
    const std::size_t n = stats ? stats::panelTextCount : 0;
    if (stats) stats::PanelTexts(*stats, texts);
    const button now{r, hover, busy, dips.AtDefaults()};
    const bool landscape = pic.Whole() && pic.W == video::LandscapeW && pic.H == video::LandscapeH;
    const bool fits = landscape && apart(n, r);
    const button& was = drawnButton;
    if (holder == &pic && fits && n == drawnCount && sameRect(now.r, was.r)) {
        m.DrawLandscape(pic, layer, video::Backdrop::Kept);
        // Every changed text's old place goes back to the background before
        // any is written, so that none is wiped by another's old place. The
        // texts drawn last time were apart too, so the rest of each place is
        // background already.
        for (std::size_t i = 0; i < n; ++i) {
            if (sameText(texts[i], drawn[i])) continue;
            const dipui::Rect old = placeOf(drawn[i]);
            video::Fill(pic, old.X, old.Y, old.W, old.H, video::BackgroundColour);
        }
        for (std::size_t i = 0; i < n; ++i) {
            const stats::PanelText& t = texts[i];
            if (!sameText(t, drawn[i])) dipui::DrawText(pic, t.X, t.Y, t.Text, t.Colour);
        }
        // The button fills its rectangle and writes its label inside it, so
        // it needs nothing under it.
        if (now.hover != was.hover || now.busy != was.busy || now.defaults != was.defaults)
            dips.DrawButton(pic, r, hover, busy);
    } else {
        m.DrawLandscape(pic, layer);
        if (stats) panels.Draw(pic, *stats);
        dips.DrawButton(pic, r, hover, busy);
    }
    holder = fits ? &pic : nullptr;
    drawnCount = n;
    for (std::size_t i = 0; i < n; ++i) {
        drawn[i].X = texts[i].X;
        drawn[i].Y = texts[i].Y;
        drawn[i].Colour = texts[i].Colour;
        drawn[i].Text.assign(texts[i].Text);  // keeps its storage once it is long enough
    }
    drawnButton = now;
}

}  // namespace cabinet
