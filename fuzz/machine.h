#pragma once
// The cabinet the fuzz targets run: the built-in cartridge on the in-memory
// platform, with a configuration folder of its own, writing no files.
#include <cstdlib>
#include <memory>

#include "cabinet/cabinet.h"
#include "cartridge/cartridge.h"
#include "platform/headless/window.h"
#include "scratch.h"

namespace fuzzing {

struct Machine {
    platform::headless::Window win;
    std::unique_ptr<cabinet::Cabinet> cab;

    Machine() {
        static const Scratch home;  // read by the cabinet for settings, never written
        ::setenv("XDG_CONFIG_HOME", home.Dir().c_str(), 1);
        auto made = cabinet::Cabinet::NewWithROMs(win, cartridge::ROMs(), false, true);
        if (!made) std::abort();
        cab = std::move(*made);
        cab->persist = false;
        cab->fastFrames = cabinet::replayFastFrames;
        win.SetSize(1152, 648);
    }
    ~Machine() { cab->Close(); }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
};

}  // namespace fuzzing
