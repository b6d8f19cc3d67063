/*
 * Checks the search for the ROM archives and the message shown when loading them fails. The tests
 * follow the path of the data: the process's locations become an ordered list of folders, the
 * folders are searched for archives, and the paths found are combined with the loader's error into
 * text. Folder lists are compared as plain values, while the searches and real loads run in
 * scratch folders. Expected paths go through native(), so the same tables hold on systems with
 * different separators.
 */
#include "cabinet/discovery.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <optional>

#include "files/path.h"
#include "support/env.h"
#include "support/zipfixture.h"

namespace {

namespace fs = std::filesystem;
using Strings = std::vector<std::string>;

// Paths spelled with the system's own separator, as the program gives them
// ("/a/b" is "\\a\\b" on Windows).
std::string native(const std::string& path) { return files::Utf8(files::Utf8Path(path).make_preferred()); }
// Works on a copy, because make_preferred rewrites a path in place.
std::string native(const fs::path& path) { return files::Utf8(fs::path(path).make_preferred()); }
Strings native(const Strings& paths) {
    Strings out;
    for (const auto& p : paths) out.push_back(native(p));
    return out;
}

// The expected order is the current folder, then the executable's folder D, D/roms, Resources
// beside D, the folder three levels above D, the installed share folder, the data folder and home.
// Order matters, since it decides which archive comes first.
TEST(SearchDirs, FoldersAroundTheExecutableThenHome) {
    struct Case {
        cabinet::Locations where;
        Strings want;
    };
    // An empty location drops its entries, down to "." alone when nothing is known. Climbing stops
    // at the root: three levels above /opt/t/bin would pass it, so "/" is expected. The share
    // folder appears for executables in bin or games, but not for /a/b/c/d. Dots, doubled slashes
    // and a trailing slash are normalised away, so /a/./b//../c/bin becomes /a/c/bin.
    const Case cases[] = {
        {{"/a/b/c/d/torvik", "/home/u", ""},
         {".", "/a/b/c/d", "/a/b/c/d/roms", "/a/b/c/Resources", "/a", "/home/u"}},
        // Installed: the prefix's share folder, then the user's data folder.
        {{"/opt/t/bin/torvik", "/home/u", "/home/u/.local/share/"},
         {".", "/opt/t/bin", "/opt/t/bin/roms", "/opt/t/Resources", "/", "/opt/t/share/torvik/roms",
          "/home/u/.local/share/torvik/roms", "/home/u"}},
        {{"/usr/games/torvik", "/home/u", "/home/u/.local/share"},
         {".", "/usr/games", "/usr/games/roms", "/usr/Resources", "/", "/usr/share/torvik/roms",
          "/home/u/.local/share/torvik/roms", "/home/u"}},
        {{"", "/home/u", "/data"}, {".", "/data/torvik/roms", "/home/u"}},
        {{"/a/./b//../c/bin/torvik", "/home/u", ""},
         {".", "/a/c/bin", "/a/c/bin/roms", "/a/c/Resources", "/", "/a/c/share/torvik/roms", "/home/u"}},
        {{"/opt/torvik", "", ""}, {".", "/opt", "/opt/roms", "/Resources", "/"}},
        {{"", "/home/u", ""}, {".", "/home/u"}},
        {{"", "", ""}, {"."}},
    };
    for (const auto& c : cases) EXPECT_EQ(native(cabinet::searchDirs(c.where)), native(c.want)) << c.where.Executable;
}

TEST(SearchDirs, ProcessLocationsNameThisProgramAndHome) {
    auto where = cabinet::ProcessLocations();
    // The stem is compared so that an .exe suffix makes no difference.
    EXPECT_EQ(fs::path(where.Executable).stem(), "cabinet_tests");

    testsupport::TempDir home;
    // The locations are read from the environment at each call, so the next call sees the replaced
    // home folder.
    testsupport::ScopedEnv env(testsupport::HomeVariable, home.Path().string());
    EXPECT_EQ(cabinet::ProcessLocations().Home, home.Path().string());
    // The data folder: XDG_DATA_HOME when absolute, else under the home folder.
    struct dataCase {
        // No value means the variable is unset, which is a different case from being set to an
        // empty string. Both fall back to the home folder.
        std::optional<std::string> xdg;
        std::string want;
    };
    const dataCase dataCases[] = {
        {std::nullopt, native(home.Path() / ".local/share")},
        {"", native(home.Path() / ".local/share")},
        {"relative/data", native(home.Path() / ".local/share")},
#ifdef _WIN32
        {"C:\\srv\\data", "C:\\srv\\data"},
#else
        {"/srv/data", "/srv/data"},
#endif
    };
    for (const auto& d : dataCases) {
        testsupport::ScopedEnv data("XDG_DATA_HOME", d.xdg);
        EXPECT_EQ(native(cabinet::ProcessLocations().DataHome), d.want) << d.xdg.value_or("(unset)");
    }
}

// Each folder is tried for torvik.zip before valdrine.zip, and a hit reached through two folders
// is listed once.
TEST(FindROMs, EveryExistingCandidateOnceInSearchOrder) {
    // Inside a scratch folder T: the executable's folder D is T/p/q/r/bin
    // (so installed under the prefix T/p/q/r), the data folder T/data, the
    // home folder T/home; the current folder differs per case.
    const std::string bin = "p/q/r/bin";
    struct Case {
        std::string what;
        std::string cwd;
        std::string home;
        Strings files;    // archives to make, relative to T
        Strings folders;  // folders named like archives
        Strings want;     // relative to T
    };
    // The archives are listed for creation in an order unlike the expected one, so a result in
    // creation order would fail. In the case with all eight folders, p is three levels above
    // p/q/r/bin. When home is also the current folder, the same archive is reached twice but
    // expected once.
    const std::vector<Case> cases = {
        {"started beside the archive", bin, "home", {bin + "/torvik.zip"}, {}, {bin + "/torvik.zip"}},
        {"both names",
         "work",
         "home",
         {bin + "/valdrine.zip", bin + "/torvik.zip"},
         {},
         {bin + "/torvik.zip", bin + "/valdrine.zip"}},
        {"beside and in roms",
         "work",
         "home",
         {bin + "/roms/torvik.zip", bin + "/torvik.zip"},
         {},
         {bin + "/torvik.zip", bin + "/roms/torvik.zip"}},
        {"all eight folders",
         "work",
         "home",
         {"home/valdrine.zip", "data/torvik/roms/torvik.zip", "p/q/r/share/torvik/roms/valdrine.zip",
          "p/torvik.zip", "p/q/r/Resources/torvik.zip", bin + "/roms/valdrine.zip", bin + "/torvik.zip",
          "work/valdrine.zip"},
         {},
         {"work/valdrine.zip", bin + "/torvik.zip", bin + "/roms/valdrine.zip", "p/q/r/Resources/torvik.zip",
          "p/torvik.zip", "p/q/r/share/torvik/roms/valdrine.zip", "data/torvik/roms/torvik.zip",
          "home/valdrine.zip"}},
        {"home is the current folder", "home", "home", {"home/torvik.zip"}, {}, {"home/torvik.zip"}},
        {"a folder counts", "work", "home", {}, {"home/torvik.zip"}, {"home/torvik.zip"}},
        {"nothing anywhere", "work", "home", {}, {}, {}},
        {"a stray name is no candidate", "work", "home", {"work/torvik.zip.bak", bin + "/torvik.zip.d"}, {}, {}},
#ifndef _WIN32
        // Windows' file names ignore case, so there it is the archive.
        {"another case is another name", "work", "home", {bin + "/Torvik.zip"}, {}, {}},
#endif
    };
    for (const auto& c : cases) {
        testsupport::TempDir t;
        const auto& T = t.Path();
        // The current folder and the executable's folder have to exist even in cases that put no
        // archive there.
        for (const auto* d : {"work", "home", "p/q/r/bin"}) fs::create_directories(T / d);
        for (const auto& f : c.files) {
            fs::create_directories((T / f).parent_path());
            // One byte is no valid zip: the search goes by name and existence, and leaves the
            // contents to the loader.
            testsupport::WriteBytes(T / f, {'x'});
        }
        for (const auto& f : c.folders) fs::create_directories(T / f);
        Strings want;
        // A hit in the current folder is expected under its full path too, not relative to ".".
        for (const auto& w : c.want) want.push_back(native(T / w));

        // Declared after the scratch folder, so it is destroyed first and the folder is no longer
        // current when it is removed.
        testsupport::ScopedCwd cwd(T / c.cwd);
        cabinet::Locations where{(T / bin / "torvik").string(), (T / c.home).string(), (T / "data").string()};
        EXPECT_EQ(cabinet::FindROMs(where), want) << c.what;
    }
}

// With no path found the error does not matter and the advice on placing the zip is given.
// Otherwise an open error is quoted, and a missing error lists the archives and then the absent
// chips.
TEST(RomProblem, ThreeForms) {
    const assets::MissingError five{{"912n08.h19", "912n09.f1", "912n10.e14", "912n11.e15", "912n12.e16"}};
    // Exactly four names fill a row. The break follows every fourth name, even the last, so this
    // text ends in a newline while the one for five names does not.
    const assets::MissingError four{{"912n08.h19", "912n09.f1", "912n10.e14", "912n11.e15"}};
    const assets::MissingError one{{"912r03.c4"}};
    const assets::OpenError absent{"game.zip", "No such file"};
    struct Case {
        assets::LoadError err;
        Strings paths;
        std::string want;
    };
    const std::string notFound =
        "ROM set not found.\n\nPut torvik.zip next to\ntorvik.exe, or drag the zip\nonto the exe.";
    // Archives are shown by their last path component, also when the path ends in a slash:
    // "C/valdrine.zip/" is shown as valdrine.zip.
    const std::vector<Case> cases = {
        {five, {}, notFound},
        {absent, {}, notFound},
        {absent, {"dir/game.zip"}, "Could not load the ROMs:\ngame.zip: No such file"},
        {five,
         {"/roms/torvik.zip"},
         "Found:\n  torvik.zip\n\nbut these files are missing:\n"
         " 912n08.h19 912n09.f1 912n10.e14 912n11.e15\n 912n12.e16"},
        {four,
         {"/roms/torvik.zip", "C/valdrine.zip/"},
         "Found:\n  torvik.zip\n  valdrine.zip\n\nbut these files are missing:\n"
         " 912n08.h19 912n09.f1 912n10.e14 912n11.e15\n"},
        {one, {"a.zip"}, "Found:\n  a.zip\n\nbut these files are missing:\n 912r03.c4"},
    };
    for (const auto& c : cases) EXPECT_EQ(cabinet::romProblem(c.err, c.paths), c.want);
}

TEST(RomProblem, EightNamesMakeTwoFullLines) {
    const assets::MissingError eight{{"a", "b", "c", "d", "e", "f", "g", "h"}};
    EXPECT_EQ(cabinet::romProblem(eight, {"x.zip"}),
              "Found:\n  x.zip\n\nbut these files are missing:\n a b c d\n e f g h\n");
}

// Feeds the loader's own errors to the message, so the hand-made errors above cannot drift from
// what loading reports.
TEST(RomProblem, FromRealLoads) {
    testsupport::TempDir t;
    auto absent = (t.Path() / "nope.zip").string();
    auto r = assets::Load({absent});
    ASSERT_FALSE(r);
    EXPECT_EQ(cabinet::romProblem(r.error(), {absent}), "Could not load the ROMs:\nnope.zip: No such file");

    auto found = t.Path() / "torvik.zip";
    // One of the twelve chips is present, so eleven names are expected in rows of four, four and
    // three.
    testsupport::WriteZip(found, {{"912r03.c4", std::vector<uint8_t>(0x2000)}});
    r = assets::Load({found.string()});
    ASSERT_FALSE(r);
    EXPECT_EQ(cabinet::romProblem(r.error(), {found.string()}),
              "Found:\n  torvik.zip\n\nbut these files are missing:\n"
              " 912n08.h19 912n09.f1 912n10.e14 912n11.e15\n"
              " 912n12.e16 912p01.k17 912p02.k18 912p06.e12\n"
              " 912p07.e13 912r04.c14 912r05.c15");
}

}  // namespace
