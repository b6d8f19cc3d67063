// The controls state as bytes: every field comes back, and bytes a cabinet
// could never have written are refused with the state untouched.
#include "cabinet/controls_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "cabinet/padlogic.h"

namespace {

using cabinet::controls;

// Every field away from its start value; the flags alternate, starting with on.
controls everyField(bool first) {
    controls c;
    c.coin = 3;
    c.lastDir = cabinet::dirDown;
    c.prevDirs = cabinet::dirDown | cabinet::dirLeft;
    c.pad.selHeld = 37;
    c.pad.bothHeld = 59;
    bool flag = first;
    for (bool* b : {&c.pad.selUsed, &c.pad.prevSel, &c.pad.prevView, &c.pad.prevLB, &c.pad.prevRS,
                    &c.pad.prevLS, &c.pad.connected}) {
        *b = flag;
        flag = !flag;
    }
    return c;
}

void expectSame(const controls& got, const controls& want) {
    EXPECT_EQ(got.coin, want.coin);
    EXPECT_EQ(got.lastDir, want.lastDir);
    EXPECT_EQ(got.prevDirs, want.prevDirs);
    EXPECT_EQ(got.pad.selHeld, want.pad.selHeld);
    EXPECT_EQ(got.pad.selUsed, want.pad.selUsed);
    EXPECT_EQ(got.pad.bothHeld, want.pad.bothHeld);
    EXPECT_EQ(got.pad.prevSel, want.pad.prevSel);
    EXPECT_EQ(got.pad.prevView, want.pad.prevView);
    EXPECT_EQ(got.pad.prevLB, want.pad.prevLB);
    EXPECT_EQ(got.pad.prevRS, want.pad.prevRS);
    EXPECT_EQ(got.pad.prevLS, want.pad.prevLS);
    EXPECT_EQ(got.pad.connected, want.pad.connected);
}

TEST(ControlsState, EveryFieldComesBack) {
    for (bool first : {true, false}) {
        const controls want = everyField(first);
        std::vector<uint8_t> bytes;
        cabinet::saveControls(want, bytes);
        controls got;
        ASSERT_TRUE(cabinet::loadControls(bytes, got));
        expectSame(got, want);
    }
}

TEST(ControlsState, BytesNoCabinetWritesAreRefused) {
    // Byte offsets in the stream: coin (4), lastDir, prevDirs, then the pad:
    // selHeld (4), selUsed, bothHeld (4), the five edges, connected.
    constexpr size_t lastDirAt = 4, prevDirsAt = 5, selHeldAt = 6, selUsedAt = 10, bothHeldAt = 11;
    struct Case {
        const char* what;
        size_t at;  // byte to set, or beyond the end for none
        uint8_t to;
        int resize;  // bytes added (negative: removed)
    };
    const Case cases[] = {
        {"one byte short", 99, 0, -1},
        {"one byte over", 99, 0, +1},
        {"empty", 99, 0, -21},
        {"a coin pulse longer than a pulse", 0, 5, 0},
        {"a negative coin", 3, 0x80, 0},
        {"two directions chosen", lastDirAt, cabinet::dirDown | cabinet::dirUp, 0},
        {"a direction chosen that is not held", lastDirAt, cabinet::dirRight, 0},
        {"a direction bit the machine has not", prevDirsAt, 0x1C, 0},
        {"select held past every length compared", selHeldAt, 102, 0},
        {"a chord held past every length compared", bothHeldAt, 200, 0},
        {"a flag that is neither 0 nor 1", selUsedAt, 2, 0},
    };
    std::vector<uint8_t> good;
    cabinet::saveControls(everyField(true), good);
    ASSERT_EQ(good.size(), 21u);
    const controls before = everyField(false);
    for (const Case& c : cases) {
        std::vector<uint8_t> bytes = good;
        bytes.resize(static_cast<size_t>(static_cast<int>(bytes.size()) + c.resize));
        if (c.at < bytes.size()) bytes[c.at] = c.to;
        controls got = before;
        EXPECT_FALSE(cabinet::loadControls(bytes, got)) << c.what;
        expectSame(got, before);
    }
}

}  // namespace
