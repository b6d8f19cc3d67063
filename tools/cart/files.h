#pragma once
// Whole-file reads and writes for the build-time tools.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace carttools {

std::optional<std::string> ReadText(const std::string& path);

// Writes beside the target and renames over it, so that a failed write
// leaves no half-written file behind. False on failure.
bool WriteFile(const std::string& path, const void* data, size_t size);
inline bool WriteFile(const std::string& path, const std::vector<uint8_t>& bytes) {
    return WriteFile(path, bytes.data(), bytes.size());
}
inline bool WriteFile(const std::string& path, const std::string& text) {
    return WriteFile(path, text.data(), text.size());
}

}  // namespace carttools
