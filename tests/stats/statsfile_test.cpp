/*
 * Checks how the counters in a tracker reach disk and come back. Save writes Life as JSON text and
 * clears Dirty on success, Load reads a file into Life alone, and Decode applies JSON text to
 * counts that already hold values. The failure tests share one contract: a save that fails returns
 * an error, keeps Dirty set so a later save can try again, and leaves the old file whole with no
 * temporary file beside it. The fixture gives the tests their folder, and the decoding tests work
 * on text alone.
 */
#include <gtest/gtest.h>
#ifndef _WIN32  // POSIX modes and limits
#include <sys/resource.h>
#include <sys/stat.h>
#endif

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "stats/tracker.h"
#include "support/unprivileged.h"

namespace fs = std::filesystem;

namespace {

// Each test gets an empty folder of its own under the working folder.
class StatsFileTest : public ::testing::Test {
protected:
    fs::path dir;
    // Usual target of a save. SetUp makes only the folder, so this path does not exist until a
    // test creates it.
    fs::path file;

    void SetUp() override {
        // Named after the running test, so tests do not see one another's files. The path is
        // absolute and so does not depend on later changes of the working folder.
        dir = fs::absolute(fs::path("stats-file") /
                           ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Nothing is removed after a test, so files from an earlier run may still be here and
        // would upset the checks on folder contents.
        fs::remove_all(dir);
        fs::create_directories(dir);
        file = dir / "stats.json";
    }

    // Binary mode keeps line ends as stored, so exact comparisons hold on Windows too. A file that
    // cannot be opened reads as an empty string, not as a failure.
    static std::string read(const fs::path& p) {
        std::ifstream in(p, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }

    // Replaces any earlier content. The stream closes on return, so the text is in the file before
    // the test goes on.
    static void write(const fs::path& p, const std::string& text) {
        std::ofstream out(p, std::ios::binary);
        out << text;
    }

    // Names in the folder, so a test can see that no temporary file was left.
    std::vector<std::string> entries() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir)) names.push_back(e.path().filename().string());
        // Directory iteration has no fixed order, so the names are sorted before they are compared
        // with a list.
        std::sort(names.begin(), names.end());
        return names;
    }
};

// In the order Games, Kicks, Jumps, Foes, BestScore, BestFoes. All six values differ, so two
// swapped fields would show.
constexpr stats::Counts sample{12, 3456, 789, 321, 123450, 27};

TEST_F(StatsFileTest, SaveWritesTheExactForm) {
    stats::Tracker t;
    t.Life = sample;
    t.Dirty = true;
    ASSERT_TRUE(t.Save(file).has_value());
    // Key order, the one-space indent and the missing newline after the closing brace are all part
    // of the expected form.
    EXPECT_EQ(read(file),
              "{\n"
              " \"Games\": 12,\n"
              " \"Kicks\": 3456,\n"
              " \"Jumps\": 789,\n"
              " \"Foes\": 321,\n"
              " \"BestScore\": 123450,\n"
              " \"BestFoes\": 27\n"
              "}");
    EXPECT_FALSE(t.Dirty);
    EXPECT_EQ(entries(), std::vector<std::string>{"stats.json"});
}

#ifndef _WIN32  // POSIX permission bits
TEST_F(StatsFileTest, SaveReplacesALongerFileWithPermissions0644) {
    // Far longer than the new text, so a save that overwrote in place without truncating would
    // leave spaces and braces behind.
    write(file, std::string(5000, ' ') + "{}");
    // Fixes the mask so the 0644 check does not depend on the one the test run inherits. It is put
    // back before the assertions, which may leave the test early.
    mode_t old = ::umask(022);
    stats::Tracker t;
    auto saved = t.Save(file);
    ::umask(old);
    ASSERT_TRUE(saved.has_value()) << saved.error();
    EXPECT_EQ(read(file), stats::Encode({}));
    EXPECT_EQ(fs::status(file).permissions(), fs::perms(0644));
}
#endif

TEST_F(StatsFileTest, RoundTrip) {
    // The last case holds both ends of the 64-bit range. A reader that went through double would
    // fail it, since 9223372036854775807 would round up to 2 to the power 63.
    const stats::Counts cases[] = {
        {},
        sample,
        {std::numeric_limits<int64_t>::max(), std::numeric_limits<int64_t>::min(), -1, 0, 1, 999999},
    };
    for (const stats::Counts& c : cases) {
        stats::Tracker a;
        a.Life = c;
        ASSERT_TRUE(a.Save(file).has_value());
        stats::Tracker b;
        b.Load(file);
        EXPECT_EQ(b.Life, c);
    }
}

TEST_F(StatsFileTest, LoadTouchesOnlyLife) {
    write(file, stats::Encode(sample));
    stats::Tracker t;
    // These fields get values unlike those of a new tracker, so a Load that reset the whole object
    // would be noticed.
    t.Active = true;
    t.Game = {0, 1, 2, 3, 4, 0};
    t.Score = 77;
    t.Dirty = true;
    t.prevP1 = 0xEF;
    t.Load(file);
    EXPECT_EQ(t.Life, sample);
    EXPECT_TRUE(t.Active);
    EXPECT_EQ(t.Game, (stats::Counts{0, 1, 2, 3, 4, 0}));
    EXPECT_EQ(t.Score, 77);
    EXPECT_TRUE(t.Dirty);
    EXPECT_EQ(t.prevP1, 0xEF);
}

TEST_F(StatsFileTest, LoadOfNothingReadableChangesNothing) {
    fs::create_directory(dir / "folder");
    // A missing file, a path that is a folder, and a file whose parent folder is missing. Load
    // reports no error, so the unchanged Life is what shows the outcome.
    const fs::path paths[] = {dir / "missing.json", dir / "folder", dir / "missing" / "stats.json"};
    for (const fs::path& p : paths) {
        stats::Tracker t;
        t.Life = sample;
        t.Load(p);
        EXPECT_EQ(t.Life, sample) << p;
    }
}

TEST(StatsDecode, KeysValuesAndInvalidText) {
    constexpr int64_t max = std::numeric_limits<int64_t>::max();
    constexpr int64_t min = std::numeric_limits<int64_t>::min();
    const stats::Counts base{7, 7, 7, 7, 7, 7};
    struct Case {
        const char* text;
        stats::Counts want;
    };
    // Decoding starts from six sevens, so a 7 in the wanted counts marks a counter left alone.
    // Keys match in any letter case but must otherwise be exact: "Kicks " with a trailing space is
    // ignored. Numbers written as 2.0 or 1e3 are skipped although their values are whole.
    const Case cases[] = {
        {R"({"games": 5})", {5, 7, 7, 7, 7, 7}},
        {R"({"GAMES":1,"kIcKs":2,"jumps":3,"FOES":4,"bestscore":5,"BESTFOES":6})", {1, 2, 3, 4, 5, 6}},
        {R"({"Lives": 3, "Game": 9, "Kicks ": 9, "Jumps": 1})", {7, 7, 1, 7, 7, 7}},
        // Wrong types are skipped one by one.
        {R"({"Games":"5","Kicks":1.5,"Jumps":true,"Foes":null,"BestScore":[1],"BestFoes":4})",
         {7, 7, 7, 7, 7, 4}},
        {R"({"Games":{"Games":4},"Kicks":2.0,"Jumps":1e3})", base},
        // Numbers outside a 64-bit counter are skipped; its bounds are kept.
        {R"({"Games": 9223372036854775807, "Kicks": 9223372036854775808, "Jumps": -9223372036854775808,
             "Foes": -9223372036854775809, "BestScore": 99999999999999999999999, "BestFoes": -3})",
         {max, 7, min, 7, 7, -3}},
        {R"({"Games": 1, "games": 2})", {2, 7, 7, 7, 7, 7}},
        // A repeated key counts with its last valid value.
        {R"({"Games": 1, "games": 2, "GAMES": 3})", {3, 7, 7, 7, 7, 7}},
        {R"({"Games": 1, "Games": "2", "Games": 2.5})", {1, 7, 7, 7, 7, 7}},
        // Text that is not one valid JSON object changes nothing, not even its valid start.
        {R"({"Games": 5,)", base},
        {R"({"Games": 5} x)", base},
        {R"([{"Games": 5}])", base},
        {"5", base},
        {"null", base},
        {"", base},
        {"\xff\xfe{", base},
        {"{\"Games\": 5, \"\xff\": 1}", base},
    };
    for (const Case& c : cases) {
        stats::Counts got = base;
        stats::Decode(c.text, got);
        EXPECT_EQ(got, c.want) << c.text;
    }
}

TEST(StatsDecode, ANulByteAnywhereMakesTheTextInvalid) {
    using namespace std::string_literals;
    const stats::Counts base{7, 7, 7, 7, 7, 7};
    // The s suffix keeps the bytes after an embedded NUL. A plain literal turned into a string
    // would stop at the first one, and the second text would shrink to a valid object.
    const std::string texts[] = {
        "{\"Games\": 5}\0"s,
        "{\"Games\": 5}\0{\"Kicks\": 1}"s,
        "{\"Games\": 5, \"Kicks\": \"\0\"}"s,
        "\0{\"Games\": 5}"s,
    };
    for (const std::string& t : texts) {
        stats::Counts got = base;
        stats::Decode(t, got);
        EXPECT_EQ(got, base) << t.size();
    }
}

TEST_F(StatsFileTest, TensOfThousandsOfKeysLoadTheSixKnownOnes) {
    // 80000 distinct unknown keys around the known ones, under the 1 MiB a
    // file may have; some hold a known key of their own, which is not one.
    std::string text = "{";
    auto unknown = [&](int from, int to) {
        // Keys divisible by 1000 hold a nested object with "Games" in it, which must not reach the
        // counter. Each piece ends in a comma, so another key has to follow before the object
        // closes.
        for (int i = from; i < to; ++i)
            text += "\"" + std::to_string(i) + (i % 1000 ? "\":0," : "\":{\"Games\":1},");
    };
    unknown(0, 40000);
    text += R"("games":12,"KICKS":3456,"Jumps":789,"Foes":321,"bestScore":123450,"BestFoes":27,)";
    unknown(40000, 80000);
    text += R"("last":[{"Games":1}]})";
    // Keeps the file below the size limit, so the text appended further down is what makes the
    // later loads fail.
    ASSERT_LT(text.size(), std::size_t{1} << 20);
    write(file, text);
    stats::Tracker t;
    t.Load(file);
    EXPECT_EQ(t.Life, sample);

    // The same text with anything after it changes nothing.
    for (const std::string& tail : {std::string(" x"), std::string(1, '\0') + "x", std::string("{}")}) {
        write(file, text + tail);
        // A new tracker starts at zero, so any counter taken from the valid first part would show.
        stats::Tracker other;
        other.Load(file);
        EXPECT_EQ(other.Life, stats::Counts{}) << tail.size();
    }
}

TEST_F(StatsFileTest, SaveIntoAFolderThatIsAFileFails) {
    write(dir / "notafolder", "x");
    stats::Tracker t;
    t.Dirty = true;
    auto saved = t.Save(dir / "notafolder" / "stats.json");
    ASSERT_FALSE(saved.has_value());
    // The message has to name the path, so a reader can tell which file was not saved.
    EXPECT_NE(saved.error().find("stats.json"), std::string::npos);
    EXPECT_TRUE(t.Dirty);
}

TEST_F(StatsFileTest, SaveOverAFolderFailsAndLeavesNoTemporaryFile) {
    fs::create_directory(file);
    // Makes the target a folder with content, and shows afterwards that the failed save did not
    // empty it.
    write(file / "keep", "x");
    stats::Tracker t;
    t.Dirty = true;
    EXPECT_FALSE(t.Save(file).has_value());
    EXPECT_TRUE(t.Dirty);
    EXPECT_EQ(entries(), std::vector<std::string>{"stats.json"});
    EXPECT_EQ(read(file / "keep"), "x");
}

// A full disk, made with the file size limit, which binds root too.
#ifndef _WIN32  // a file-size limit stands in for a full disk
TEST_F(StatsFileTest, AFullDiskKeepsTheOldFileAndDirty) {
    const std::string old = stats::Encode(sample);
    write(file, old);

    stats::Tracker t;
    t.Life = {1, 2, 3, 4, 5, 6};
    t.Dirty = true;

    rlimit saved{};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &saved), 0);
    rlimit small = saved;
    // Sixteen bytes is less than the encoded counts need, so the write breaks off partway. Only
    // the soft limit is lowered, because a process without privileges could not raise the hard one
    // again.
    small.rlim_cur = 16;
    // Going over the limit raises SIGXFSZ, which ends the process by default. While it is ignored,
    // the write fails with an error that Save can report. It must be ignored before the limit
    // takes effect.
    auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    auto result = t.Save(file);
    ::setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    // Checked only after the limit and the handler are back, since a failed assertion returns at
    // once and would leave both in force for later tests.
    ASSERT_FALSE(result.has_value());
    EXPECT_TRUE(t.Dirty);
    EXPECT_EQ(read(file), old);
    EXPECT_EQ(entries(), std::vector<std::string>{"stats.json"});

    // The next period tries again and succeeds.
    ASSERT_TRUE(t.Save(file).has_value());
    EXPECT_FALSE(t.Dirty);
    stats::Tracker back;
    back.Load(file);
    EXPECT_EQ(back.Life, (stats::Counts{1, 2, 3, 4, 5, 6}));
}
#endif

#ifndef _WIN32  // POSIX permission bits
TEST_F(StatsFileTest, SaveIntoAReadOnlyFolderFails) {
    write(file, "old");
    fs::permissions(dir, fs::perms(0555));
    // Permission bits do not stop root, so as root the save runs in a child
    // that has given up its rights; its exit status carries the outcome.
    const int outcome = testsupport::WithoutRoot([&] {
        stats::Tracker t;
        t.Dirty = true;
        auto result = t.Save(file);
        // Bit 0 is set if the save succeeded and bit 1 if Dirty was cleared. The wanted outcome is
        // 0, and a save that wrongly succeeded and cleared Dirty gives 3.
        return (result.has_value() ? 1 : 0) | (t.Dirty ? 0 : 2);
    });
    // Restored before any assertion, as the next run could not delete the file from a folder
    // without write permission.
    fs::permissions(dir, fs::perms(0755));
    ASSERT_GE(outcome, 0) << "could not give up root";
    EXPECT_EQ(outcome & 1, 0) << "the save succeeded";
    EXPECT_EQ(outcome & 2, 0) << "Dirty was cleared";
    EXPECT_EQ(read(file), "old");
    EXPECT_TRUE(std::none_of(fs::directory_iterator(dir), fs::directory_iterator(),
                             [&](const fs::directory_entry& e) { return e.path() != file; }))
        << "a temporary file was left behind";
}
#endif

}  // namespace
