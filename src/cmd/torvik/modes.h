#pragma once
// What the program is asked to do, read from its arguments. Every argument
// the modes do not claim belongs to the cabinet (cabinet::ParseOptions).
#include <string>
#include <vector>

namespace torvik {

enum class Mode {
    Window,     // the cabinet in its window (no switch)
    CheckROMs,  // "--check-roms": report on the ROM set, open no window
};

Mode ModeOf(const std::vector<std::string>& args);

}  // namespace torvik
