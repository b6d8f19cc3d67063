/*
 * Writes zip archives into a temporary folder, loads them with assets::Load and checks the record
 * or the error that comes back. Several tests take the full set without one chip and add that chip
 * again in the form under test, so the load succeeds exactly when the added member is accepted.
 * Archives are given as an ordered list, in which later contents replace earlier ones; tests that
 * need a good copy to fall back on put its archive first. BaseName is tested by itself at the end.
 */
#include "assets/loader.h"

#include <gtest/gtest.h>
#ifndef _WIN32  // FIFOs
#include <sys/stat.h>
#endif

#include <algorithm>
#include <filesystem>
#include <functional>
#include <span>

#include "assets/chipset.h"
#include "files/path.h"
#include "support/zipfixture.h"

namespace {

using namespace assetstest;
using testsupport::ZipMember;
namespace fs = std::filesystem;

// GoogleTest builds a new fixture for each test, so tests do not share a folder. Within a test the
// loops reuse file names, so each archive has to be loaded before the next one is written.
class LoaderTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string zip(const std::string& name, const std::vector<ZipMember>& members) {
        auto p = dir.Path() / name;
        testsupport::WriteZip(p, members);
        return p.string();
    }
};

TEST_F(LoaderTest, PlacesEveryChipAndLeavesLowMainZero) {
    // Folders, capitals and dashes in member names all reduce to the chip's name.
    auto members = fullSet({"912r03.c4", "912n08.h19"});
    // Backslashes separate folders just as slashes do. This copy is deflated and the next one
    // stored, so both ways of packing pass through the name matching.
    members.push_back({"roms\\sub\\912R03.C4", imageFor("912r03.c4"), true});
    members.push_back({"set/912n-08.H19", imageFor("912n08.h19"), false});
    // A member that matches no chip must be ignored without making the load fail.
    members.push_back({"readme.txt", {'h', 'i'}, false});
    auto r = assets::Load({zip("a.zip", members)});
    ASSERT_TRUE(r) << assets::Text(r.error());
    for (const auto& c : chipPlaces()) EXPECT_TRUE(same(c.where(**r), imageFor(c.name))) << c.name;
    // The lowest chip in Main starts at 0x6000, so nothing may be written below it.
    EXPECT_TRUE(
        std::all_of((*r)->Main.begin(), (*r)->Main.begin() + 0x6000, [](uint8_t b) { return b == 0; }));
    // All chips came under their primary names; only an alternate name can set this flag.
    EXPECT_FALSE((*r)->Valdrine);
}

// The name is what follows the last slash or backslash, in lower case and with dashes removed:
// "--912R03.C-4" becomes 912r03.c4. A dash is dropped, not turned into a dot, so "912R03-C4.BIN"
// becomes 912r03c4.bin and does not match. Underscores stay, and "912r03.c4/x" is a member called
// x.
TEST_F(LoaderTest, MemberNameToKey) {
    struct Case {
        std::string member;
        bool satisfies;  // counts as 912r03.c4
    };
    const Case cases[] = {
        {"912r03.c4", true},           {"912R03.C4", true},      {"a/b/912r03.c4", true},
        {"a\\b\\912r03.c4", true},     {"912r-03.c4", true},     {"--912R03.C-4", true},
        {"ROMS/912R03-C4.BIN", false}, {"912r03.c4.bak", false}, {"912r03.c4/x", false},
        {"912r03_c4", false},
    };
    for (const auto& c : cases) {
        // The chip is otherwise absent, so the set is complete only if the spelling under test is
        // recognised.
        auto members = fullSet({"912r03.c4"});
        members.push_back({c.member, imageFor("912r03.c4"), false});
        auto r = assets::Load({zip("k.zip", members)});
        EXPECT_EQ(missingOf(r).empty(), c.satisfies) << c.member;
    }
}

// The last copy met wins, within an archive and across archives. Length plays no part in that
// choice: in the third case a copy of 0x1000 bytes replaces both the one in full.zip and the one
// in the next archive, and the chip then counts as missing.
TEST_F(LoaderTest, LaterMembersAndArchivesOverride) {
    auto first = image(0x2000, 1), second = image(0x2000, 2);
    auto full = zip("full.zip", fullSet());
    struct Case {
        std::string what;
        std::vector<std::vector<ZipMember>> archives;  // after full.zip
        std::vector<uint8_t> want;                     // empty: 912r03.c4 missing
    };
    const std::vector<Case> cases = {
        {"later member of one archive", {{{"912r03.c4", first}, {"x/912R03.C4", second, true}}}, second},
        {"later archive", {{{"912r03.c4", first}}, {{"912r03.c4", second}}}, second},
        {"later short copy hides an earlier full one",
         {{{"912r03.c4", first}}, {{"912r03.c4", image(0x1000, 3)}}},
         {}},
    };
    for (const auto& c : cases) {
        // full.zip comes first, so the chip is already present before the archives of a case are
        // read.
        std::vector<std::string> paths = {full};
        for (std::size_t i = 0; i < c.archives.size(); ++i)
            paths.push_back(zip(std::to_string(i) + ".zip", c.archives[i]));
        auto r = assets::Load(paths);
        if (c.want.empty()) {
            EXPECT_EQ(missingOf(r), std::vector<std::string>{"912r03.c4"}) << c.what;
        } else {
            ASSERT_TRUE(r) << c.what;
            EXPECT_TRUE(same(place("912r03.c4").where(**r), c.want)) << c.what;
        }
    }
}

// A primary name wins over the alternate if its image is long enough, whichever comes first in the
// archive. An image of 0x1000 bytes is too short for this chip of 0x2000, so the other name
// supplies it. The Valdrine flag follows the copy actually used for the first tile chip, not the
// mere presence of its alternate name.
TEST_F(LoaderTest, AlternateNamesAndRevision) {
    struct Case {
        std::string what;
        std::vector<ZipMember> extra;  // added to the set without entries 4 and 5
        bool valdrine;
        std::vector<uint8_t> wantTiles;  // first tile chip
    };
    // Different seeds, so the tile contents show which of the two names was used.
    auto p = image(0x2000, 10), n = image(0x2000, 11);
    auto second = imageFor("912p07.e13");
    const std::vector<Case> cases = {
        {"both names: primary wins", {{"912n06.e12", n}, {"912p06.e12", p}}, false, p},
        {"alternate only", {{"912n06.e12", n}}, true, n},
        {"short primary gives way", {{"912p06.e12", image(0x1000, 12)}, {"912n06.e12", n}}, true, n},
        {"short alternate ignored", {{"912p06.e12", p}, {"912n06.e12", image(0x1000, 13)}}, false, p},
    };
    for (const auto& c : cases) {
        auto members = fullSet({"912p06.e12", "912p07.e13"});
        members.insert(members.end(), c.extra.begin(), c.extra.end());
        members.push_back({"912N07.E13", second});  // other chips' alternates do not mark the revision
        auto r = assets::Load({zip("v.zip", members)});
        ASSERT_TRUE(r) << c.what << ": " << assets::Text(r.error());
        EXPECT_EQ((*r)->Valdrine, c.valdrine) << c.what;
        EXPECT_TRUE(same(place("912p06.e12").where(**r), c.wantTiles)) << c.what;
        EXPECT_TRUE(same(place("912p07.e13").where(**r), second)) << c.what;
    }
}

TEST_F(LoaderTest, LongerImageIsCutToTheChip) {
    auto big = image(0x4000, 5);
    auto members = fullSet({"912r03.c4"});
    members.push_back({"912r03.c4", big, true});
    auto r = assets::Load({zip("long.zip", members)});
    ASSERT_TRUE(r);
    EXPECT_TRUE(same(place("912r03.c4").where(**r), big));
    EXPECT_TRUE(same(place("912r04.c14").where(**r), imageFor("912r04.c14")));
}

// The table lists 912p02.k18 before 912n09.f1, so the order in the message comes from sorting and
// not from the table.
TEST_F(LoaderTest, MissingNamesAreSortedPrimaryNames) {
    auto members = fullSet({"912n09.f1", "912p02.k18"});
    auto r = assets::Load({zip("m.zip", members)});
    ASSERT_FALSE(r);
    EXPECT_EQ(assets::Text(r.error()), "missing ROM files: 912n09.f1 912p02.k18");

    // An archive without members is still a valid one: it misses every chip, just as an empty list
    // of paths does, and is no open error.
    testsupport::WriteEmptyZip(dir.Path() / "empty.zip");
    const std::vector<std::string> all = {"912n08.h19", "912n09.f1",  "912n10.e14", "912n11.e15",
                                          "912n12.e16", "912p01.k17", "912p02.k18", "912p06.e12",
                                          "912p07.e13", "912r03.c4",  "912r04.c14", "912r05.c15"};
    EXPECT_EQ(missingOf(assets::Load({})), all);
    EXPECT_EQ(missingOf(assets::Load({(dir.Path() / "empty.zip").string()})), all);
}

// Damage to one member must not fail the whole archive: the chip is reported as missing, or an
// earlier copy of it is kept. Offset 0x1FFF is the last byte of the 0x2000 in the member, so a
// checksum that stopped short would not notice the change.
TEST_F(LoaderTest, UnreadableMembersAreSkipped) {
    struct Case {
        std::string what;
        bool deflate;
        std::function<void(const fs::path&)> damage;
    };
    const std::vector<Case> cases = {
        {"bad checksum, stored", false,
         [](const fs::path& p) { testsupport::FlipMemberByte(p, "912r03.c4", 0x1FFF); }},
        {"bad data, deflated", true,
         [](const fs::path& p) { testsupport::FlipMemberByte(p, "912r03.c4", 40); }},
        {"unknown method", false,
         [](const fs::path& p) { testsupport::SetMemberMethod(p, "912r03.c4", 0x7777); }},
        {"encrypted flag", false, [](const fs::path& p) { testsupport::SetMemberFlags(p, "912r03.c4", 1); }},
    };
    auto good = zip("good.zip", fullSet());
    for (const auto& c : cases) {
        auto members = fullSet({"912r03.c4"});
        // Seed 7 gives contents unlike those in good.zip, so the comparison below shows which copy
        // was loaded.
        members.push_back({"912r03.c4", image(0x2000, 7), c.deflate});
        auto bad = zip("bad.zip", members);
        c.damage(bad);
        EXPECT_EQ(missingOf(assets::Load({bad})), std::vector<std::string>{"912r03.c4"}) << c.what;
        // A skipped member leaves an earlier archive's copy in place.
        auto r = assets::Load({good, bad});
        ASSERT_TRUE(r) << c.what;
        EXPECT_TRUE(same(place("912r03.c4").where(**r), imageFor("912r03.c4"))) << c.what;
    }
}

// A member is refused if either its real or its stated size is over the limit. The stated size
// alone cannot be relied on: one case claims 0x2000 bytes but inflates to eight times the limit.
// In the opposite case the data would fit, yet the claim is enough to have it skipped.
TEST_F(LoaderTest, OversizedMembersAreSkipped) {
    constexpr auto limit = assets::MaxMemberSize;
    struct Case {
        std::string what;
        std::size_t real;
        std::size_t stated;  // 0: the real size
        bool loads;
    };
    const Case cases[] = {
        {"at the bound", limit, 0, true},
        {"one byte beyond", limit + 1, 0, false},
        {"far beyond", 8 * limit, 0, false},
        {"stated small, really huge", 8 * limit, 0x2000, false},
        {"stated huge, really small", 0x2000, 8 * limit, false},
    };
    for (const auto& c : cases) {
        auto content = image(0x2000, 9);
        // Pads the chip's contents with zeros up to the wanted size, so the first 0x2000 bytes
        // stay the same and can be compared after any load that succeeds.
        content.resize(c.real);
        auto members = fullSet({"912r03.c4"});
        members.push_back({"912r03.c4", std::move(content), true});
        auto path = zip("big.zip", members);
        // Changed only after the archive is written, so that the stated size disagrees with the
        // data.
        if (c.stated) testsupport::SetMemberSize(path, "912r03.c4", static_cast<uint32_t>(c.stated));
        auto r = assets::Load({path});
        // missingOf fails the test on an open error, so this also checks that an oversized member
        // is skipped without the archive being rejected.
        EXPECT_EQ(missingOf(r).empty(), c.loads) << c.what;
        if (r) {
            EXPECT_TRUE(same(place("912r03.c4").where(**r), image(0x2000, 9))) << c.what;
        }
    }
}

TEST_F(LoaderTest, ArchivesThatCannotBeOpened) {
    auto good = zip("good.zip", fullSet());
    auto notZip = dir.Path() / "notes.zip";
    testsupport::WriteBytes(notZip, {'n', 'o', 't', ' ', 'a', ' ', 'z', 'i', 'p'});
    auto emptyFile = dir.Path() / "nothing.zip";
    testsupport::WriteBytes(emptyFile, {});
    auto truncated = dir.Path() / "cut.zip";
    auto bytes = testsupport::ReadBytes(good);
    // A zip keeps its directory and end record at the end, so cutting off the second half removes
    // both.
    bytes.resize(bytes.size() / 2);
    testsupport::WriteBytes(truncated, bytes);
    auto brokenDir = zip("broken.zip", fullSet());
    testsupport::BreakCentralDirectory(brokenDir);
    auto folder = dir.Path() / "folder.zip";
    fs::create_directory(folder);

    struct Case {
        std::vector<std::string> paths;
        std::string archive;
        std::string cause;  // "" when any cause will do
    };
    // The archive name in an error is the last element of the path as UTF-8, without the folder or
    // a trailing slash. Where the cause is left empty, the loop only asks that there be one.
    std::vector<Case> cases = {
        {{(dir.Path() / "nope/game.zip").string()}, "game.zip", "No such file"},
        {{(dir.Path() / "game.zip/").string()}, "game.zip", "No such file"},
        {{files::Utf8(dir.Path() / files::Utf8Path("r\xc3\xb6m \xc3\x9f.zip"))}, "r\xc3\xb6m \xc3\x9f.zip", "No such file"},
        {{notZip.string()}, "notes.zip", "Not a zip archive"},
        {{emptyFile.string()}, "nothing.zip", "Not a zip archive"},
        {{truncated.string()}, "cut.zip", ""},
        {{brokenDir}, "broken.zip", ""},
        {{folder.string()}, "folder.zip", "Is a folder"},
        // Archives read before a failing one are discarded; none after it is tried.
        {{good, notZip.string(), (dir.Path() / "gone.zip").string()}, "notes.zip", "Not a zip archive"},
    };
    bool realPipe = false;
#ifndef _WIN32
    // Opening a FIFO for reading normally blocks until something writes to it, so a loader that
    // opened the path before looking at its type would hang here.
    auto fifo = dir.Path() / "pipe.zip";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    cases.push_back({{fifo.string()}, "pipe.zip", "Not a regular file"});
    // Node's file system under WebAssembly makes a plain file for a FIFO;
    // the case means something only where the pipe is one.
    realPipe = std::filesystem::is_fifo(fifo);
#endif
    for (const auto& c : cases) {
        if (c.archive == "pipe.zip" && !realPipe) continue;
        auto r = assets::Load(c.paths);
        ASSERT_FALSE(r) << c.paths.back();
        auto* e = std::get_if<assets::OpenError>(&r.error());
        // Stops the test before e is used if the error is of another kind, such as missing files.
        ASSERT_NE(e, nullptr) << assets::Text(r.error());
        EXPECT_EQ(e->Archive, c.archive);
        EXPECT_FALSE(e->Cause.empty());
        if (!c.cause.empty()) {
            EXPECT_EQ(e->Cause, c.cause) << c.archive;
        }
        // The readable text is made of the two fields alone, joined by a colon and a space.
        EXPECT_EQ(assets::Text(r.error()), e->Archive + ": " + e->Cause);
    }
}

// The folder and file names contain UTF-8 sequences of two and three bytes, written as escapes so
// that they do not depend on the encoding of the source. Finding one chip's contents is enough to
// show that the archive was opened and read.
TEST_F(LoaderTest, PathWithNonAsciiCharacters) {
    auto sub = dir.Path() / "r\xc3\xb6ms \xe2\x98\x85";
    fs::create_directory(sub);
    auto path = sub / "t\xc3\xb8rvik.zip";
    testsupport::WriteZip(path, fullSet());
    auto r = assets::Load({path.string()});
    ASSERT_TRUE(r) << assets::Text(r.error());
    EXPECT_TRUE(same(place("912n08.h19").where(**r), imageFor("912n08.h19")));
}

// Separators at the end are dropped before the last element is taken, so "/a//b.zip//" gives
// "b.zip". A path made only of separators gives "/", and an empty one gives ".", so the result is
// not empty in any of these cases.
TEST(BaseName, LastElementIgnoringTrailingSeparators) {
    const std::pair<std::string, std::string> cases[] = {
        {"game.zip", "game.zip"},
        {"dir/game.zip", "game.zip"},
        {"dir/game.zip/", "game.zip"},
        {"/a//b.zip//", "b.zip"},
        {"/", "/"},
        {"///", "/"},
        {"", "."},
    };
    for (const auto& [path, want] : cases) EXPECT_EQ(assets::BaseName(path), want) << path;
}

}  // namespace
