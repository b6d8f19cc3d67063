#pragma once
// Scripted RetroPad input for the core, and the same input as a headless
// run's input script, so that both runs can be compared byte for byte.
#include <algorithm>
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
inline std::string HeadlessScript(std::vector<PadEvent> s) {
    std::stable_sort(s.begin(), s.end(), [](const PadEvent& a, const PadEvent& b) { return a.frame < b.frame; });
    std::string out = "0 up Pad.South\n";
    for (const PadEvent& e : s) {
        const std::string name = CabinetName(e.port, e.button);
        if (!name.empty()) out += std::to_string(e.frame) + (e.down ? " down " : " up ") + name + "\n";
    }
    return out;
}

}  // namespace lrtest
