// The rewind buffer: each pop goes back one kept update, up to ten seconds,
// and keeping a state each update allocates nothing once the buffers exist.
#include "snapshot/rewind.h"

#include <gtest/gtest.h>

#include <vector>

#include "busy.h"

namespace {

using snapshottest::Busy;
using snapshottest::stateOf;

TEST(Rewind, AfterKPopsTheStateIsTheOnePushedKUpdatesAgo) {
    Busy busy;
    snapshot::Rewind rewind;
    std::vector<std::vector<uint8_t>> pushed;
    for (int u = 0; u < 40; ++u) {
        snapshottest::play(busy.b, *busy.gfx, 1);
        const std::vector<uint8_t> extra{static_cast<uint8_t>(u)};
        rewind.Push(busy.b, extra);
        pushed.push_back(stateOf(busy.b));
    }
    for (int k = 1; k <= 40; ++k) {
        const auto extra = rewind.Pop(busy.b);
        ASSERT_TRUE(extra.has_value()) << k;
        ASSERT_EQ(stateOf(busy.b), pushed[pushed.size() - k]) << k;
        EXPECT_EQ(std::vector<uint8_t>(extra->begin(), extra->end()), std::vector<uint8_t>{uint8_t(40 - k)});
    }
    // Nothing left: the board stays where it is.
    EXPECT_FALSE(rewind.Pop(busy.b).has_value());
    EXPECT_EQ(stateOf(busy.b), pushed.front());
}

TEST(Rewind, TenSecondsAreKeptAndOlderOnesDropped) {
    Busy busy;
    snapshottest::play(busy.b, *busy.gfx, 2);
    snapshot::Rewind rewind;
    ASSERT_EQ(rewind.Capacity(), 600u);
    // Updates told apart by a counter in RAM, to keep the test quick.
    auto tag = [&busy](int u) {
        busy.b.Bus().Write(0x3C00, static_cast<uint8_t>(u));
        busy.b.Bus().Write(0x3C01, static_cast<uint8_t>(u >> 8));
    };
    auto tagged = [&busy] { return busy.b.State().VideoRAM[0] | busy.b.State().VideoRAM[1] << 8; };
    // Warm-up: every buffer has been used once.
    for (int u = 0; u < 600; ++u) {
        tag(u);
        rewind.Push(busy.b);
    }
    const size_t bytes = rewind.Bytes();
    for (int u = 600; u < 1000; ++u) {
        tag(u);
        rewind.Push(busy.b);
    }
    EXPECT_EQ(rewind.Bytes(), bytes);  // nothing grew
    EXPECT_EQ(rewind.Size(), 600u);
    for (int u = 999; u >= 400; --u) {
        ASSERT_TRUE(rewind.Pop(busy.b).has_value()) << u;
        ASSERT_EQ(tagged(), u);
    }
    EXPECT_FALSE(rewind.Pop(busy.b).has_value());
    EXPECT_EQ(tagged(), 400);

    // Pushing after a rewind continues from where it stopped.
    tag(7);
    rewind.Push(busy.b);
    tag(8);
    ASSERT_TRUE(rewind.Pop(busy.b).has_value());
    EXPECT_EQ(tagged(), 7);
    EXPECT_EQ(rewind.Size(), 0u);
    // Ten seconds take a few megabytes.
    EXPECT_LT(bytes, size_t{4} << 20);
}

TEST(Rewind, AStateLargerThanItsBufferIsStillKept) {
    Busy busy;
    busy.b.RunFrame();  // a frame of samples not drained
    snapshot::Rewind rewind(3, 64);
    rewind.Push(busy.b);
    const std::vector<uint8_t> kept = stateOf(busy.b);
    busy.b.RunFrame();
    ASSERT_TRUE(rewind.Pop(busy.b).has_value());
    EXPECT_EQ(stateOf(busy.b), kept);
}

TEST(Rewind, NoRoomKeepsNothing) {
    Busy busy;
    snapshot::Rewind rewind(0);
    rewind.Push(busy.b);
    EXPECT_EQ(rewind.Size(), 0u);
    EXPECT_FALSE(rewind.Pop(busy.b).has_value());
}

}  // namespace
