/*
 * Works out what a window should show and checks a captured picture against it. expectedWindow
 * goes backwards, from each window pixel to the screen and on to the source picture, so enlarging
 * leaves no gaps. difference returns text that is empty on a match, and saves pictures only on a
 * mismatch.
 */
#include "program/pictures.h"

#include <cmath>

#include "support/picture.h"

namespace programtest {

canvas::Canvas patterned(int w, int h) {
    canvas::Canvas c(w, h);
    // Blue alternates like a chessboard while red follows the column and green the row: (0, 0) is
    // 40,30,90 and (1, 0) is 45,30,250. Red wraps round from x = 44.
    for (int y = 0; y < h; y++)
        for (int x = 0; x < w; x++)
            c.Set(x, y,
                  {static_cast<uint8_t>(40 + x * 5), static_cast<uint8_t>(30 + y * 7),
                   static_cast<uint8_t>((x + y) % 2 ? 250 : 90), 255});
    return c;
}

canvas::Canvas expectedWindow(int w, int h, int screenW, int screenH, double k, double ox, double oy,
                              const canvas::Canvas& pic, double scale, double x, double y) {
    canvas::Canvas c(w, h);
    for (int wy = 0; wy < h; wy++) {
        for (int wx = 0; wx < w; wx++) {
            c.Set(wx, wy, {0, 0, 0, 255});
            // The screen pixel under this window pixel's centre, then the picture's.
            const double sx = (wx + 0.5 - ox) / k, sy = (wy + 0.5 - oy) / k;
            if (sx < 0 || sy < 0 || sx >= screenW || sy >= screenH) continue;
            // Floor before the range check: a bare cast would turn -0.5 into 0 and repeat the
            // picture's edge outside it. With scale 2 and x = 10, sx = 9.5 gives -1 and stays
            // black.
            const double px = std::floor((sx - x) / scale), py = std::floor((sy - y) / scale);
            if (px < 0 || py < 0 || px >= pic.W || py >= pic.H) continue;
            c.Set(wx, wy, pic.Get(static_cast<int>(px), static_cast<int>(py)));
        }
    }
    return c;
}

std::string difference(const canvas::Canvas& got, const canvas::Canvas& want, const std::string& name) {
    std::string what;
    if (got.W != want.W || got.H != want.H) {
        what = "size " + std::to_string(got.W) + "x" + std::to_string(got.H) + ", want " +
               std::to_string(want.W) + "x" + std::to_string(want.H);
    } else {
        // Both loops stop once what is filled, so the pixel named is the first in row order.
        for (int y = 0; y < got.H && what.empty(); y++)
            for (int x = 0; x < got.W && what.empty(); x++) {
                const auto g = got.Get(x, y), v = want.Get(x, y);
                if (g == v) continue;
                what = "pixel (" + std::to_string(x) + ", " + std::to_string(y) + ") is " +
                       std::to_string(g.R) + "," + std::to_string(g.G) + "," + std::to_string(g.B) +
                       ", want " + std::to_string(v.R) + "," + std::to_string(v.G) + "," +
                       std::to_string(v.B);
            }
    }
    if (what.empty()) return what;
    return what + "; see " + testsupport::SavePicture(got, name + "-got") + " and " +
           testsupport::SavePicture(want, name + "-want");
}

}  // namespace programtest
