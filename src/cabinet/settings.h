#pragma once
// The user's choices kept between runs, "settings.json" in the configuration
// folder: where that folder is, and reading and writing the file.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "files/home.h"

namespace cabinet {

struct settings {
    int View = 0;                         // 0 landscape, 1 classic
    bool Plus = true;                     // plus mode on
    std::optional<int> DSW1, DSW2, DSW3;  // absent: the machine's default bank
    friend bool operator==(const settings&, const settings&) = default;
};

// name inside the configuration folder, the per-user configuration folder
// joined with "torvik"; empty when that cannot be determined. Linux and the
// like: $XDG_CONFIG_HOME when it is an absolute path, else the home folder's
// .config; Windows: %AppData%; macOS: ~/Library/Application Support.
std::string configFile(std::string_view name, const files::EnvLookup& env);
std::string configFile(std::string_view name);

// The settings in the file over the defaults. Member names match without
// regard to case and others are ignored; a member of the wrong type (a
// fraction or a string for View or a bank, a non-bool for Plus, a number
// outside int) is skipped on its own, and null leaves a bank absent; a
// repeated member counts with its last valid value. A file that cannot be
// read, is not a regular file, is larger than 1 MiB or is not exactly one
// valid JSON object changes nothing. A View other than 0 or 1 becomes 0.
settings loadSettings(const std::filesystem::path& path);
// The same from configFile("settings.json"); the defaults when it is empty.
settings loadSettings();

// The byte a bank stands for: its low 8 bits, so 300 is 44 and -1 is 255.
uint8_t bankByte(int bank);

// The written form: one member a line, indented by one blank, in the order
// View, Plus, DSW1, DSW2, DSW3, no line break after the closing brace. View is
// written as 0 or 1 and a bank as its bankByte (null when absent).
std::string encodeSettings(const settings& s);

// Creates dir and any missing parents, like mkdir -p with mode 0755 (less the umask).
std::expected<void, std::string> makeFolders(const std::filesystem::path& dir);

// Creates the file's folder and any missing parents (0755), then replaces the
// file atomically (0644): on failure the old file stays as it was.
std::expected<void, std::string> writeSettings(const std::filesystem::path& path, const settings& s);

}  // namespace cabinet
