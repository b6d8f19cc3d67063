#pragma once
// Reading chip images out of one zip archive (internal to the loader).
#include <cstdint>
#include <expected>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "assets/loader.h"

namespace assets {

// Member contents by key, each cut to the bytes the loader keeps of it.
using Contents = std::map<std::string, std::vector<uint8_t>, std::less<>>;

// The keys worth reading, each with the number of leading bytes worth keeping.
using Wanted = std::map<std::string, std::size_t, std::less<>>;

// The key a member is known by: the last element of its name ('/' and '\'
// both separate), lower-cased, with every '-' removed.
std::string memberKey(std::string_view name);

// Reads, in directory order, every member whose key is wanted into `into`,
// keeping its first bytes and replacing what an earlier member stored under
// the same key. Members that cannot be read whole (bad checksum, unknown
// method, encrypted, larger than MaxMemberSize) are skipped. Fails when the
// archive cannot be opened or goes beyond one of the loader's limits.
std::expected<void, OpenError> readArchive(const std::string& path, const Wanted& wanted, Contents& into);

// Why the archive's end records promise more directory than MaxEntries and
// MaxDirectorySize allow, summed over every end record the zip library would
// read; nothing when they do not, or when the file holds none (the library
// then names the failure itself).
std::optional<std::string> directoryTooLarge(const std::string& path);

// The causes an archive beyond the loader's limits fails with.
std::string tooManyMembers();
std::string directoryTooBig();
std::string tooMuchToInflate();

}  // namespace assets
