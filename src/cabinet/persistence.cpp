/*
 * Settles the file paths once in the constructor; the load and save methods then only test them.
 * An empty path turns a call into a no-op, or into default settings, and a cleared keep flag stops
 * writing alone. Statistics are also skipped while the tracker is not dirty.
 */
#include "cabinet/persistence.h"

#include <cstdio>

#include "files/path.h"

namespace cabinet {

Persistence::Persistence(const Session& s, uint64_t romSet) {
    if (!s.HasFolder) return;
    // configFile's UTF-8 text becomes a path through Utf8Path: a plain
    // conversion would read it in the system's narrow code page on Windows.
    const auto file = [&s](std::string_view name) {
        return s.Folder.empty() ? files::Utf8Path(configFile(name)) : s.Folder / name;
    };
    if (s.Settings != FileUse::Ignore) settingsFile = file("settings.json");
    if (s.Stats != FileUse::Ignore) statsFile = file("stats.json");
    keepSettings = s.Settings == FileUse::ReadWrite;
    keepStats = s.Stats == FileUse::ReadWrite;
    // An empty base has to stay empty: with the ROM set's name appended it would become a relative
    // path, and SlotPath would no longer report that there is no folder.
    if (const std::filesystem::path states = file("states"); !states.empty())
        statesFolder = states / romSetName(romSet);
    shotsFolder = file("screenshots");
}

settings Persistence::LoadSettings() const {
    return settingsFile.empty() ? settings{} : loadSettings(settingsFile);
}

void Persistence::SaveSettings(const settings& s) const {
    if (settingsFile.empty() || !keepSettings) return;
    static_cast<void>(writeSettings(settingsFile, s));
}

void Persistence::LoadStats(stats::Tracker& tr) const {
    if (!statsFile.empty()) tr.Load(statsFile);
}

void Persistence::SaveStats(stats::Tracker& tr) const {
    if (statsFile.empty() || !keepStats || !tr.Dirty) return;
    static_cast<void>(makeFolders(statsFile.parent_path()));
    static_cast<void>(tr.Save(statsFile));
}

std::filesystem::path Persistence::SlotPath(int n) const {
    if (statesFolder.empty()) return {};
    return statesFolder / ("slot" + std::to_string(n) + ".state");
}

std::string romSetName(uint64_t fingerprint) {
    // Sixteen digits and the terminating zero; 0x2a becomes 000000000000002a, so names keep one
    // length.
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
    return hex;
}

}  // namespace cabinet
