// The program entry: chooses the mode from the arguments and hands over.
#include <string>
#include <vector>

#include "cabinet/options.h"
#include "cmd/torvik/modes.h"
#include "cmd/torvik/play.h"
#include "cmd/torvik/romcheck.h"

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    const cabinet::Options opts = cabinet::ParseOptions(args);
    switch (torvik::ModeOf(args)) {
        case torvik::Mode::CheckROMs:
            return torvik::CheckROMs(opts);
        case torvik::Mode::Window:
            break;
    }
    return torvik::Play(opts);
}
