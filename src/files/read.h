#pragma once
// Reading a small file whole, bounded, without ever waiting on it.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace files {

// Far above any file of ours (a few hundred bytes); reading more would only
// cost memory and time.
inline constexpr std::size_t MaxFileSize = std::size_t{1} << 20;

// The file's bytes, or nothing when it is absent, unreadable, not a regular
// file (a folder, a FIFO, a device) or larger than maxSize.
std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxSize = MaxFileSize);

}  // namespace files
