/*
 * Drives a tracker one frame at a time against a real board. A test writes the game state and
 * score into the board's memory or sets the player's inputs, calls Frame, and checks what was
 * counted. Frame works on changes since the frame before: a game starting, an input going down, a
 * score rising. Those changes feed both Game, the current game's figures, and Life, the lasting
 * totals, and Dirty is raised when Life changes.
 */
#include "stats/tracker.h"

#include <gtest/gtest.h>

#include <limits>
#include <memory>

namespace {

// A board with zeroed ROMs whose watched RAM the tests set by hand.
class TrackerTest : public ::testing::Test {
protected:
    // Declared before the board made from it and the tracker attached to that board, so it is
    // built first and destroyed last.
    std::unique_ptr<assets::ROMs> roms = std::make_unique<assets::ROMs>();
    std::unique_ptr<board::Board> b = board::Board::New(*roms);
    stats::Tracker t;

    void SetUp() override { t.Attach(*b); }

    // Stores v at addr as the machine's program would.
    void poke(uint16_t addr, uint8_t v) { b->Bus().Write(addr, v); }

    void setInGame(bool on) {
        poke(0x2A02, on ? 2 : 0);
        // Stays 1 when the game is off, so the mode byte alone ends the game.
        poke(0x2A1E, 1);
    }

    // Writes the score as the machine does, in packed decimal.
    void setScore(int score) {
        auto bcd = [](int v) { return static_cast<uint8_t>((v / 10) << 4 | (v % 10)); };
        // Two digits per byte, highest pair first: 123450 is stored as 0x12, 0x34, 0x50. Scores
        // above 999999 lose their top digits.
        poke(0x2A82, bcd(score / 10000 % 100));
        poke(0x2A83, bcd(score / 100 % 100));
        poke(0x2A84, bcd(score % 100));
    }

    void frames(int n) {
        for (int i = 0; i < n; i++) t.Frame();
    }

    void startGame() {
        // Set before the first frame, so a score left in memory is not taken for one earned in the
        // new game.
        setScore(0);
        setInGame(true);
        t.Frame();
    }
};

TEST_F(TrackerTest, NoBoardAttachedDoesNothing) {
    stats::Tracker fresh;
    fresh.Frame();
    EXPECT_EQ(fresh.Life, stats::Counts{});
    EXPECT_FALSE(fresh.Active);
    EXPECT_FALSE(fresh.Dirty);
}

TEST_F(TrackerTest, GameInProgressNeedsBothBytes) {
    struct Case {
        uint8_t mode, player;
        bool active;
    };
    // A game runs only with mode 2 and player 1 or 2; the other rows each break at least one of
    // the two conditions.
    const Case cases[] = {
        {2, 1, true}, {2, 2, true}, {2, 0, false}, {2, 3, false}, {1, 1, false}, {3, 2, false}, {0, 0, false},
    };
    for (const Case& c : cases) {
        poke(0x2A02, c.mode);
        poke(0x2A1E, c.player);
        EXPECT_EQ(stats::GameInProgress(*b), c.active) << int(c.mode) << "/" << int(c.player);
    }
}

TEST_F(TrackerTest, GameStartIsCountedOnceAndClearsTheGame) {
    // Leftovers of an earlier game, which the next start has to clear. The frames before that
    // start must not count anything.
    t.Game = {0, 5, 6, 7, 8000, 0};
    t.Score = 8000;
    setScore(0);
    frames(3);
    EXPECT_EQ(t.Life.Games, 0);
    EXPECT_FALSE(t.Dirty);

    setInGame(true);
    frames(50);
    EXPECT_TRUE(t.Active);
    EXPECT_TRUE(t.Dirty);
    EXPECT_EQ(t.Life.Games, 1);
    EXPECT_EQ(t.Game, stats::Counts{});
    EXPECT_EQ(t.Score, 0);

    setInGame(false);
    frames(5);
    EXPECT_FALSE(t.Active);
    setInGame(true);
    t.Frame();
    EXPECT_EQ(t.Life.Games, 2);
}

TEST_F(TrackerTest, GameAlreadyRunningAtTheFirstFrameCounts) {
    setInGame(true);
    t.Frame();
    EXPECT_EQ(t.Life.Games, 1);
}

TEST_F(TrackerTest, HostClearingActiveStartsANewGame) {
    startGame();
    // The board still shows a running game, so the next frame sees the change from inactive to
    // active again and counts a second start.
    t.Active = false;
    t.Frame();
    EXPECT_EQ(t.Life.Games, 2);
}

TEST_F(TrackerTest, AHeldControlCountsOnce) {
    startGame();
    // Inputs are active low: a cleared bit is a pressed control. Bit 0x10 is the kick and 0x20 the
    // jump, so this gives 0xEF.
    b->SetP1(0xFF & ~0x10);
    frames(30);
    EXPECT_EQ(t.Game.Kicks, 1);
    b->SetP1(0xFF);
    t.Frame();
    b->SetP1(0xFF & ~0x10);
    t.Frame();
    EXPECT_EQ(t.Game.Kicks, 2);
    EXPECT_EQ(t.Life.Kicks, 2);
    EXPECT_EQ(t.Game.Jumps, 0);
}

TEST_F(TrackerTest, KickAndJumpInOneFrameBothCount) {
    startGame();
    // Starting the game set Dirty already; clearing it shows that the presses set it again.
    t.Dirty = false;
    b->SetP1(0xFF & ~0x30);
    t.Frame();
    EXPECT_EQ(t.Game.Kicks, 1);
    EXPECT_EQ(t.Game.Jumps, 1);
    EXPECT_EQ(t.Life.Jumps, 1);
    EXPECT_TRUE(t.Dirty);
}

TEST_F(TrackerTest, OtherBitsAreNotKicksOrJumps) {
    startGame();
    // Leaves 0x30, which is kick and jump released and the other six bits pressed.
    b->SetP1(0xFF & ~0xCF);
    t.Frame();
    EXPECT_EQ(t.Game.Kicks, 0);
    EXPECT_EQ(t.Game.Jumps, 0);
}

TEST_F(TrackerTest, PressesOutsideAGameAndHeldIntoOneDoNotCount) {
    b->SetP1(0xFF);
    t.Frame();
    b->SetP1(0xFF & ~0x20);  // pressed while no game runs
    t.Frame();
    b->SetP1(0xFF & ~0x30);  // kick pressed on the frame the game starts is still a press
    setInGame(true);
    t.Frame();
    EXPECT_EQ(t.Game.Jumps, 0);
    EXPECT_EQ(t.Game.Kicks, 1);
    EXPECT_EQ(t.Life.Jumps, 0);

    // After the game, its figures stay and nothing more is counted.
    setInGame(false);
    b->SetP1(0xFF);
    t.Frame();
    b->SetP1(0xFF & ~0x10);
    t.Frame();
    EXPECT_EQ(t.Game.Kicks, 1);
    EXPECT_EQ(t.Life.Kicks, 1);
}

TEST_F(TrackerTest, AKickHeldFromBeforeTheGameIsNotAPress) {
    b->SetP1(0xFF);
    t.Frame();
    b->SetP1(0xFF & ~0x10);
    t.Frame();
    // The kick was already down on the frame before, so it is no new press, which shows that
    // inputs are followed between games too.
    setInGame(true);
    frames(10);
    EXPECT_EQ(t.Game.Kicks, 0);
}

TEST_F(TrackerTest, FoesAreCountedFromScoreRises) {
    struct Case {
        int from, to;
        int64_t foes;
    };
    // A rise of 1 to 19999 is one foe, whatever its size. From 12300, a score of 32299 still
    // counts and 32300, a rise of 20000, does not.
    const Case cases[] = {
        {12300, 12400, 1}, {12300, 12301, 1}, {12300, 32299, 1}, {12300, 32300, 0},
        {12300, 12300, 0}, {12300, 12200, 0}, {0, 990000, 0},    {999999, 0, 0},
    };
    for (const Case& c : cases) {
        stats::Tracker tr;
        tr.Attach(*b);
        setInGame(true);
        setScore(0);
        tr.Frame();
        tr.Score = c.from;  // as if the game had already climbed there
        setScore(c.to);
        tr.Frame();
        EXPECT_EQ(tr.Game.Foes, c.foes) << c.from << " -> " << c.to;
        EXPECT_EQ(tr.Life.Foes, c.foes) << c.from << " -> " << c.to;
        EXPECT_EQ(tr.Score, c.to) << "a falling score lowers Score too";
    }
}

TEST_F(TrackerTest, ScoreReadingTakesNibblesAtTheirValue) {
    struct Case {
        uint8_t hi, mid, lo;
        int64_t score;
    };
    // A byte is worth ten times its high nibble plus its low one, even past 9: 0x1A is 10 + 10 =
    // 20, and 0xFF is 150 + 15 = 165.
    const Case cases[] = {
        {0x12, 0x34, 0x56, 123456},
        {0x00, 0x00, 0x1A, 20},
        {0x00, 0xA0, 0x00, 10000},
        {0xFF, 0xFF, 0xFF, 1650000 + 16500 + 165},
    };
    for (const Case& c : cases) {
        poke(0x2A82, c.hi);
        poke(0x2A83, c.mid);
        poke(0x2A84, c.lo);
        EXPECT_EQ(stats::ScoreReading(*b), c.score);
    }
}

TEST_F(TrackerTest, OddNibbleRiseCountsAsAFoe) {
    startGame();
    setScore(10);
    t.Frame();
    poke(0x2A84, 0x1A);  // reads 20
    t.Frame();
    EXPECT_EQ(t.Score, 20);
    // One foe for the rise from 0 to 10 and one for 10 to 20.
    EXPECT_EQ(t.Game.Foes, 2);
}

TEST_F(TrackerTest, BestFoesRisesDuringTheGame) {
    t.Life.BestFoes = 2;
    startGame();
    for (int foe = 1; foe <= 3; foe++) {
        setScore(foe * 100);
        t.Frame();
    }
    EXPECT_TRUE(t.Active);
    // The third foe passes the stored best of 2 while the game is still running, so the best does
    // not wait for the game to end.
    EXPECT_EQ(t.Life.BestFoes, 3);
    EXPECT_EQ(t.Life.Foes, 3);
}

TEST_F(TrackerTest, BestScores) {
    t.Life.BestScore = 100000;
    startGame();
    t.Dirty = false;

    setScore(50000);  // too large a jump to be a foe
    t.Frame();
    EXPECT_EQ(t.Game.BestScore, 50000);
    EXPECT_EQ(t.Life.BestScore, 100000);
    EXPECT_FALSE(t.Dirty) << "a game's best alone is not a change to store";

    // A falling score must not lower the game's best.
    setScore(40000);
    t.Frame();
    EXPECT_EQ(t.Game.BestScore, 50000);
    EXPECT_FALSE(t.Dirty);

    // The first score above the lifetime best of 100000, and so the first change worth storing.
    setScore(130000);
    t.Frame();
    EXPECT_EQ(t.Game.BestScore, 130000);
    EXPECT_EQ(t.Life.BestScore, 130000);
    EXPECT_TRUE(t.Dirty);
}

TEST_F(TrackerTest, CountersLoadedAtTheirLargestStayThere) {
    constexpr int64_t top = std::numeric_limits<int64_t>::max();
    // One more would overflow a signed 64-bit counter, so the totals have to stop at the top. The
    // two bests start at 0 and still rise.
    t.Life = {top, top, top, top, 0, 0};
    startGame();
    poke(0x2A84, 0x10);  // a foe
    b->SetP1(0xCF);      // kick and jump
    t.Frame();
    EXPECT_EQ(t.Life, (stats::Counts{top, top, top, top, 10, 1}));
    EXPECT_EQ(t.Game.Kicks, 1);
}

TEST_F(TrackerTest, QuietFramesLeaveDirtyClear) {
    startGame();
    setScore(500);
    t.Frame();
    t.Dirty = false;
    frames(100);
    // The end of a game alone changes no lifetime figure.
    setInGame(false);
    frames(100);
    EXPECT_FALSE(t.Dirty);
}

}  // namespace
