// Archives made to cost much: many directory entries sharing one member, end
// records promising huge directories. Each must fail at once with its cause,
// while archives within the limits load exactly as before.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "assets/chipset.h"
#include "assets/loader.h"
#include "support/craftedzip.h"
#include "support/zipfixture.h"

namespace {

using namespace assetstest;
using testsupport::CraftedEntry;
using testsupport::CraftedZip;
using testsupport::SharedEntries;

const std::string tooMany = "Too many members (over 4096)";
const std::string directoryTooLarge = "Member directory too large (over 1 MiB)";
const std::string tooMuch = "Too much to decompress (over 8 MiB)";

class LimitsTest : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::string write(const std::string& name, const CraftedZip& zip) {
        auto p = dir.Path() / name;
        testsupport::WriteBytes(p, zip.Bytes());
        return p.string();
    }
    // The cause the archive failed with, or "" when it did not fail to open.
    static std::string cause(const std::expected<std::unique_ptr<assets::ROMs>, assets::LoadError>& r) {
        if (r) return "";
        auto* e = std::get_if<assets::OpenError>(&r.error());
        return e ? e->Cause : "";
    }
};

TEST_F(LimitsTest, LimitsAsDocumented) {
    EXPECT_EQ(assets::MaxEntries, 4096u);
    EXPECT_EQ(assets::MaxDirectorySize, std::size_t{1} << 20);
    EXPECT_EQ(assets::MaxArchiveWork, std::size_t{8} << 20);
}

TEST_F(LimitsTest, ThousandsOfEntriesSharingOneMemberFail) {
    // 3000 entries, all "912r03.c4", all inflating the same 1 MiB of zeros:
    // about 3000 MiB to inflate, from a file of 190 KB. The budget stops it
    // after at most MaxArchiveWork bytes, that is eight entries.
    CraftedZip zip;
    zip.Members = {{"912r03.c4", std::vector<uint8_t>(assets::MaxMemberSize), true}};
    zip.Directory = SharedEntries("912r03.c4", 3000);
    auto path = write("shared.zip", zip);
    auto r = assets::Load({path});
    EXPECT_EQ(cause(r), tooMuch);
    if (!r) {
        EXPECT_EQ(assets::Text(r.error()), "shared.zip: " + tooMuch);
    }
}

TEST_F(LimitsTest, TheWorkBudgetInBytes) {
    // Each entry names a stored member of 64 KiB: 64 KiB read plus 64 KiB
    // inflated, so exactly 64 entries fill the budget.
    constexpr std::size_t memberSize = 64 * 1024;
    constexpr std::size_t fit = assets::MaxArchiveWork / (2 * memberSize);
    auto chip = image(memberSize, 3);
    auto full = dir.Path() / "full.zip";
    testsupport::WriteZip(full, fullSet({"912r04.c14"}));
    for (std::size_t entries : {fit, fit + 1}) {
        CraftedZip zip;
        zip.Members = {{"912r04.c14", chip, false}};
        zip.Directory = SharedEntries("912r04.c14", entries);
        auto r = assets::Load({full.string(), write("budget.zip", zip)});
        if (entries == fit) {
            ASSERT_TRUE(r) << assets::Text(r.error());
            EXPECT_TRUE(same(place("912r04.c14").where(**r), chip));
        } else {
            EXPECT_EQ(cause(r), tooMuch);
        }
    }
}

TEST_F(LimitsTest, DirectoriesBeyondTheLimitsFailBeforeReading) {
    auto entries = [](std::size_t n, std::size_t nameLength) {
        std::vector<CraftedEntry> list;
        for (std::size_t i = 0; i < n; ++i) {
            std::string name = std::to_string(i);
            list.push_back({name + std::string(nameLength - name.size(), 'x'), 0});
        }
        return list;
    };
    struct Case {
        std::string what;
        std::size_t count;
        std::size_t nameLength;
        bool zip64;
        std::size_t endCopies;
        std::string cause;  // "" when the archive is within the limits
    };
    const Case cases[] = {
        {"entries at the bound", assets::MaxEntries, 8, false, 0, ""},
        {"one entry too many", assets::MaxEntries + 1, 8, false, 0, tooMany},
        {"zip64, 200000 entries", 200000, 8, true, 0, tooMany},
        {"directory near the bound", 16, 60000, false, 0, ""},
        {"directory over 1 MiB", 20, 60000, false, 0, directoryTooLarge},
        {"zip64, directory over 1 MiB", 20, 60000, true, 0, directoryTooLarge},
        // The zip library reads the directory once for every copy of the end
        // record it finds: 2000 entries read 3 times.
        {"end record copies", 2000, 8, false, 2, tooMany},
    };
    for (const Case& c : cases) {
        CraftedZip zip;
        zip.Members = {{"readme.txt", {'h', 'i'}, false}};
        zip.Directory = entries(c.count, c.nameLength);
        zip.Zip64 = c.zip64;
        zip.EndCopies = c.endCopies;
        auto r = assets::Load({write("dir.zip", zip)});
        EXPECT_EQ(cause(r), c.cause) << c.what;
        if (c.cause.empty()) {
            EXPECT_EQ(missingOf(r).size(), 12u) << c.what;
        }
    }
}

TEST_F(LimitsTest, ASetWrittenByHandLoadsExactly) {
    // Also with its end in zip64 form, which the end record check reads too.
    for (bool zip64 : {false, true}) {
        CraftedZip zip;
        zip.Members = fullSet();
        zip.Zip64 = zip64;
        auto r = assets::Load({write("set.zip", zip)});
        ASSERT_TRUE(r) << zip64 << ": " << assets::Text(r.error());
        for (const auto& c : chipPlaces()) EXPECT_TRUE(same(c.where(**r), imageFor(c.name))) << c.name;
    }
}

}  // namespace
