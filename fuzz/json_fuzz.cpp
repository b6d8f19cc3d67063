// Settings and statistics files against nlohmann's own parse of the same
// text: the members it reads at the top level, in order, under the files'
// rules (names without regard to case, the last valid value of a member
// counts, anything but one valid object changes nothing) must give what the
// program's readers give.
#include <cstddef>
#include <cstdint>
#include <limits>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

#include "cabinet/settings.h"
#include "jsonfile/members.h"
#include "scratch.h"
#include "stats/tracker.h"

namespace {

using json = nlohmann::json;

// The top-level members holding a scalar, in file order; nothing when the
// text is not one valid object.
std::optional<std::vector<std::pair<std::string, json>>> members(const std::string& text) {
    // nlohmann's lexer takes a NUL byte as the end of the input, so "{}" followed by a NUL and
    // junk would parse as a valid object. A NUL anywhere therefore makes the text invalid here.
    if (text.find('\0') != std::string::npos) return std::nullopt;
    std::vector<std::pair<std::string, json>> found;
    std::string key;
    // Members are gathered during the parse because the finished object sorts its names and keeps
    // one value for each, which loses order and repeats. Members of the outer object arrive at
    // depth 1: {"a":1,"b":{"c":2}} records only a, since c is at depth 2.
    json::parser_callback_t keep = [&](int depth, json::parse_event_t event, json& parsed) {
        if (depth == 1 && event == json::parse_event_t::key) key = parsed.get<std::string>();
        if (depth == 1 && event == json::parse_event_t::value && !parsed.is_structured())
            found.emplace_back(key, parsed);
        return true;
    };
    json whole;
    try {
        whole = json::parse(text, keep);
    } catch (const json::exception&) {
        return std::nullopt;
    }
    // Scalars in a top-level array also arrive at depth 1, with key still empty; this drops what
    // they put in found.
    if (!whole.is_object()) return std::nullopt;
    return found;
}

// Non-negative integers are stored unsigned and also answer to is_number_integer, so they are
// tested first. Comparing as uint64_t keeps 9223372036854775808 from wrapping to a negative. That
// branch does not look at lo, so lo must not be above zero. 1.0 and 1e2 parse as floats and give
// nothing.
std::optional<int64_t> whole(const json& v, int64_t lo, int64_t hi) {
    if (v.is_number_unsigned()) {
        const auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) return std::nullopt;
        return static_cast<int64_t>(u);
    }
    if (v.is_number_integer()) {
        const auto i = v.get<int64_t>();
        if (i < lo || i > hi) return std::nullopt;
        return i;
    }
    return std::nullopt;
}

void checkStats(const std::string& text, const std::optional<std::vector<std::pair<std::string, json>>>& m) {
    // Six different nonzero values let the comparison catch a reader that clears or swaps a field.
    const stats::Counts start{1, 2, 3, 4, 5, 6};
    stats::Counts want = start;
    if (m) {
        const std::pair<std::string_view, int64_t stats::Counts::*> fields[] = {
            {"Games", &stats::Counts::Games}, {"Kicks", &stats::Counts::Kicks},
            {"Jumps", &stats::Counts::Jumps}, {"Foes", &stats::Counts::Foes},
            {"BestScore", &stats::Counts::BestScore}, {"BestFoes", &stats::Counts::BestFoes}};
        // {"Games":7,"games":"x","GAMES":-2} sets 7, keeps it past the string, then ends at -2.
        for (const auto& [key, value] : *m)
            for (const auto& [name, member] : fields)
                if (jsonfile::SameIgnoringCase(key, name))
                    if (auto v = whole(value, std::numeric_limits<int64_t>::min(),
                                       std::numeric_limits<int64_t>::max()))
                        want.*member = *v;
    }
    stats::Counts got = start;
    stats::Decode(text, got);
    if (!(got == want)) __builtin_trap();
}

void checkSettings(const std::string& text, const std::optional<std::vector<std::pair<std::string, json>>>& m) {
    static const fuzzing::Scratch scratch;
    cabinet::settings want;
    if (m) {
        constexpr int64_t lo = std::numeric_limits<int>::min(), hi = std::numeric_limits<int>::max();
        std::optional<int> cabinet::settings::* banks[] = {&cabinet::settings::DSW1, &cabinet::settings::DSW2,
                                                           &cabinet::settings::DSW3};
        for (const auto& [key, value] : *m) {
            if (jsonfile::SameIgnoringCase(key, "View")) {
                if (auto v = whole(value, lo, hi)) want.View = static_cast<int>(*v);
            } else if (jsonfile::SameIgnoringCase(key, "Plus")) {
                if (value.is_boolean()) want.Plus = value.get<bool>();
            } else {
                for (int i = 0; i < 3; i++) {
                    if (!jsonfile::SameIgnoringCase(key, "DSW" + std::to_string(i + 1))) continue;
                    // A null empties the bank, so {"DSW2":5,"dsw2":null} ends with none; other
                    // unfit values leave the earlier one standing.
                    if (value.is_null())
                        (want.*banks[i]).reset();
                    else if (auto v = whole(value, lo, hi))
                        want.*banks[i] = static_cast<int>(*v);
                }
            }
        }
    }
    // The range rule applies once, to the last int read, not to each value in turn:
    // {"View":1,"View":7} ends at 0, not back at 1.
    if (want.View != 0 && want.View != 1) want.View = 0;
    const std::string path =
        scratch.Write("settings.json", {reinterpret_cast<const uint8_t*>(text.data()), text.size()});
    if (!(cabinet::loadSettings(path) == want)) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string text(reinterpret_cast<const char*>(data), size);
    const auto m = members(text);
    checkStats(text, m);
    checkSettings(text, m);
    return 0;
}
