/*
 * Finds the user's settings file, reads it over the defaults and writes it back in a fixed form.
 * Loading passes the file's text to decode, which changes only the fields whose members hold
 * usable values, and then brings View into range. Writing makes the folder first, then hands the
 * text from encodeSettings to ReplaceFile. Both directions share memberNames and banks, so the two
 * tables must stay in step with the enum.
 */
#include "cabinet/settings.h"

#include <array>
#include <limits>
#include <nlohmann/json.hpp>

#include "jsonfile/members.h"
#include "files/path.h"
#include "files/read.h"
#include "files/replace.h"

namespace cabinet {

namespace fs = std::filesystem;

namespace {

// The values index memberNames, and the banks must stay consecutive because m - dsw1 indexes
// banks: dsw3 is 4, and 4 - 2 = 2 picks DSW3.
enum member : std::size_t { view, plus, dsw1, dsw2, dsw3 };
constexpr std::array<std::string_view, 5> memberNames = {"View", "Plus", "DSW1", "DSW2", "DSW3"};

constexpr std::array<std::optional<int> settings::*, 3> banks = {&settings::DSW1, &settings::DSW2,
                                                                 &settings::DSW3};

// The value as an int, or nothing when it is not a whole number of int's range.
std::optional<int> wholeNumber(const nlohmann::json& v) {
    // Unsigned goes first because is_number_integer is true for it too: 18446744073709551615 read
    // as int64_t would become -1 and pass the range check below.
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int>::max())) return std::nullopt;
        return static_cast<int>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < std::numeric_limits<int>::min() || i > std::numeric_limits<int>::max()) return std::nullopt;
        return static_cast<int>(i);
    }
    return std::nullopt;
}

void decode(std::string_view text, settings& s) {
    const auto members = jsonfile::ReadMembers(text, memberNames);
    if (!members) return;
    for (const jsonfile::Member& m : *members) {
        switch (m.Name) {
            case view:
                if (auto v = wholeNumber(m.Value)) s.View = *v;
                break;
            case plus:
                if (m.Value.is_boolean()) s.Plus = m.Value.get<bool>();
                break;
            // The three banks. A null clears a number set by an earlier duplicate, while a value
            // of the wrong type leaves that number standing.
            default:
                if (m.Value.is_null())
                    (s.*banks[m.Name - dsw1]).reset();
                else if (auto v = wholeNumber(m.Value))
                    s.*banks[m.Name - dsw1] = *v;
        }
    }
}

}  // namespace

std::expected<void, std::string> makeFolders(const fs::path& dir) { return files::MakeFolders(dir); }

std::string configFile(std::string_view name, const files::EnvLookup& env) {
    fs::path base;
#if defined(_WIN32)
    const char* appData = env("AppData");
    if (!appData || !*appData) return {};
    base = files::Utf8Path(appData);
#elif defined(__APPLE__)
    const std::string home = files::HomeFolder(env);
    if (home.empty()) return {};
    base = files::Utf8Path(home) / "Library" / "Application Support";
#else
    // An empty or relative value fails is_absolute and falls back to the home folder, as if the
    // variable were not set.
    if (const char* xdg = env("XDG_CONFIG_HOME"); xdg && files::Utf8Path(xdg).is_absolute()) {
        base = files::Utf8Path(xdg);
    } else {
        const std::string home = files::HomeFolder(env);
        if (home.empty()) return {};
        base = files::Utf8Path(home) / ".config";
    }
#endif
    return files::Utf8(base / "torvik" / name);
}

std::string configFile(std::string_view name) { return configFile(name, files::ProcessEnv()); }

settings loadSettings(const fs::path& path) {
    settings s;
    if (auto text = files::ReadFile(path)) decode(*text, s);
    // Checked after decoding, so a View of 1 followed by a View of 7 gives 0, not 1.
    if (s.View != 0 && s.View != 1) s.View = 0;
    return s;
}

settings loadSettings() {
    const std::string path = configFile("settings.json");
    return path.empty() ? settings{} : loadSettings(files::Utf8Path(path));
}

uint8_t bankByte(int bank) { return static_cast<uint8_t>(bank & 0xFF); }

std::string encodeSettings(const settings& s) {
    // ordered_json keeps insertion order; the plain json type would sort the names and put DSW1
    // first.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    j["View"] = s.View == 1 ? 1 : 0;
    j["Plus"] = s.Plus;
    for (std::size_t m : {dsw1, dsw2, dsw3}) {
        const std::optional<int>& b = s.*banks[m - dsw1];
        j[std::string(memberNames[m])] = b ? nlohmann::ordered_json(bankByte(*b)) : nlohmann::ordered_json();
    }
    return j.dump(1);
}

std::expected<void, std::string> writeSettings(const fs::path& path, const settings& s) {
    // A bare file name has no parent, so there is no folder to make.
    if (path.has_parent_path())
        if (auto made = makeFolders(path.parent_path()); !made) return made;
    return files::ReplaceFile(path, encodeSettings(s));
}

}  // namespace cabinet
