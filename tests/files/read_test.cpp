/*
 * Checks that ReadFile gives back a file's exact bytes up to a size bound, and gives nothing for
 * whatever is too large, missing or not a plain file. The bound is tested on both sides of its
 * edge. The other cases differ by platform, because pipes, devices and permissions do; several of
 * them would hang the test instead of failing it if the read waited for data.
 */
#include "files/read.h"

#include <gtest/gtest.h>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <sys/stat.h>
#endif

#include <filesystem>
#include <string>

#include "support/unprivileged.h"
#include "support/zipfixture.h"

namespace {

namespace fs = std::filesystem;

void write(const fs::path& p, const std::string& bytes) {
    testsupport::WriteBytes(p, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

TEST(ReadFile, WholeFilesUpToTheBound) {
    testsupport::TempDir dir;
    // The length is passed because the literal holds a NUL, at which the string would otherwise
    // end after "a".
    const std::string binary("a\0b\xff\n", 5);
    struct Case {
        std::string bytes;
        std::size_t bound;
        bool read;
    };
    // The bound is inclusive: 10 bytes pass a bound of 10, while 11 are refused as a whole, not
    // cut to 10.
    const Case cases[] = {
        {"", 10, true},
        {binary, 10, true},
        {std::string(10, 'x'), 10, true},
        {std::string(11, 'x'), 10, false},
        {std::string(files::MaxFileSize, ' '), files::MaxFileSize, true},
        {std::string(files::MaxFileSize + 1, ' '), files::MaxFileSize, false},
    };
    for (const Case& c : cases) {
        const fs::path p = dir.Path() / "f.json";
        write(p, c.bytes);
        auto got = files::ReadFile(p, c.bound);
        ASSERT_EQ(got.has_value(), c.read) << c.bytes.size() << " of " << c.bound;
        if (got) {
            EXPECT_EQ(*got, c.bytes);
        }
    }
    write(dir.Path() / "big.json", std::string(files::MaxFileSize + 1, ' '));
    // Without a second argument the bound is MaxFileSize, so one byte more is refused.
    EXPECT_FALSE(files::ReadFile(dir.Path() / "big.json"));
}

#ifdef _WIN32

TEST(ReadFile, WhatIsNotAFileOnDiskIsAbsent) {
    testsupport::TempDir dir;
    fs::create_directory(dir.Path() / "folder");
    // A pipe nobody writes to: reading it would wait forever.
    const wchar_t* pipeName = L"\\\\.\\pipe\\torvik-read-test";
    const HANDLE pipe = CreateNamedPipeW(pipeName, PIPE_ACCESS_DUPLEX, PIPE_TYPE_BYTE | PIPE_WAIT, 1, 4096, 4096, 0,
                                         nullptr);
    ASSERT_NE(pipe, INVALID_HANDLE_VALUE);
    // The pipe and NUL can be opened like files, so a successful open alone does not make
    // something a file on disk.
    const fs::path paths[] = {dir.Path() / "missing", dir.Path() / "missing" / "f.json",
                              dir.Path() / "folder", pipeName, "NUL"};
    for (const fs::path& p : paths) EXPECT_FALSE(files::ReadFile(p)) << p;
    CloseHandle(pipe);
}

#else

TEST(ReadFile, WhatIsNotARegularReadableFileIsAbsent) {
    testsupport::TempDir dir;
    fs::create_directory(dir.Path() / "folder");
    ASSERT_EQ(::mkfifo((dir.Path() / "fifo").c_str(), 0600), 0);  // opening it must not wait for a writer
    const fs::path paths[] = {dir.Path() / "missing", dir.Path() / "missing" / "f.json",
                              dir.Path() / "folder", dir.Path() / "fifo", "/dev/null"};
    for (const fs::path& p : paths) EXPECT_FALSE(files::ReadFile(p)) << p;

    const fs::path locked = dir.Path() / "locked.json";
    write(locked, "{}");
    fs::permissions(locked, fs::perms::none);
    // The folder must be open to other users; otherwise the read below could fail at the folder
    // and say nothing about the file's own permissions.
    fs::permissions(dir.Path(), fs::perms(0755));
    // Root can read a file whatever its permission bits say, so the read is made without root's
    // rights.
    EXPECT_EQ(testsupport::WithoutRoot([&] { return files::ReadFile(locked) ? 1 : 0; }), 0);
}

#endif

}  // namespace
