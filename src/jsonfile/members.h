#pragma once
// Reading the few known members out of a small JSON settings-like file, at a
// cost linear in the text's length whatever members it holds.
#include <cstddef>
#include <nlohmann/json.hpp>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

namespace jsonfile {

// A top-level member whose name is one of those asked for.
struct Member {
    std::size_t Name;      // index of the matching name
    nlohmann::json Value;  // null, a bool, a number or a string
};

// Reads text as exactly one JSON object and returns its top-level members
// whose names are among names, matched without regard to ASCII letter case,
// in the order they appear (a repeated member appears each time). Members
// holding an object or an array are left out, as are all others, and none of
// them is built. Nothing when the text is anything but one valid object:
// invalid JSON, invalid UTF-8, a NUL byte anywhere, or any text after it.
std::optional<std::vector<Member>> ReadMembers(std::string_view text,
                                               std::span<const std::string_view> names);

// Whether a and b are equal when ASCII letters are compared without case.
bool SameIgnoringCase(std::string_view a, std::string_view b);

}  // namespace jsonfile
