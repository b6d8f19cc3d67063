#include "platform/pacer.h"

#include <gtest/gtest.h>

namespace platform {
namespace {

using namespace std::chrono_literals;
using Clock = Pacer::Clock;

const Clock::time_point t0{};

// Runs the pacer on a clock stepping by step from t0, and once more at end;
// returns the updates run.
int countUpdates(Pacer& p, Clock::duration step, Clock::time_point end) {
    int n = 0;
    for (auto t = t0; t < end; t += step) n += p.Due(t);
    return n + p.Due(end);
}

TEST(Pacer, KeepsTheRateFromTheClockWhateverTheCallsCadence) {
    // Sixty a second whether the loop comes round often (a fast display),
    // at odd moments or seldom; the first update is due at once.
    for (auto step :
         {Clock::duration(1ms), Clock::duration(7ms), Clock::duration(16'666'667ns), Clock::duration(50ms)}) {
        Pacer p(60, t0);
        EXPECT_EQ(countUpdates(p, step, t0 + 10s), 601) << step.count();
    }
    Pacer slow(25, t0);
    EXPECT_EQ(countUpdates(slow, 3ms, t0 + 2s), 51);
}

TEST(Pacer, SaysWhenTheNextUpdateIsDue) {
    Pacer p(60, t0);
    EXPECT_EQ(p.Next(), t0);
    EXPECT_EQ(p.Due(t0), 1);
    EXPECT_EQ(p.Next(), t0 + 16'666'666ns);
    EXPECT_EQ(p.Due(t0 + 16'666'665ns), 0);
    EXPECT_EQ(p.Due(t0 + 16'666'666ns), 1);
    EXPECT_EQ(p.Next(), t0 + 33'333'333ns);
    // After a second of updates the schedule is still exact.
    for (int i = 2; i < 60; i++) p.Due(p.Next());
    EXPECT_EQ(p.Next(), t0 + 1s);
}

TEST(Pacer, CatchesUpAFewUpdatesAfterAStallThenDropsTheBacklog) {
    Pacer p(60, t0);
    EXPECT_EQ(p.Due(t0), 1);
    // 50 ms late: three updates were due, all are run.
    EXPECT_EQ(p.Due(t0 + 50ms), 3);
    // A stall of two seconds: a few updates, then the next one a whole period later.
    const auto stalled = t0 + 2050ms;
    EXPECT_EQ(p.Due(stalled), Pacer::MaxCatchUp);
    EXPECT_EQ(p.Due(stalled + 16ms), 0);
    EXPECT_EQ(p.Next(), stalled + 16'666'666ns);
    EXPECT_EQ(p.Due(stalled + 17ms), 1);
}

TEST(Pacer, ChangesRateFromTheNextDueUpdate) {
    Pacer p(60, t0);
    EXPECT_EQ(p.Due(t0), 1);
    p.SetTPS(10);
    EXPECT_EQ(p.Next(), t0 + 16'666'666ns);
    EXPECT_EQ(countUpdates(p, 1ms, t0 + 1s), 10);
    p.SetTPS(0);  // clamped
    EXPECT_EQ(p.TPS(), 1);
    p.SetTPS(1'000'000);
    EXPECT_EQ(p.TPS(), Pacer::MaxTPS);
}

}  // namespace
}  // namespace platform
