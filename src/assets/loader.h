#pragma once
// Reads the twelve chip images out of the user's zip archives into a ROMs record.
#include <cstddef>
#include <expected>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "assets/roms.h"

namespace assets {

// Some chip images were not found: their primary names, sorted by byte order.
struct MissingError {
    std::vector<std::string> Missing;
    std::string Error() const;  // "missing ROM files: " and the names, one blank apart
};

// An archive could not be opened; nothing of the load is kept.
struct OpenError {
    std::string Archive;        // the archive's base name
    std::string Cause;          // why the open failed
    std::string Error() const;  // "<Archive>: <Cause>"
};

using LoadError = std::variant<OpenError, MissingError>;

// The error's own text.
std::string Text(const LoadError& err);

// Members are kept only up to this many decompressed bytes; a larger one, by
// its stated size or by what reading it yields, is skipped unread or
// half-read. It is 64 times the largest chip, so no real image comes near it,
// and it caps what one hostile member (a zip bomb) can make us inflate.
inline constexpr std::size_t MaxMemberSize = std::size_t{1} << 20;

// What one archive may cost, far above a real ROM set (twelve members, 144
// KiB) yet small enough that any archive is answered in milliseconds: an
// archive beyond one of these fails as a whole with an OpenError that says
// which. The directory's limits hold before the archive is opened, summed
// over every end record the zip library would try, so that its own reading
// of the directory is bounded too; the last one counts every compressed byte
// read (as each member's directory entry states it) and every byte inflated,
// which also bounds many directory entries sharing one member's data.
inline constexpr std::size_t MaxEntries = 4096;
inline constexpr std::size_t MaxDirectorySize = std::size_t{1} << 20;
inline constexpr std::size_t MaxArchiveWork = std::size_t{8} << 20;

// Reads the archives in order, later members overriding earlier ones under the
// same key, and fills the record. The record lives on the heap because the
// board keeps pointing into it for the life of the program.
std::expected<std::unique_ptr<ROMs>, LoadError> Load(const std::vector<std::string>& paths);

// The last element of a path, trailing separators ignored: "dir/game.zip/"
// names "game.zip". "" names "." and a path of separators only names "/".
std::string BaseName(const std::string& path);

}  // namespace assets
