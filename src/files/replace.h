#pragma once
// Replacing a user's file so that a crash, a kill or a full disk during the
// write never leaves it truncated: the bytes go to a temporary file in the
// same folder, which is flushed to disk and then renamed over the target.
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// Writes bytes to path with permission bits 0644 (less the process's umask).
// On failure the file at path is left as it was and no temporary file remains.
std::expected<void, std::string> ReplaceFile(const std::filesystem::path& path, std::string_view bytes);

}  // namespace files
