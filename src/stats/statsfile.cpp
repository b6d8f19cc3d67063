#include <array>
#include <cstdint>
#include <fstream>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>

#include "stats/atomicfile.h"
#include "stats/tracker.h"

namespace stats {

namespace {

using json = nlohmann::ordered_json;

// A real statistics file is a few hundred bytes; anything far larger is not
// one, and reading it whole would only cost memory.
constexpr std::streamsize maxFileSize = 1 << 20;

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

char lower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

bool sameIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); i++)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

// The value as a counter, or nothing when it is not an integer of the counter's range.
std::optional<int64_t> counter(const json& v) {
    if (v.is_number_unsigned()) {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) return v.get<int64_t>();
    return std::nullopt;
}

std::optional<std::string> readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::string bytes(static_cast<size_t>(maxFileSize) + 1, '\0');
    in.read(bytes.data(), maxFileSize + 1);
    if (in.bad() || in.gcount() > maxFileSize) return std::nullopt;
    bytes.resize(static_cast<size_t>(in.gcount()));
    return bytes;
}

}  // namespace

std::string Encode(const Counts& life) {
    json j = json::object();
    for (const field& f : fields) j[std::string(f.name)] = life.*f.member;
    return j.dump(1);
}

void Decode(std::string_view text, Counts& life) {
    json j = json::parse(text, nullptr, false);
    if (j.is_discarded() || !j.is_object()) return;
    for (const auto& [key, value] : j.items()) {
        for (const field& f : fields) {
            if (!sameIgnoringCase(key, f.name)) continue;
            if (auto v = counter(value)) life.*f.member = *v;
        }
    }
}

std::expected<void, std::string> Tracker::Save(const std::filesystem::path& path) {
    std::string text;
    try {
        text = Encode(Life);
    } catch (const std::exception& e) {
        return std::unexpected(path.string() + ": encode: " + e.what());
    }
    auto written = ReplaceFile(path, text);
    if (!written) return written;
    Dirty = false;
    return {};
}

void Tracker::Load(const std::filesystem::path& path) {
    try {
        if (auto text = readFile(path)) Decode(*text, Life);
    } catch (const std::exception&) {
        // Unreadable statistics leave the counters as they were.
    }
}

}  // namespace stats
