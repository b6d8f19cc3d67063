/*
 * Lays out the statistics as a fixed list of positioned, coloured texts and draws them. PanelTexts
 * turns the tracker's counters into strings through num and HitRate, and DrawPanels writes the
 * list in order. DrawToast is separate and places its message by the canvas size.
 */
#include "stats/panels.h"

#include <cstdio>

#include "dipui/draw.h"

namespace stats {

namespace {

// Every value's last pixel column is a row's left edge plus this.
constexpr int valueEnd = 68;
constexpr int rowStep = 7;

constexpr int leftX = 5;
constexpr int rightX = 309;

// Foes x 1000 / kicks, truncated, without overflow for counters a hand-edited
// file may make huge.
int64_t tenthsOfPercent(const Counts& c) {
    if (c.Kicks <= 0 || c.Foes <= 0) return 0;
    if (c.Foes >= c.Kicks) return 1000;
    // Foes times 1000 may not fit in 64 bits, but the quotient does, being below 1000 here. For 2
    // foes in 3 kicks it is 666, shown as 66.6%.
    __extension__ using wide = __int128;
    return static_cast<int64_t>(static_cast<wide>(c.Foes) * 1000 / c.Kicks);
}

}  // namespace

std::string num(int64_t v) {
    // Unsigned magnitude, so the most negative value has one too.
    uint64_t mag = v < 0 ? 0 - static_cast<uint64_t>(v) : static_cast<uint64_t>(v);
    std::string digits = std::to_string(mag);
    std::string out = v < 0 ? "-" : "";
    for (size_t i = 0; i < digits.size(); i++) {
        // A comma goes in wherever a multiple of three digits is left: 1234567 gets one before the
        // 2 and one before the 5.
        if (i > 0 && (digits.size() - i) % 3 == 0) out += ',';
        out += digits[i];
    }
    return out;
}

std::string HitRate(const Counts& c) {
    int64_t r = tenthsOfPercent(c);
    char text[16];
    std::snprintf(text, sizeof text, "%d.%d%%", static_cast<int>(r / 10), static_cast<int>(r % 10));
    return text;
}

void PanelTexts(const Tracker& t, std::array<PanelText, panelTextCount>& out) {
    size_t n = 0;
    int x = leftX;
    int y = 0;
    // Assigned into the strings already there, whose storage is kept.
    auto text = [&](int tx, int ty, std::string_view s, canvas::RGBA colour) {
        // The index is not checked, so the calls below must add up to panelTextCount: 10 on the
        // left and 16 on the right. A new row needs two more.
        PanelText& p = out[n++];
        p.X = tx;
        p.Y = ty;
        p.Text.assign(s);
        p.Colour = colour;
    };
    auto row = [&](std::string_view label, const std::string& value, canvas::RGBA colour = white) {
        text(x, y, label, labelColour);
        // Right-aligns the value: one 20 pixels wide in the left panel starts at column 54 and
        // ends at 73, which is 5 + valueEnd.
        text(x + valueEnd + 1 - dipui::TextWidth(value), y, value, colour);
        y += rowStep;
    };

    text(leftX, 42, "TORVIK+", brandColour);
    // Both branches write one text, so each later text keeps its index whether or not a game runs.
    if (t.Active)
        text(leftX, 51, "THIS GAME", headingColour);
    else
        text(leftX, 51, "INSERT COIN", mutedColour);
    y = 60;
    row("KICKS", num(t.Game.Kicks));
    row("JUMPS", num(t.Game.Jumps));
    row("FOES BEATEN", num(t.Game.Foes));
    row("HIT RATE", HitRate(t.Game));

    x = rightX;
    text(rightX, 62, "ALL TIME", headingColour);
    y = 71;
    row("GAMES", num(t.Life.Games));
    row("BEST", num(t.Life.BestScore), headingColour);
    row("KICKS", num(t.Life.Kicks));
    row("JUMPS", num(t.Life.Jumps));
    row("FOES BEATEN", num(t.Life.Foes));
    row("HIT RATE", HitRate(t.Life));
    row("BEST GAME", num(t.Life.BestFoes));
    // Seven rows of 7 pixels from 71 end at 120, so this note sits directly under BEST GAME.
    text(rightX, 120, "(MOST FOES)", mutedColour);
}

void DrawPanels(canvas::Canvas& c, const Tracker& t) {
    std::array<PanelText, panelTextCount> texts;
    PanelTexts(t, texts);
    for (const PanelText& p : texts) dipui::DrawText(c, p.X, p.Y, p.Text, p.Colour);
}

void DrawToast(canvas::Canvas& c, std::string_view text) {
    int w = dipui::TextWidth(text);
    int x0 = (c.W - w) / 2;
    // The band goes down before the text, which it would otherwise cover, and reaches 4 pixels
    // past it on either side.
    dipui::Fill(c, {x0 - 4, c.H - 33, w + 8, 11}, black);
    dipui::DrawText(c, x0, c.H - 30, text, headingColour);
}

}  // namespace stats
