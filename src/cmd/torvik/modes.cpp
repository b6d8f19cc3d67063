/*
 * Chooses the ROM check when its switch stands anywhere among the arguments, otherwise the window.
 */
#include "cmd/torvik/modes.h"

#include <algorithm>

namespace torvik {

Mode ModeOf(const std::vector<std::string>& args) {
    if (std::ranges::find(args, "--check-roms") != args.end()) return Mode::CheckROMs;
    return Mode::Window;
}

}  // namespace torvik
