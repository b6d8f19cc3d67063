#pragma once
// Scripted RetroPad input for the core, and the same input as a headless
// run's input script, so that both runs can be compared byte for byte.
#include <algorithm>
#include <numeric>
#include <tuple>
#include <string>
#include <vector>

#include "libretro/frontend.h"

namespace lrtest {

// A press of a button from frame to frame + length.
inline void Press(std::vector<PadEvent>& s, int frame, unsigned button, int length = 4, unsigned port = 0) {
    s.push_back({frame, port, button, true});
    s.push_back({frame + length, port, button, false});
}

// The script line's name of what a RetroPad button holds on the cabinet.
inline std::string CabinetName(unsigned port, unsigned button) {
    if (port == 1) return button == lr::padStart ? "Pad.West" : "";
    switch (button) {
        case lr::padB: return "Pad.South";
        case lr::padA: return "Pad.East";
        case lr::padY: return "Pad.West";
        case lr::padStart: return "Pad.Start";
        case lr::padUp: return "Pad.DpadUp";
        case lr::padDown: return "Pad.DpadDown";
        case lr::padLeft: return "Pad.DpadLeft";
        case lr::padRight: return "Pad.DpadRight";
        case lr::padSelect: return "Pad.Select";
        case lr::padL: return "Pad.RightShoulder";
        case lr::padR: return "Pad.LeftShoulder";
        case lr::padL3: return "Pad.LeftStick";
        case lr::padR3: return "Pad.RightStick";
        default: return "";
    }
}

// The headless input script of a pad script: the core's pad is plugged in
// from the first frame, so the script's is too.
inline std::string HeadlessScript(const std::vector<PadEvent>& s) {
    // Frame order, keeping the script's order within a frame (without
    // std::stable_sort, whose temporary buffer clang flags as deprecated).
    std::vector<size_t> order(s.size());
    std::iota(order.begin(), order.end(), size_t{0});
    std::sort(order.begin(), order.end(),
              [&](size_t a, size_t b) { return std::tie(s[a].frame, a) < std::tie(s[b].frame, b); });
    std::string out = "0 up Pad.South\n";
    for (size_t i : order) {
        const PadEvent& e = s[i];
        const std::string name = CabinetName(e.port, e.button);
        if (!name.empty()) out += std::to_string(e.frame) + (e.down ? " down " : " up ") + name + "\n";
    }
    return out;
}

}  // namespace lrtest
