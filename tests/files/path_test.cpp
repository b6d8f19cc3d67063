/*
 * Checks path conversion, folder making, exclusive file creation and file replacement on a real
 * file system. Each test that touches the disk works in its own temporary folder, using
 * ReplaceFile to put contents there and ReadFile to see what survived. Failures must carry a
 * message naming the path or the reason, and a refused replacement must leave the target and its
 * folder as they were. How a target is made irreplaceable depends on the platform, so those tests
 * are compiled separately.
 */
#include "files/path.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef ReplaceFile  // windows.h's name for ReplaceFileW; ours is files::ReplaceFile
#else
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>

#include "files/read.h"
#include "files/replace.h"
#include "support/zipfixture.h"

namespace {

namespace fs = std::filesystem;

TEST(Utf8Path, NamesBeyondAsciiReachTheFileSystemAndComeBack) {
    testsupport::TempDir dir;
    const std::string name = "r\xc3\xb6m \xc3\x9f \xe2\x82\xac.json";  // "röm ß €.json"
    const fs::path path = dir.Path() / files::Utf8Path(name);
    ASSERT_TRUE(files::ReplaceFile(path, "{}"));
    EXPECT_EQ(files::ReadFile(path), "{}");
    const fs::directory_iterator entry(dir.Path());
    // An end iterator must not be dereferenced, so an empty folder stops the test here.
    ASSERT_NE(entry, fs::directory_iterator());
    EXPECT_EQ(files::Utf8(entry->path().filename()), name);
#ifdef _WIN32
    // Checks the name as the file system holds it. A wrong decoding undone by an equally wrong
    // encoding would pass the round trip above.
    EXPECT_EQ(entry->path().filename().wstring(), L"r\u00f6m \u00df \u20ac.json");
#endif
}

TEST(MakeFolders, MakesEveryMissingFolderAndRefusesAFileInTheWay) {
    testsupport::TempDir dir;
    const fs::path deep = dir.Path() / "a" / "b" / "c";
    ASSERT_TRUE(files::MakeFolders(deep));
    EXPECT_TRUE(fs::is_directory(deep));
    EXPECT_TRUE(files::MakeFolders(deep));  // already there
    ASSERT_TRUE(files::ReplaceFile(dir.Path() / "file", "x"));
    // A plain file stands where a parent folder is needed, so the call must fail.
    const auto blocked = files::MakeFolders(dir.Path() / "file" / "sub");
    ASSERT_FALSE(blocked);
    EXPECT_NE(blocked.error().find("file"), std::string::npos) << blocked.error();
}

TEST(CreateNewFile, NeverOpensAFileThatExists) {
    testsupport::TempDir dir;
    const fs::path path = dir.Path() / "shot.png";
    EXPECT_EQ(files::CreateNewFile(path), files::Created::New);
    // CreateNewFile has left an empty file behind; filling it lets the second call show that it
    // neither truncates nor overwrites.
    ASSERT_TRUE(files::ReplaceFile(path, "kept"));
    EXPECT_EQ(files::CreateNewFile(path), files::Created::Exists);
    EXPECT_EQ(files::ReadFile(path), "kept");
    // The parent folder is not made on the way, and its absence is reported apart from Exists.
    EXPECT_EQ(files::CreateNewFile(dir.Path() / "missing" / "shot.png"), files::Created::Failed);
}

TEST(ExecutablePath, NamesThisTestProgram) {
    // The stem leaves out the extension, so the same name holds with ".exe" on Windows.
    EXPECT_EQ(fs::path(files::ExecutablePath()).stem(), "files_tests");
}

#ifdef _WIN32

// What permission bits show on Linux: a file that cannot be replaced. Here
// another program holds it open and shares nothing.
TEST(ReplaceFile, AFileHeldOpenElsewhereIsLeftAsItWas) {
    testsupport::TempDir dir;
    const fs::path path = dir.Path() / "stats.json";
    ASSERT_TRUE(files::ReplaceFile(path, "old"));
    // A share mode of 0 makes Windows refuse other opens of the file until the handle is closed.
    const HANDLE held = CreateFileW(path.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL,
                                    nullptr);
    ASSERT_NE(held, INVALID_HANDLE_VALUE);
    const auto replaced = files::ReplaceFile(path, "new");
    // Closed before the checks, since ReadFile below could not open the file while it is held.
    CloseHandle(held);
    ASSERT_FALSE(replaced);
    EXPECT_NE(replaced.error().find("stats.json"), std::string::npos) << replaced.error();
    EXPECT_EQ(files::ReadFile(path), "old");
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

TEST(MakeFolders, TakesADriveLetterAsItIs) {
    testsupport::TempDir dir;
    const fs::path deep = fs::absolute(dir.Path()) / "x" / "y";
    // Makes sure the path really starts with a root name such as "C:", which is not a folder that
    // can be created.
    ASSERT_TRUE(deep.has_root_name()) << deep;
    ASSERT_TRUE(files::MakeFolders(deep));
    EXPECT_TRUE(fs::is_directory(deep));
}

#endif

#ifndef _WIN32

// Renaming over a FIFO or a device would put a plain file in its place (as
// root, even over /dev/null); such a target is refused and left as it is.
TEST(ReplaceFile, WhatIsNotAPlainFileIsNeverReplaced) {
    testsupport::TempDir dir;
    const fs::path fifo = dir.Path() / "pipe.json";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const auto replaced = files::ReplaceFile(fifo, "{}");
    ASSERT_FALSE(replaced);
    EXPECT_NE(replaced.error().find("not a regular file"), std::string::npos) << replaced.error();
    EXPECT_TRUE(fs::is_fifo(fifo));
    // The one entry counted is the FIFO itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir.Path()), fs::directory_iterator()), 1)
        << "a temporary file was left behind";
}

#endif

}  // namespace
