// The program entry. Until the cabinet exists it loads the ROM set and says
// whether that worked; the command line already has its final meaning.
#include <cstdio>
#include <string>
#include <vector>

#include "assets/loader.h"
#include "cabinet/discovery.h"
#include "cabinet/options.h"

int main(int argc, char** argv) {
    auto opts = cabinet::ParseOptions(std::vector<std::string>(argv + 1, argv + argc));
    auto paths = opts.Archives.empty() ? cabinet::FindROMs() : opts.Archives;
    auto roms = assets::Load(paths);
    if (!roms) {
        auto msg = cabinet::romProblem(roms.error(), paths);
        if (msg.empty() || msg.back() != '\n') msg += '\n';
        std::fputs(msg.c_str(), stderr);
        return 1;
    }
    std::printf("Torvik: ROM set loaded (%s revision).\n", (*roms)->Valdrine ? "Valdrine" : "Torvik");
    return 0;
}
