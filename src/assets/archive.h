#pragma once
// Reading chip images out of one zip archive (internal to the loader).
#include <cstdint>
#include <expected>
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "assets/loader.h"

namespace assets {

// Member contents by key.
using Contents = std::map<std::string, std::vector<uint8_t>, std::less<>>;

// The key a member is known by: the last element of its name ('/' and '\'
// both separate), lower-cased, with every '-' removed.
std::string memberKey(std::string_view name);

// Reads, in directory order, every member whose key is in `wanted` into
// `into`, replacing what an earlier member stored under the same key. Members
// that cannot be read whole (bad checksum, unknown method, encrypted, larger
// than MaxMemberSize) are skipped. Fails only when the archive cannot be opened.
std::expected<void, OpenError> readArchive(const std::string& path,
                                           const std::set<std::string, std::less<>>& wanted, Contents& into);

}  // namespace assets
