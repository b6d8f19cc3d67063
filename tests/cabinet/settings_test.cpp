/*
 * Checks how the cabinet's settings are read from a JSON file, turned back into text and written
 * to disk, and where that file lies. loadSettings reports no error: it takes what is valid and
 * leaves the rest at the defaults, so its cases compare whole settings, made into a line of text
 * by show. writeSettings puts the text of encodeSettings on disk, making folders as needed, and
 * loadSettings reads it back. The tests of configFile, which finds the path from the environment,
 * are built on neither Windows nor macOS.
 */
#include "cabinet/settings.h"

#include <gtest/gtest.h>
#ifndef _WIN32  // POSIX modes
#include <sys/stat.h>
#endif

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <optional>
#include <string>

#include "support/unprivileged.h"
#include "support/env.h"
#include "support/zipfixture.h"

namespace {

namespace fs = std::filesystem;
using cabinet::settings;
using namespace std::string_literals;

// Goes through bytes, so a NUL or a broken UTF-8 sequence in a case ends up in the file.
void write(const fs::path& p, const std::string& text) {
    testsupport::WriteBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
}

std::string read(const fs::path& p) {
    auto bytes = testsupport::ReadBytes(p);
    return {bytes.begin(), bytes.end()};
}

// Keeps an absent bank, shown as a lone dash, apart from one that is 0 or -1: {1, false, 0, 255,
// 300} gives "1 noplus 0 255 300", and the defaults give "0 plus - - -".
std::string show(const settings& s) {
    auto bank = [](const std::optional<int>& b) { return b ? std::to_string(*b) : "-"; };
    return std::to_string(s.View) + (s.Plus ? " plus " : " noplus ") + bank(s.DSW1) + " " + bank(s.DSW2) +
           " " + bank(s.DSW3);
}

const settings defaults{};

TEST(LoadSettings, MembersOverTheDefaults) {
    testsupport::TempDir dir;
    const fs::path file = dir.Path() / "settings.json";
    struct Case {
        std::string text;
        settings want;
    };
    // Banks keep any int here, so 300 and -1 come through; cutting them to a byte is left to
    // bankByte. A number outside int is skipped, not wrapped: 4294967340 is 2^32 + 44 and must not
    // become 44. The range of View is judged after the last value is picked, so a 9 following a 1
    // replaces it and ends as 0. A fault anywhere in the text, even after a good member, drops the
    // lot.
    const Case cases[] = {
        {R"({"DSW2": 3})", {0, true, {}, 3, {}}},
        {R"({"View": 1, "Plus": false, "DSW1": 0, "DSW2": 255, "DSW3": 300})", {1, false, 0, 255, 300}},
        {R"({"View": 7})", defaults},
        {R"({"View": -1})", defaults},
        {R"({"Plus": false})", {0, false, {}, {}, {}}},
        {R"({"DSW1": null, "DSW3": -1})", {0, true, {}, {}, -1}},
        {R"({"view": 1, "PLUS": false, "dsw1": 1, "Dsw2": 2, "dSW3": 3})", {1, false, 1, 2, 3}},
        {R"({"Other": 1, "View": {"View": 1}, "DSW": 1, "DSW1 ": 1})", defaults},
        // Wrong types are skipped one by one.
        {R"({"View": "1", "Plus": 1, "DSW1": 2.5, "DSW2": "3", "DSW3": true})", defaults},
        {R"({"View": 1.0, "Plus": "false", "DSW1": [1], "DSW2": {"a": 1}, "DSW3": 7})", {0, true, {}, {}, 7}},
        {R"({"View": 1, "Plus": null, "DSW1": 1e2, "DSW2": 4294967340, "DSW3": -2147483649})",
         {1, true, {}, {}, {}}},
        {R"({"DSW1": 2147483647, "DSW2": -2147483648})", {0, true, INT_MAX, INT_MIN, {}}},
        // A repeated member counts with its last valid value; null is one.
        {R"({"DSW1": 5, "dsw1": "6", "DSW1": 7.5})", {0, true, 5, {}, {}}},
        {R"({"DSW1": 5, "DSW1": null})", defaults},
        {R"({"View": 1, "view": 9})", defaults},
        // Anything but one valid object changes nothing.
        {R"({"View": 1, "Plus": false)", defaults},
        {R"({"View": 1, "Plus": false} x)", defaults},
        {"{\"View\": 1}\0"s, defaults},
        {R"([{"View": 1}])", defaults},
        {"", defaults},
        {"{\"View\": 1, \"\xc3\": 1}", defaults},
    };
    for (const Case& c : cases) {
        write(file, c.text);
        EXPECT_EQ(show(cabinet::loadSettings(file)), show(c.want)) << c.text;
    }
}

TEST(LoadSettings, WhatCannotBeReadGivesTheDefaults) {
    testsupport::TempDir dir;
    const std::string valid = R"({"View": 1, "Plus": false, "DSW1": 1})";
    // The limit is 1 MiB. Trailing spaces are legal JSON, so only the size parts the two files:
    // fits.json is exactly 1048576 bytes long and is read, huge.json is longer by the length of
    // the settings.
    write(dir.Path() / "huge.json", valid + std::string(std::size_t{1} << 20, ' '));
    write(dir.Path() / "fits.json", valid + std::string((std::size_t{1} << 20) - valid.size(), ' '));
    fs::create_directory(dir.Path() / "folder.json");

    EXPECT_EQ(show(cabinet::loadSettings(dir.Path() / "fits.json")), show({1, false, 1, {}, {}}));
    for (const char* name : {"huge.json", "folder.json", "missing.json", "missing/settings.json"})
        EXPECT_EQ(show(cabinet::loadSettings(dir.Path() / name)), show(defaults)) << name;
}

TEST(BankByte, LowEightBits) {
    // 300 is 256 + 44, hence 44; negative numbers go by two's complement, so -1 gives 255.
    const std::pair<int, uint8_t> cases[] = {{0, 0},    {255, 255}, {256, 0},       {300, 44},
                                             {-1, 255}, {-256, 0},  {INT_MAX, 255}, {INT_MIN, 0}};
    for (auto [bank, want] : cases) EXPECT_EQ(cabinet::bankByte(bank), want) << bank;
}

TEST(EncodeSettings, TheWrittenForm) {
    EXPECT_EQ(cabinet::encodeSettings({0, true, 255, 90, 255}),
              "{\n"
              " \"View\": 0,\n"
              " \"Plus\": true,\n"
              " \"DSW1\": 255,\n"
              " \"DSW2\": 90,\n"
              " \"DSW3\": 255\n"
              "}");
    // View is 0 or 1 and a bank one byte; an absent bank, which the cabinet
    // never writes, reads back absent.
    EXPECT_EQ(cabinet::encodeSettings({7, false, 300, -1, {}}),
              "{\n \"View\": 0,\n \"Plus\": false,\n \"DSW1\": 44,\n \"DSW2\": 255,\n \"DSW3\": null\n}");
}

class WriteSettingsTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    // Sorted, because a folder is listed in no fixed order. Comparing the whole list also finds a
    // temporary file left behind.
    std::vector<std::string> names(const fs::path& folder) const {
        std::vector<std::string> found;
        for (const auto& e : fs::directory_iterator(folder)) found.push_back(e.path().filename().string());
        std::ranges::sort(found);
        return found;
    }
};

TEST_F(WriteSettingsTest, CreatesTheFoldersAndReadsBack) {
    const fs::path file = dir.Path() / "config" / "torvik" / "settings.json";
    const settings s{1, false, 12, 90, 255};
#ifdef _WIN32
    auto written = cabinet::writeSettings(file, s);
    ASSERT_TRUE(written) << written.error();
#else
    // Fixes the mask so that the modes do not depend on who runs the tests: 0666 less 022 is 0644
    // for the file, 0777 less 022 is 0755 for the folders. The mask belongs to the whole process,
    // so it is put back before a check can leave the test.
    const mode_t old = ::umask(022);
    auto written = cabinet::writeSettings(file, s);
    ::umask(old);
    ASSERT_TRUE(written) << written.error();
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
    EXPECT_EQ(fs::status(dir.Path() / "config").permissions(), fs::perms(0755));
    EXPECT_EQ(fs::status(file.parent_path()).permissions(), fs::perms(0755));
#endif
    EXPECT_EQ(read(file), cabinet::encodeSettings(s));
    EXPECT_EQ(show(cabinet::loadSettings(file)), show(s));

    // A rewrite replaces a longer file whole and leaves nothing beside it.
    write(file, std::string(5000, ' ') + "{}");
    ASSERT_TRUE(cabinet::writeSettings(file, {}));
    EXPECT_EQ(read(file), cabinet::encodeSettings({}));
    EXPECT_EQ(names(file.parent_path()), std::vector<std::string>{"settings.json"});
}

TEST_F(WriteSettingsTest, FailuresLeaveTheOldFile) {
    write(dir.Path() / "plain", "x");
    auto intoAFile = cabinet::writeSettings(dir.Path() / "plain" / "torvik" / "settings.json", {});
    ASSERT_FALSE(intoAFile);
    EXPECT_NE(intoAFile.error().find("plain"), std::string::npos) << intoAFile.error();

#ifndef _WIN32  // POSIX permission bits
    const fs::path folder = dir.Path() / "locked";
    fs::create_directory(folder);
    write(folder / "settings.json", "old");
    // Without write permission on the folder no file can be made or renamed in it, but this alone
    // would not stop writing into the old one in place. The failure expected here therefore needs
    // a writer that goes through a new file.
    fs::permissions(folder, fs::perms(0555));
    // Root is not bound by these bits, so the write runs without it; 0 means that it failed, as
    // expected.
    const int outcome = testsupport::WithoutRoot(
        [&] { return cabinet::writeSettings(folder / "settings.json", {}) ? 1 : 0; });
    // Opened again before the checks, so that the temporary folder can be emptied and removed.
    fs::permissions(folder, fs::perms(0755));
    EXPECT_EQ(outcome, 0) << "the write succeeded, or root could not be given up";
    EXPECT_EQ(read(folder / "settings.json"), "old");
    EXPECT_EQ(names(folder), std::vector<std::string>{"settings.json"});
#endif
}

#if !defined(_WIN32) && !defined(__APPLE__)

TEST(ConfigFile, XdgConfigHomeElseHome) {
    // The password database's home, for when the environment names none.
    const std::string passwdHome =
        files::HomeFolder([](const char*) { return static_cast<const char*>(nullptr); });
    const std::string fromPasswd = passwdHome.empty() ? "" : passwdHome + "/.config/torvik/settings.json";
    using Env = std::map<std::string, std::string>;
    struct Case {
        Env env;
        std::string want;
    };
    // A relative or empty XDG_CONFIG_HOME counts as not set, and so does an empty HOME; a slash at
    // the end is not doubled.
    const Case cases[] = {
        {{{"XDG_CONFIG_HOME", "/x/cfg"}, {"HOME", "/home/u"}}, "/x/cfg/torvik/settings.json"},
        {{{"XDG_CONFIG_HOME", "/x/cfg/"}}, "/x/cfg/torvik/settings.json"},
        {{{"XDG_CONFIG_HOME", "relative/cfg"}, {"HOME", "/home/u"}}, "/home/u/.config/torvik/settings.json"},
        {{{"XDG_CONFIG_HOME", ""}, {"HOME", "/home/u"}}, "/home/u/.config/torvik/settings.json"},
        {{{"HOME", "/home/u"}}, "/home/u/.config/torvik/settings.json"},
        {{{"HOME", ""}}, fromPasswd},
        {{}, fromPasswd},
    };
    for (const Case& c : cases) {
        // Answers like getenv: null for a missing name, else a pointer into the case's own map,
        // which outlives the call.
        auto env = [&](const char* name) -> const char* {
            auto it = c.env.find(name);
            return it == c.env.end() ? nullptr : it->second.c_str();
        };
        EXPECT_EQ(cabinet::configFile("settings.json", env), c.want);
    }
}

TEST(ConfigFile, ThePlainFormReadsTheProcessEnvironment) {
    testsupport::ScopedEnv config("XDG_CONFIG_HOME", "/from/the/process");
    EXPECT_EQ(cabinet::configFile("stats.json"), "/from/the/process/torvik/stats.json");
}

#endif

}  // namespace
