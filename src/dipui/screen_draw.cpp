/*
 * Paints the DIP screen and the button that opens it, reading live switch values through Get on
 * each draw. Draw works from the back forwards: background and headings, then banks, setting rows,
 * notes and the three buttons. It takes the rectangles of rows and buttons from Hits(), the list
 * that clicks use, and counts wired switches as it goes so that its element numbers agree with
 * Focus.
 */
#include <algorithm>
#include <cstdio>

#include "dipui/colours.h"
#include "dipui/screen.h"
#include "dipui/utf8.h"

namespace dipui {

namespace {

std::string heading(const Bank& b, uint8_t v) {
    // Two hex digits and the terminating zero.
    char hex[3];
    std::snprintf(hex, sizeof hex, "%02X", v);
    return b.Name + "  (" + b.Port + " " + hex + ")";
}

}  // namespace

void Screen::Draw(canvas::Canvas& c) const {
    Fill(c, {0, 0, 384, 216}, colour::background);
    DrawText(c, 14, 8, Spec->Title, colour::focus, 2);
    DrawText(c, 14, 22, "CLICK A SWITCH OR A SETTING. THE GAME READS THEM AT START UP, SO PRESS RESET.",
             colour::dim);

    const auto hits = Hits();
    // A Focus outside the list becomes -1, which equals no element number, so nothing is
    // highlighted.
    const int focused = Focus >= 0 && Focus < int(hits.size()) ? Focus : -1;
    const int n = int(Spec->Banks.size()), body = bankBodyH();

    int element = 0;  // switch elements come first in the list, in drawing order
    for (int i = 0; i < n; ++i) {
        const Bank& b = Spec->Banks[i];
        const int y0 = bankY(i);
        const uint8_t v = Get(i);
        Box(c, {14, y0 + 4, 106, body}, colour::bankBody, colour::bankOutline);
        DrawText(c, 124, y0 + 6, "ON", colour::lever);
        DrawText(c, 124, y0 + body - 3, "OFF", colour::dim);
        const std::string head = heading(b, v);
        DrawText(c, 14, y0 - 4, head, colour::white);
        // Starts two character cells after the heading, at 4 pixels a character: a heading of 20
        // characters puts the label at x = 13 + 4 * 22 = 101.
        if (changedFromBoot(i, v))
            DrawText(c, 13 + 4 * (int(charCount(head)) + 2), y0 - 4, "CHANGED", colour::warning);

        // Centres the 22-pixel slot in the body, which starts at y0 + 4: a body of 26 leaves 2
        // pixels above and below, one of 30 leaves 4.
        const int sy = y0 + (n >= 3 ? 6 : 8);
        for (int j = 1; j <= 8; ++j) {
            Fill(c, {12 * j + 8, sy, 10, 22}, colour::slot);
            const int k = b.bitFor(j);
            // Hits() makes no element for an unwired switch either, so skipping the increment here
            // keeps the numbering in step.
            if (k < 0) {
                DrawText(c, 12 * j + 12, y0 + body + 6, "-", colour::dim);
                continue;
            }
            // A 1 bit is a switch OFF: its lever sits in the lower half.
            Fill(c, {12 * j + 10, (v >> k & 1) ? sy + 11 : sy + 2, 6, 9}, colour::lever);
            DrawText(c, 12 * j + 12, y0 + body + 6, std::to_string(j), colour::white);
            // The outline is one pixel larger than the slot on each side, so it frames the slot
            // without covering the lever.
            if (element == focused) Outline(c, {12 * j + 7, sy - 1, 12, 24}, colour::focus);
            ++element;
        }
    }

    // The switch references share one column, 10 pixels clear of the widest name: names start at
    // r.X + 4 and the column is at least their width + 14.
    int refX = 76;
    for (const Field& f : Spec->Fields) refX = std::max(refX, TextWidth(f.Name) + 14);
    for (int fi = 0; fi < int(Spec->Fields.size()); ++fi) {
        const Field& f = Spec->Fields[fi];
        // element now equals the number of wired switches, which is where the setting rows begin
        // in hits.
        const int e = element + fi;
        const Rect r = hits[e].R;
        const uint8_t v = Get(f.Bank);
        Box(c, r, colour::rowFill, e == focused ? colour::focus : colour::idleOutline);
        // Centres the 5-pixel glyphs: a row 13 high gets an offset of 4.
        const int ty = r.Y + (r.H - 5) / 2;
        DrawText(c, r.X + 4, ty, f.Name, colour::fieldName);
        DrawText(c, r.X + refX, ty, switchRange(f), colour::dim);
        const std::string_view value = f.Describe(v);
        const Setting* s = f.match(v);
        // Right-aligned, with 4 pixels left before the row's edge.
        DrawText(c, r.X + r.W - TextWidth(value) - 4, ty, value,
                 s && s->Warn ? colour::warning : colour::white);
    }

    std::vector<std::string_view> lines(Spec->Notes.begin(), Spec->Notes.end());
    lines.push_back("TAB OR ESC CLOSES. ARROWS / D-PAD MOVE, ENTER / A CHANGES.");
    // Rows start at y = 34, so this is 4 pixels below the last pitch: 10 rows of 15 put the first
    // note at 188.
    int y = rowH() * int(Spec->Fields.size()) + 38;
    for (const auto line : lines)
        for (const auto& piece : wrap(line, 244)) {
            // Text at 208 ends at 212, inside the 216-pixel canvas. The break leaves only the
            // inner loop, but y stays past the limit, so later notes draw nothing either.
            if (y > 208) break;
            DrawText(c, 136, y, piece, colour::dim);
            y += 8;
        }

    // The list ends with RESET, DEFAULTS and CLOSE, so they are addressed from its end, whatever
    // the number of switches and rows.
    const int last = int(hits.size()) - 1;
    const Rect reset = hits[last - 2].R;
    Box(c, reset, colour::resetFill, last - 2 == focused ? colour::focus : colour::resetOutline);
    Centred(c, reset, "RESET", 2, colour::lever);
    // Blinks: 20 frames shown, 20 hidden, shown from frame 0.
    if (Pending() && (Frames / 20) % 2 == 0)
        DrawText(c, reset.X, reset.Y - 8, "RESET TO APPLY CHANGES", colour::warning);

    const char* labels[] = {"DEFAULTS", "CLOSE"};
    for (int e = last - 1; e <= last; ++e) {
        Box(c, hits[e].R, colour::rowFill, e == focused ? colour::focus : colour::idleOutline);
        Centred(c, hits[e].R, labels[e - (last - 1)], 1, colour::white);
    }
}

void Screen::DrawButton(canvas::Canvas& c, Rect r, bool hover, bool busy) const {
    // The star marks switches away from the factory values, reset or not.
    const std::string_view label = AtDefaults() ? "DIP SWITCHES" : "DIP SWITCHES *";
    // Busy wins over hover: the disabled button never shows the focus outline.
    if (busy) {
        Box(c, r, colour::disabledFill, colour::disabledOutline);
        Centred(c, r, label, 1, colour::disabledText);
        return;
    }
    Box(c, r, colour::rowFill, hover ? colour::focus : colour::idleOutline);
    Centred(c, r, label, 1, colour::white);
}

}  // namespace dipui
