#pragma once
// A cabinet on the in-memory platform, over a ROM set made by the test.
#include <gtest/gtest.h>

#include <memory>

#include "cabinet/cabinet.h"
#include "machines.h"
#include "platform/headless/window.h"

namespace cabtest {

struct Rig {
    platform::headless::Window win;
    std::unique_ptr<cabinet::Cabinet> cab;

    explicit Rig(bool classic = false, bool plus = false, std::unique_ptr<assets::ROMs> roms = EchoROMs(),
                 platform::AudioContext* ctx = nullptr) {
        auto made = cabinet::Cabinet::NewWithROMs(win, std::move(roms), classic, plus, ctx);
        if (!made) {
            ADD_FAILURE() << "cabinet not built: " << made.error();
            return;
        }
        cab = std::move(*made);
    }
    // n updates, each with its draw; the status of the last.
    platform::Status Step(int n = 1) { return win.Step(*cab, n); }
    board::Board& B() { return *cab->b; }
};

}  // namespace cabtest
