/*
 * Turns the process's locations into an ordered list of folders, probes each for the candidate
 * archive names, and words a failed load for the user. The overloads without arguments fill in the
 * real locations, so the search itself depends only on its argument, the working folder and the
 * disk. Paths travel as UTF-8 strings and are cleaned before they are compared.
 */
#include "cabinet/discovery.h"

#include <algorithm>
#include <array>
#include <filesystem>

#include "files/home.h"
#include "files/path.h"

namespace cabinet {

namespace fs = std::filesystem;

namespace {

constexpr std::array<const char*, 2> candidateNames = {"torvik.zip", "valdrine.zip"};

// Lexically cleaned, without a trailing separator: "/a/b/.." is "/a".
std::string clean(const fs::path& p) {
    // Works on the text alone: the disk is not consulted and symbolic links are not resolved.
    std::string s = files::Utf8(p.lexically_normal());
    while (s.size() > 1 && s.back() == fs::path::preferred_separator) s.pop_back();
    // A bare executable name has an empty parent path, which becomes the current folder here.
    return s.empty() ? "." : s;
}

}  // namespace

Locations ProcessLocations() {
    Locations where;
    where.Executable = files::ExecutablePath();
    const auto env = files::ProcessEnv();
    where.Home = files::HomeFolder(env);
    // A relative XDG_DATA_HOME is to be ignored, as the base directory rules say.
    if (const char* data = env("XDG_DATA_HOME"); data && files::Utf8Path(data).is_absolute())
        where.DataHome = data;
    else if (!where.Home.empty())
        where.DataHome = clean(files::Utf8Path(where.Home) / ".local" / "share");
    return where;
}

std::vector<std::string> searchDirs(const Locations& where) {
    std::vector<std::string> dirs = {"."};
    if (!where.Executable.empty()) {
        fs::path d = files::Utf8Path(clean(files::Utf8Path(where.Executable).parent_path()));
        dirs.push_back(files::Utf8(d));
        dirs.push_back(clean(d / "roms"));
        dirs.push_back(clean(d / ".." / "Resources"));
        // Three levels up leaves a macOS bundle: from /Apps/T.app/Contents/MacOS this gives /Apps,
        // the folder holding the bundle.
        dirs.push_back(clean(d / ".." / ".." / ".."));
        // An installed program shares its prefix with the data it was installed with.
        if (d.filename() == "bin" || d.filename() == "games") dirs.push_back(clean(d / ".." / "share" / "torvik" / "roms"));
    }
    if (!where.DataHome.empty()) dirs.push_back(clean(files::Utf8Path(where.DataHome) / "torvik" / "roms"));
    if (!where.Home.empty()) dirs.push_back(where.Home);
    return dirs;
}

std::vector<std::string> searchDirs() { return searchDirs(ProcessLocations()); }

std::vector<std::string> FindROMs(const Locations& where) {
    std::vector<std::string> found;
    for (const auto& dir : searchDirs(where)) {
        for (const char* name : candidateNames) {
            std::error_code ec;
            // Made absolute so that "." and the executable's folder give the same text when they
            // are the same place, which the duplicate test below relies on.
            auto abs = fs::absolute(files::Utf8Path(dir) / name, ec);
            if (ec) continue;
            auto path = clean(abs);
            if (std::ranges::find(found, path) != found.end()) continue;
            // This form of status reports through ec instead of throwing, so a folder that cannot
            // be read does not end the search.
            if (!fs::exists(fs::status(files::Utf8Path(path), ec))) continue;
            found.push_back(path);
        }
    }
    return found;
}

std::vector<std::string> FindROMs() { return FindROMs(ProcessLocations()); }

std::string romProblem(const assets::LoadError& err, const std::vector<std::string>& paths) {
    if (paths.empty())
        return "ROM set not found.\n\nPut torvik.zip next to\ntorvik.exe, or drag the zip\nonto the exe.";
    const auto* missing = std::get_if<assets::MissingError>(&err);
    if (!missing) return "Could not load the ROMs:\n" + assets::Text(err);

    std::string msg = "Found:\n";
    for (const auto& path : paths) msg += "  " + assets::BaseName(path) + "\n";
    msg += "\nbut these files are missing:\n";
    for (std::size_t i = 0; i < missing->Missing.size(); ++i) {
        msg += " " + missing->Missing[i];
        // Breaks after indexes 3, 7 and so on: five names give a row of four and a row of one.
        if (i % 4 == 3) msg += "\n";
    }
    return msg;
}

std::string OneLine(std::string_view text) {
    std::string line;
    // A gap is written only when another character follows, so "\n a\n\n b " becomes "a b".
    bool gap = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            gap = !line.empty();
            continue;
        }
        if (gap) line += ' ';
        gap = false;
        line += c;
    }
    return line;
}

}  // namespace cabinet
