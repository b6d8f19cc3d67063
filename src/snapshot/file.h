#pragma once
// Snapshot files: written atomically, read with a bound on their size.
#include <cstdint>
#include <expected>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "snapshot/reason.h"

namespace snapshot {

// The whole file, unless it is missing, a folder, not a plain file (which
// could block a read), bigger than MaxBytes or unreadable.
std::expected<std::vector<uint8_t>, Reason> ReadFile(const std::filesystem::path& path);

// Replaces the file atomically, creating its folder first if need be; the
// error says what failed, for a log (its toast is Reason::NotSaved).
std::expected<void, std::string> WriteFile(const std::filesystem::path& path, std::span<const uint8_t> bytes);

}  // namespace snapshot
