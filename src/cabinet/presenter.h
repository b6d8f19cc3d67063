#pragma once
// Where a frame is composed: the picture of the current view (the upright
// machine, the landscape view with its panels and DIP button, or the DIP
// screen) with the toast over it, shown centred at the largest scale that
// fits the screen; the mapping of screen positions back onto it; and
// screenshots of it.
#include <array>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "board/tilelayer.h"
#include "cabinet/machine.h"
#include "cabinet/sides.h"
#include "canvas/canvas.h"
#include "dipui/screen.h"
#include "platform/platform.h"
#include "stats/tracker.h"

namespace cabinet {

// The picture a draw showed.
enum class Shows { Nothing, Upright, Landscape, Dips };

// What a picture is made of.
struct scene {
    const Machine& machine;
    const dipui::Screen& dips;
    const stats::Tracker& stats;
    int view = 0;
    bool plus = true;
    bool buttonHover = false;  // the cursor rests on the DIP button
};

class Presenter {
public:
    Presenter();

    // Shows text as the toast for toastUpdates updates.
    void Say(std::string_view text);
    // Counts the toast down, once an update; while the machine stands still
    // the toast says so, under any other.
    void Tick(bool paused, bool rewinding);
    std::string_view Toast() const { return toast; }
    int ToastLeft() const { return toastLeft; }
    // Puts back the toast's time kept with a state (see Cabinet::Aside).
    void SetToastLeft(int left) { toastLeft = left; }

    // Composes the picture of s into its canvas and returns it.
    canvas::Canvas& Compose(const scene& s);
    // Composes s with the toast over it and draws it onto dst, with a
    // texture from win: straight into the texture's pixels where it lends
    // them, else into the presenter's canvas, then uploaded.
    void Draw(const scene& s, platform::Window& win, platform::Screen& dst);
    // The picture the last Draw showed, before window scaling (null before the first).
    const canvas::Canvas* Shown() const { return shown; }
    Shows Showing() const { return showing; }
    // Screen pixels to picture pixels of the last draw, truncated toward
    // zero; (-1, -1) before the first.
    std::array<int, 2> ToPicture(double x, double y) const;
    double Scale() const { return k; }
    std::array<double, 2> Offset() const { return {ox, oy}; }

    // F12: the picture as last shown (or as a draw would show it now) as a
    // new PNG file in folder; the toast that says how it went.
    void Screenshot(const scene& s, const std::filesystem::path& folder);

private:
    // Which picture s shows, and the canvas of the presenter's own it goes
    // into when no texture lends one.
    static Shows choose(const scene& s);
    canvas::Canvas& own(Shows what);
    // The picture into pic, which has the size of own(what).
    void compose(const scene& s, Shows what, canvas::Canvas& pic);

    canvas::Canvas up, dipImg, land;
    KeptSides sides;         // the landscape's side areas from one draw to the next
    board::TileLayer layer;  // the tile map of the last picture drawn
    std::unique_ptr<platform::Texture> screen;
    const canvas::Canvas* shown = nullptr;
    Shows showing = Shows::Nothing;
    double k = 0, ox = 0, oy = 0;
    std::string toast;
    int toastLeft = 0;
};

}  // namespace cabinet
