#pragma once
// The error window: the reason the cabinet could not be built, shown in a
// small window of its own until the user presses Escape or closes it.
#include <string>
#include <vector>

#include "platform/platform.h"

namespace torvik {

struct errApp final : platform::Game {
    errApp(const platform::Window& window, std::string message) : win(window), msg(std::move(message)) {}

    // Ends the run on the update in which Escape went down.
    platform::Status Update() override;
    void Draw(platform::Screen& screen) override;
    // A fixed 320 x 240 screen, which the window scales to its size.
    platform::Size Layout(int outsideW, int outsideH) override;

    const platform::Window& win;  // whose input Update reads
    std::string msg;
};

// What the error window shows: msg, then the folders searched (none when
// the archives were named), written to fit the window, and how to try the
// program without a ROM set.
std::string errorWindowText(const std::string& msg, const std::vector<std::string>& searched,
                            const std::string& home);

// Logs msg, shows it in the error window on win (with the folders searched)
// and returns the exit status the process ends with: 1, however the window
// was left.
[[nodiscard]] int showError(platform::Window& win, const std::string& msg,
                            const std::vector<std::string>& searched);

}  // namespace torvik
