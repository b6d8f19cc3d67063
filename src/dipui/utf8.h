#pragma once
// Just enough UTF-8 decoding for the font: texts are measured and drawn per
// character, and a malformed byte counts as one character of its own.
#include <cstddef>
#include <string_view>

namespace dipui {

// Decodes the character that starts at byte i (i < s.size()) and returns the
// index of the byte after it. A byte that does not start a well-formed
// sequence decodes as U+FFFD and takes one byte.
size_t nextChar(std::string_view s, size_t i, char32_t& out);

// The number of characters in s, counted as nextChar steps through it.
size_t charCount(std::string_view s);

}  // namespace dipui
