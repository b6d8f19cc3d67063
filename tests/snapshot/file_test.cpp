// Snapshot files: what cannot be a snapshot is refused before it is read,
// and a save replaces the old file whole.
#include "snapshot/file.h"

#include <gtest/gtest.h>
#ifndef _WIN32
#include <sys/stat.h>
#endif

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "snapshot/format.h"

namespace fs = std::filesystem;

namespace {

using snapshot::Reason;

// Each test works in a folder of its own, named after the test under the working directory, so the
// tests of this suite never see each other's files.
class SnapshotFile : public ::testing::Test {
protected:
    fs::path dir;

    void SetUp() override {
        dir = fs::absolute(fs::path("snapshot-file") /
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Clears what a run that stopped before TearDown may have left, since a stale file would
        // change the entry counts.
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    size_t entries() const {
        size_t n = 0;
        for ([[maybe_unused]] const auto& e : fs::directory_iterator(dir)) ++n;
        return n;
    }
};

TEST_F(SnapshotFile, WhatCannotBeASnapshotIsRefused) {
    fs::create_directories(dir / "folder");
    {
        // Seeking past the end and writing one byte gives a length of MaxBytes + 1 without writing
        // the bytes before it. The inner block closes the stream, so the byte is on disk before
        // ReadFile looks.
        std::ofstream big(dir / "big", std::ios::binary);
        big.seekp(static_cast<std::streamoff>(snapshot::MaxBytes));
        big.put('x');  // one byte past the bound
    }
    struct Case {
        std::string name;
        Reason want;
    };
    std::vector<Case> cases = {{"missing", Reason::Missing}, {"folder", Reason::Folder}, {"big", Reason::TooLarge}};
#ifndef _WIN32
    // A FIFO would block a plain read until someone writes to it.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    cases.push_back({"fifo", Reason::Unreadable});
#endif
    for (const Case& k : cases) {
        const auto got = snapshot::ReadFile(dir / k.name);
        ASSERT_FALSE(got.has_value()) << k.name;
        EXPECT_EQ(got.error(), k.want) << k.name;
    }
}

TEST_F(SnapshotFile, ASaveReplacesTheFileWholeAndMakesItsFolder) {
    const fs::path path = dir / "slots" / "state0";
    // The second content is far shorter than the first: written over the old file without cutting
    // it, it would leave 4997 old bytes behind and the comparison would fail.
    const std::vector<uint8_t> first(5000, 0xAB), second{1, 2, 3};
    ASSERT_TRUE(snapshot::WriteFile(path, first).has_value());
    ASSERT_TRUE(snapshot::WriteFile(path, second).has_value());
    const auto got = snapshot::ReadFile(path);
    ASSERT_TRUE(got.has_value());
    EXPECT_EQ(*got, second);
    EXPECT_EQ(entries(), 1u);  // the folder, and in it no temporary file
    EXPECT_EQ(std::distance(fs::directory_iterator(dir / "slots"), fs::directory_iterator()), 1);
}

TEST_F(SnapshotFile, ASaveThatCannotBeWrittenSaysWhy) {
    // The unnamed stream closes at the end of the statement. A plain file now stands where
    // WriteFile would need a folder.
    std::ofstream(dir / "plain") << "x";
    EXPECT_FALSE(snapshot::WriteFile(dir / "plain" / "state0", std::vector<uint8_t>{1}).has_value());
    // Here the target path itself is a folder, which a failed save must leave in place.
    fs::create_directories(dir / "taken");
    EXPECT_FALSE(snapshot::WriteFile(dir / "taken", std::vector<uint8_t>{1}).has_value());
    EXPECT_TRUE(fs::is_directory(dir / "taken"));
}

}  // namespace
