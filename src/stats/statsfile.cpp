/*
 * Stores the all-time counters as a JSON object and reads them back. One table ties each key to
 * its member of Counts, and both Encode and Decode go through it, so a counter added there is
 * saved and loaded alike. Loading is lenient: whatever is absent or unusable leaves the counter as
 * it was.
 */
#include <array>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "jsonfile/members.h"
#include "files/read.h"
#include "files/replace.h"
#include "stats/tracker.h"

namespace stats {

namespace {

struct field {
    std::string_view name;
    int64_t Counts::*member;
};

constexpr std::array<field, 6> fields{{
    {"Games", &Counts::Games},
    {"Kicks", &Counts::Kicks},
    {"Jumps", &Counts::Jumps},
    {"Foes", &Counts::Foes},
    {"BestScore", &Counts::BestScore},
    {"BestFoes", &Counts::BestFoes},
}};

// Same order as fields, because Decode uses a name's position here as an index into that table.
constexpr std::array<std::string_view, fields.size()> fieldNames = [] {
    std::array<std::string_view, fields.size()> names;
    for (std::size_t i = 0; i < fields.size(); ++i) names[i] = fields[i].name;
    return names;
}();

// The value as a counter, or nothing when it is not an integer of the counter's range.
std::optional<int64_t> counter(const nlohmann::json& v) {
    // Tested first because the library counts unsigned numbers as integers too, and one above the
    // int64_t maximum must be refused, not converted.
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    return std::nullopt;
}

}  // namespace

std::string Encode(const Counts& life) {
    // The ordered variant keeps the keys in table order instead of sorting them.
    nlohmann::ordered_json j = nlohmann::ordered_json::object();
    for (const field& f : fields) j[std::string(f.name)] = life.*f.member;
    return j.dump(1);
}

void Decode(std::string_view text, Counts& life) {
    auto members = jsonfile::ReadMembers(text, fieldNames);
    if (!members) return;
    // In file order, so the last valid value of a repeated key wins.
    for (const jsonfile::Member& m : *members)
        if (auto v = counter(m.Value)) life.*fields[m.Name].member = *v;
}

std::expected<void, std::string> Tracker::Save(const std::filesystem::path& path) {
    std::string text;
    try {
        text = Encode(Life);
    } catch (const std::exception& e) {
        return std::unexpected(path.string() + ": encode: " + e.what());
    }
    auto written = files::ReplaceFile(path, text);
    if (!written) return written;
    // Cleared only once the file is replaced, so after a failed save the counters still count as
    // unsaved.
    Dirty = false;
    return {};
}

void Tracker::Load(const std::filesystem::path& path) {
    if (auto text = files::ReadFile(path)) Decode(*text, Life);
}

}  // namespace stats
