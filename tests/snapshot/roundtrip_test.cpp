// A snapshot brings the machine back to the very same future: the same
// pictures, sound and RAM, frame by frame, in the same board or in a new one
// built over the same ROM set after the snapshot went through a file.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <set>
#include <vector>

#include "busy.h"
#include "snapshot/file.h"
#include "snapshot/fingerprint.h"
#include "snapshot/format.h"

namespace {

using snapshottest::Busy;
using snapshottest::play;
using snapshottest::Recording;

constexpr int before = 40, after = 30;

// Runs up to the snapshot point, leaving one frame's samples undrained so
// that the pending samples are part of the state.
void runUp(Busy& busy) {
    play(busy.b, *busy.gfx, before);
    busy.b.SetP1(snapshottest::inputFor(busy.b.State().Frames));
    busy.b.RunFrame();
}

// The recording is worth comparing: pictures change, the sound is not
// silence, and both interrupts ran.
void expectBusy(const Recording& r, const board::Board& b) {
    EXPECT_GT(std::set<uint64_t>(r.pictures.begin(), r.pictures.end()).size(), r.pictures.size() / 2);
    EXPECT_TRUE(std::any_of(r.samples.begin(), r.samples.end(), [](float v) { return v != 0; }));
    EXPECT_GT(b.State().SpriteRAM[1][0], 0);  // NMIs
    EXPECT_GT(b.State().SpriteRAM[1][1], 0);  // IRQs
}

TEST(SnapshotRoundTrip, LoadingReplaysTheSameFuture) {
    Busy busy;
    runUp(busy);
    const uint64_t fp = snapshot::Fingerprint(busy.m.program.ROMs());
    std::vector<uint8_t> file;
    ASSERT_TRUE(snapshot::Encode(busy.b, fp, {}, file).has_value());
    ASSERT_FALSE(busy.b.State().snd.out.empty());

    const Recording first = play(busy.b, *busy.gfx, after);
    expectBusy(first, busy.b);
    ASSERT_TRUE(snapshot::Load(busy.b, file, fp).has_value());
    const Recording second = play(busy.b, *busy.gfx, after);
    EXPECT_EQ(second.pictures, first.pictures);
    EXPECT_EQ(second.samples, first.samples);
    EXPECT_EQ(second.ram, first.ram);
    EXPECT_EQ(second.end, first.end);
}

TEST(SnapshotRoundTrip, AFileCarriesItIntoANewBoard) {
    const std::filesystem::path dir = std::filesystem::absolute("snapshot-roundtrip");
    std::filesystem::remove_all(dir);
    const std::filesystem::path path = dir / "slots" / "state3.bin";
    const std::vector<uint8_t> extra{1, 2, 3, 250};
    Recording first;
    {
        Busy busy;
        runUp(busy);
        std::vector<uint8_t> file;
        ASSERT_TRUE(snapshot::Encode(busy.b, snapshot::Fingerprint(busy.m.program.ROMs()), extra, file));
        ASSERT_TRUE(snapshot::WriteFile(path, file).has_value());
        first = play(busy.b, *busy.gfx, after);
    }
    // As after a restart: a new board over a new copy of the same ROM set.
    Busy fresh;
    const std::expected<std::vector<uint8_t>, snapshot::Reason> file = snapshot::ReadFile(path);
    ASSERT_TRUE(file.has_value());
    const auto got = snapshot::Load(fresh.b, *file, snapshot::Fingerprint(fresh.m.program.ROMs()));
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(std::vector<uint8_t>(got->begin(), got->end()), extra);
    const Recording second = play(fresh.b, *fresh.gfx, after);
    EXPECT_EQ(second, first);
    std::filesystem::remove_all(dir);
}

}  // namespace
