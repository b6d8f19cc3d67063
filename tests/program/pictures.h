#pragma once
// Screenshot checks: the picture a window should show, worked out pixel by
// pixel from where the screen and the texture were placed, and a comparison
// that saves both pictures when they differ.
#include <string>

#include "canvas/canvas.h"

namespace programtest {

// A picture in which neighbouring pixels differ, so a shift or a wrong scale shows.
canvas::Canvas patterned(int w, int h);

// What a window of w x h shows when a screen of screenW x screenH is placed
// at k device pixels per screen pixel with its corner at (ox, oy), and pic
// is drawn on the screen scaled by scale at (x, y); black elsewhere.
canvas::Canvas expectedWindow(int w, int h, int screenW, int screenH, double k, double ox, double oy,
                              const canvas::Canvas& pic, double scale, double x, double y);

// Empty when a and b are equal; otherwise the first difference, and both are
// written as PNG files named after name.
std::string difference(const canvas::Canvas& got, const canvas::Canvas& want, const std::string& name);

}  // namespace programtest
