#pragma once
// The cabinet the fuzz targets run: the built-in cartridge on the in-memory
// platform, with no folder, so that it reads and writes no files.
#include <array>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <optional>

#include "cabinet/cabinet.h"
#include "cartridge/cartridge.h"
#include "platform/headless/window.h"

namespace fuzzing {

struct Machine {
    platform::headless::Window win;
    std::unique_ptr<cabinet::Cabinet> cab;

    explicit Machine(std::optional<std::array<uint8_t, 3>> startBanks = std::nullopt) {
        cabinet::Session s;
        s.HasFolder = false;
        s.Settings = s.Stats = cabinet::FileUse::Ignore;
        s.FastFrames = cabinet::replayFastFrames;
        s.StartBanks = startBanks;
        auto made = cabinet::Cabinet::NewWithROMs(win, cartridge::ROMs(), s);
        if (!made) std::abort();
        cab = std::move(*made);
        win.SetSize(1152, 648);
    }
    ~Machine() { cab->Close(); }
    Machine(const Machine&) = delete;
    Machine& operator=(const Machine&) = delete;
};

}  // namespace fuzzing
