#pragma once
// When a run loop's updates are due: a fixed number a second from a steady
// clock, whatever the display does. After a stall it runs a few updates to
// catch up and drops the rest of the backlog, so a long pause (a debugger, a
// suspended laptop) does not make the machine race afterwards.
#include <chrono>
#include <cstdint>

namespace platform {

class Pacer {
public:
    using Clock = std::chrono::steady_clock;
    static constexpr int MaxCatchUp = 4;
    static constexpr int MaxTPS = 1000;

    // The first update is due at start.
    Pacer(int tps, Clock::time_point start);

    // A new rate (clamped to 1..MaxTPS) from the next due update on.
    void SetTPS(int tps);
    int TPS() const { return tps_; }

    // The number of updates to run at now, at most MaxCatchUp; the schedule
    // moves past them.
    int Due(Clock::time_point now);
    // When the next update is due.
    Clock::time_point Next() const { return at(ticks_); }

private:
    Clock::time_point at(int64_t tick) const;

    int tps_;
    Clock::time_point origin_;  // when tick 0 was due
    int64_t ticks_ = 0;         // the next tick to run, counted from origin_
};

}  // namespace platform
