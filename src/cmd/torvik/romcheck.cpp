/*
 * Loads the ROM set from the archives named, or from those the search finds when none are, and
 * reports the result: the list of archives on standard output with status 0, or the problem on
 * standard error with status 1.
 */
#include "cmd/torvik/romcheck.h"

#include <cstdio>
#include <string>

#include "assets/loader.h"
#include "cabinet/discovery.h"

namespace torvik {

int CheckROMs(const cabinet::Options& opts) {
    const auto paths = opts.Archives.empty() ? cabinet::FindROMs() : opts.Archives;
    auto roms = assets::Load(paths);
    if (!roms) {
        // The same words as the error window's.
        auto msg = cabinet::romProblem(roms.error(), paths);
        // back() must not be called on an empty string, so emptiness is tested first.
        if (msg.empty() || msg.back() != '\n') msg += '\n';
        std::fputs(msg.c_str(), stderr);
        return 1;
    }
    std::string report = "Found:\n";
    for (const auto& p : paths) report += "  " + p + "\n";
    report += std::string("\nThe ROM set is complete (") + ((*roms)->Valdrine ? "Valdrine" : "Torvik") +
              " revision).\n";
    std::fputs(report.c_str(), stdout);
    return 0;
}

}  // namespace torvik
