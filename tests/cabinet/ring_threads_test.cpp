// The ring with its two sides at once: the frame loop appending and the
// audio thread reading. Built a third time under ThreadSanitizer, which
// reports any access the lock does not cover.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <thread>
#include <vector>

#include "cabinet/ring.h"

namespace {

// Frame g carries g mod 1000 + 1 on the left and g / 1000 + 1 on the right,
// in steps of 1/1024, so that silence (0, 0) is told apart and the frame
// number can be read back: a step is 29.296875 samples, exact in single
// precision, and the truncated sample rounds back up to its step.
constexpr float unit = 1.0f / 1024;

int steps(int16_t sample) { return static_cast<int>(std::ceil(sample / (30000.0 * unit))); }
int decode(int16_t left, int16_t right) { return (steps(right) - 1) * 1000 + steps(left) - 1; }

TEST(RingThreads, WriterAndReaderAtOnceKeepFramesWholeAndInOrder) {
    constexpr int updates = 300, framesPerUpdate = 800;
    cabinet::ring r(24000);
    std::atomic<bool> done{false};

    std::thread writer([&] {
        std::vector<float> v(2 * framesPerUpdate);
        for (int u = 0; u < updates; ++u) {
            for (int f = 0; f < framesPerUpdate; ++f) {
                const int g = u * framesPerUpdate + f;
                v[2 * f] = static_cast<float>(g % 1000 + 1) * unit;
                v[2 * f + 1] = static_cast<float>(g / 1000 + 1) * unit;
            }
            r.write(v);
            if (u % 8 == 0) std::this_thread::yield();
        }
        done = true;
    });

    // The reader checks as it goes and reports after the join, on this thread.
    int last = -1, heard = 0, broken = 0;
    std::vector<uint8_t> buf(4 * 441);  // an odd-sized device buffer
    for (;;) {
        const bool finished = done.load();
        const size_t n = r.Read(buf);
        for (size_t i = 0; i + 4 <= n; i += 4) {
            const auto left = static_cast<int16_t>(buf[i] | buf[i + 1] << 8);
            const auto right = static_cast<int16_t>(buf[i + 2] | buf[i + 3] << 8);
            if (left == 0 && right == 0) continue;  // silence while the writer is behind
            const int g = decode(left, right);
            if (g <= last || left <= 0 || right <= 0) ++broken;
            last = g;
            ++heard;
        }
        if (finished && r.Frames() == 0) break;
    }
    writer.join();

    EXPECT_EQ(broken, 0);
    EXPECT_EQ(last, updates * framesPerUpdate - 1) << "the newest frame always survives the trim";
    EXPECT_GE(heard, 12000) << "at least the last quarter second is heard";
}

}  // namespace
