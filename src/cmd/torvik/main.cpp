// The program entry: reads the command line and hands over to the mode it asks for.
#include <cstdio>
#include <string>
#include <vector>

#include "cartridge/cartridge.h"
#include "cmd/torvik/headless.h"
#include "cmd/torvik/log.h"
#include "cmd/torvik/play.h"
#include "cmd/torvik/romcheck.h"
#include "cmd/torvik/run_options.h"
#include "cmd/torvik/usage.h"
#include "version.h"

int main(int argc, char** argv) {
    auto o = torvik::ParseRunOptions(std::vector<std::string>(argv + 1, argv + argc));
    if (!o) {
        torvik::LogLine(o.error());
        return 1;
    }
    if (o->Help || o->Version) {
        const std::string text =
            o->Help ? std::string(torvik::UsageText()) : "torvik " + std::string(torvik::version) + "\n";
        // A closed or full standard output is a failure, as for any tool in a pipe.
        return std::fputs(text.c_str(), stdout) < 0 || std::fflush(stdout) != 0 ? 1 : 0;
    }
    if (o->CheckROMs) return torvik::CheckROMs(o->Cabinet);
    // The demo runs the built-in cartridge and never looks for the user's ROM set.
    auto roms = o->Demo ? cartridge::ROMs() : nullptr;
    if (o->Headless) return torvik::RunHeadless(*o, std::move(roms));
    return torvik::Play(*o, std::move(roms));
}
