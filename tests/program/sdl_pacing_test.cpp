// The SDL run loop's pacing on a virtual display, which has no vsync: about
// 60 updates a second from the clock, and sleep in between rather than a
// spinning core. The figures are loose on purpose; speed is the benchmarks' business.
#include <gtest/gtest.h>

#include <ctime>
#include <iostream>

#include "platform/sdl/window.h"
#include "program/display.h"
#include "program/testgame.h"

namespace programtest {
namespace {

using std::chrono::steady_clock;

double processCPUSeconds() {
    timespec t{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) / 1e9;
}

class SDLPacing : public DisplayTest {};

TEST_F(SDLPacing, RunsSixtyUpdatesASecondAndSleepsBetween) {
    auto win = platform::sdl::NewWindow();
    win->SetTitle("Pacing test");
    win->SetSize(640, 360);
    testGame g(*win);
    g.picture = canvas::Canvas(320, 180);
    g.scale = 2;

    // After a second to settle, one second counted, then three for the processor time.
    int countedUpdates = 0, countedDraws = 0;
    double cpu = 0, wall = 0;
    const auto s = runWithScript(*win, g, [&] {
        if (!waitUpdates(g, 1)) return false;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        const int u0 = g.updates, d0 = g.draws;
        std::this_thread::sleep_for(std::chrono::seconds(1));
        countedUpdates = g.updates - u0;
        countedDraws = g.draws - d0;
        const double c0 = processCPUSeconds();
        const auto t0 = steady_clock::now();
        std::this_thread::sleep_for(std::chrono::seconds(3));
        cpu = processCPUSeconds() - c0;
        wall = std::chrono::duration<double>(steady_clock::now() - t0).count();
        g.stop = true;
        return true;
    });
    ASSERT_TRUE(s.IsTerminate()) << s.Text;
    EXPECT_GE(countedUpdates, 50);
    EXPECT_LE(countedUpdates, 70);
    // Without vsync a frame is presented only after an update.
    EXPECT_LE(countedDraws, countedUpdates + 1);

    const double percent = 100 * cpu / wall;
    RecordProperty("cpu_percent_of_one_core", std::to_string(percent));
    std::cout << "processor time while running: " << percent << "% of one core\n";
    // A spinning loop would use a whole core; this only catches that.
    EXPECT_LT(percent, 60);
}

}  // namespace
}  // namespace programtest
