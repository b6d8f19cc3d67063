#include "platform/pacer.h"

#include <algorithm>

namespace platform {

namespace {

int clampTPS(int tps) { return std::clamp(tps, 1, Pacer::MaxTPS); }

}  // namespace

Pacer::Pacer(int tps, Clock::time_point start) : tps_(clampTPS(tps)), origin_(start) {}

// Each tick's time is computed from the origin rather than by adding a
// rounded period, so 60 a second stays exactly 60 a second.
Pacer::Clock::time_point Pacer::at(int64_t tick) const {
    return origin_ +
           std::chrono::duration_cast<Clock::duration>(std::chrono::nanoseconds(tick * 1'000'000'000 / tps_));
}

void Pacer::SetTPS(int tps) {
    origin_ = Next();
    ticks_ = 0;
    tps_ = clampTPS(tps);
}

int Pacer::Due(Clock::time_point now) {
    if (now < Next()) return 0;
    // The last tick due by now is the largest k with floor(k * 1e9 / tps) <= since.
    constexpr int64_t second = 1'000'000'000;
    const int64_t since = std::chrono::duration_cast<std::chrono::nanoseconds>(now - origin_).count();
    const int64_t last = since / second * tps_ + ((since % second + 1) * tps_ - 1) / second;
    const int64_t due = last + 1 - ticks_;
    if (due > MaxCatchUp) {
        origin_ = now;
        ticks_ = 1;
        return MaxCatchUp;
    }
    ticks_ += due;
    // Re-anchor once a second so the tick count never grows large.
    while (ticks_ >= tps_) {
        origin_ = at(tps_);
        ticks_ -= tps_;
    }
    return static_cast<int>(due);
}

}  // namespace platform
