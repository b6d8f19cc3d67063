#pragma once
// A small game for the SDL platform's tests: it shows one picture, records
// the input of every update, and runs alongside a script on another thread
// that drives the window from outside with the X tools.
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <thread>
#include <vector>

#include "canvas/canvas.h"
#include "platform/platform.h"

namespace programtest {

struct testGame final : platform::Game {
    explicit testGame(platform::Window& w) : win(w) {}

    platform::Status Update() override {
        const platform::Input& in = win.In();
        seen.push_back(in);
        updates++;
        if (in.Pressed(platform::Key::Escape)) return platform::Status::Terminate();
        if (stop) return platform::Status::Terminate();
        if (gaveUp) return platform::Status::Fail("the test's script gave up");
        if (updates > maxUpdates) return platform::Status::Fail("the run went on too long");
        return platform::Status::Ok();
    }
    void Draw(platform::Screen& screen) override {
        draws++;
        if (picture.W == 0) return;
        if (!tex) {
            tex = win.NewTexture(picture.W, picture.H);
            tex->Upload(picture);
        }
        screen.DrawTexture(*tex, scale, x, y);
    }
    platform::Size Layout(int w, int h) override {
        if (screenSize.W > 0) return screenSize;
        const double s = win.DeviceScale();
        return {static_cast<int>(w * s), static_cast<int>(h * s)};
    }

    platform::Window& win;
    // What Draw shows: picture scaled by scale at (x, y) of a screen of
    // screenSize (the drawable's size when zero).
    canvas::Canvas picture;
    double scale = 1, x = 0, y = 0;
    platform::Size screenSize;
    std::unique_ptr<platform::Texture> tex;

    std::vector<platform::Input> seen;  // every update's input, in order
    std::atomic<int> updates{0}, draws{0};
    std::atomic<bool> stop{false}, gaveUp{false};
    int maxUpdates = 60 * 30;
};

// Waits until the game has run n more updates than when called; false after
// 20 s or once the run has ended.
inline bool waitUpdates(const testGame& g, int n) {
    const int until = g.updates + n;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (g.updates < until) {
        if (g.gaveUp || std::chrono::steady_clock::now() > deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return true;
}

// Runs g on win while script runs on a thread of its own. A script that
// returns false makes the game end the run with a failure.
inline platform::Status runWithScript(platform::Window& win, testGame& g,
                                      const std::function<bool()>& script) {
    std::thread driver([&] {
        if (!script()) g.gaveUp = true;
    });
    platform::Status s = win.Run(g);
    g.gaveUp = true;  // a script still waiting for updates stops waiting soon
    driver.join();
    return s;
}

}  // namespace programtest
