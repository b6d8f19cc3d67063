#pragma once
// Where the cabinet's files live and the writing of its two JSON files:
// settings.json and stats.json in the session's folder (the configuration
// folder unless a host names its own), the save state slots of the running
// ROM set and the screenshots folder beside them.
#include <cstdint>
#include <filesystem>
#include <string>

#include "cabinet/session.h"
#include "cabinet/settings.h"
#include "stats/tracker.h"

namespace cabinet {

class Persistence {
public:
    Persistence() = default;
    // The files of session s for the ROM set with this fingerprint; found
    // once, here. Without a folder every path is empty and nothing is read
    // or written.
    Persistence(const Session& s, uint64_t romSet);

    // The saved settings over the defaults (the defaults when not read).
    settings LoadSettings() const;
    // Replaces settings.json when the session writes it; a failed write
    // leaves the old file, and the caller's values stay for the next save.
    void SaveSettings(const settings& s) const;
    // The saved statistics into the tracker, when the session reads them.
    void LoadStats(stats::Tracker& tr) const;
    // Writes stats.json when the tracker has changes and the session writes
    // it; a failed save leaves Dirty set, so the next period tries again.
    void SaveStats(stats::Tracker& tr) const;

    // The path of a save state slot; empty without a folder.
    std::filesystem::path SlotPath(int n) const;
    // The screenshots folder; empty without a folder.
    const std::filesystem::path& ShotsFolder() const { return shotsFolder; }

private:
    std::filesystem::path settingsFile, statsFile;  // empty: not read nor written
    bool keepSettings = true, keepStats = true;      // false: read at start, never written
    std::filesystem::path statesFolder, shotsFolder;
};

// The folder name of a ROM set's save states: its fingerprint as 16 hex digits.
std::string romSetName(uint64_t fingerprint);

}  // namespace cabinet
