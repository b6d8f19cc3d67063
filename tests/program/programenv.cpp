#include "program/programenv.h"

#include <fstream>

namespace programtest {

namespace {

// The sanitizer runtime this test program runs with, if any: it must come
// first in a child's preloaded libraries too.
std::string sanitizerRuntime() {
    std::ifstream maps("/proc/self/maps");
    for (std::string line; std::getline(maps, line);) {
        const auto at = line.find('/');
        if (at != std::string::npos && line.find("/libasan.so", at) != std::string::npos)
            return line.substr(at);
    }
    return "";
}

}  // namespace

std::string soundFile(const testsupport::TempDir& dir) { return (dir.Path() / "sound.raw").string(); }

EnvChanges programEnvironment(const testsupport::TempDir& dir) {
    const std::string runtime = sanitizerRuntime();
    return {{"HOME", dir.Path().string()},
            {"XDG_CONFIG_HOME", (dir.Path() / "config").string()},
            {"SDL_AUDIODRIVER", "disk"},
            {"SDL_DISKAUDIOFILE", soundFile(dir)},
            {"LD_PRELOAD", (runtime.empty() ? "" : runtime + ":") + TORVIK_KEEPLOADED}};
}

}  // namespace programtest
