#pragma once
// Canvas pictures as text for the drawing tests: one string per row, '#'
// where a pixel has the given colour and '.' elsewhere.
#include <string>
#include <vector>

#include "canvas/canvas.h"

namespace diptest {

inline std::vector<std::string> art(const canvas::Canvas& c, canvas::RGBA ink) {
    std::vector<std::string> rows;
    for (int y = 0; y < c.H; ++y) {
        std::string row;
        for (int x = 0; x < c.W; ++x) row += c.Get(x, y) == ink ? '#' : '.';
        rows.push_back(row);
    }
    return rows;
}

inline int count(const canvas::Canvas& c, canvas::RGBA ink) {
    int n = 0;
    for (int y = 0; y < c.H; ++y)
        for (int x = 0; x < c.W; ++x) n += c.Get(x, y) == ink;
    return n;
}

}  // namespace diptest
