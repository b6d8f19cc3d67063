#pragma once
// Where the program meets the system's names for files: paths as UTF-8 text,
// the program's own location, folder creation and exclusive creation.
#include <cstdio>
#include <expected>
#include <filesystem>
#include <string>
#include <string_view>

namespace files {

// A path from UTF-8 text, the encoding of every name the program takes or
// shows (on Windows the system's names are UTF-16; elsewhere bytes as given).
std::filesystem::path Utf8Path(std::string_view utf8);

// The path as UTF-8 text.
std::string Utf8(const std::filesystem::path& path);

// The running executable's path, empty when the system does not tell.
std::string ExecutablePath();

// Opens a file like std::fopen, with a path of any spelling the system takes.
std::FILE* OpenFile(const std::filesystem::path& path, const char* mode);

// Creates dir and any missing parents, like mkdir -p with mode 0755 (less the
// umask); a drive or share at the start is taken as it is.
std::expected<void, std::string> MakeFolders(const std::filesystem::path& dir);

enum class Created { New, Exists, Failed };

// Creates path as a new empty file, never opening one that exists; two
// processes racing for one name never both get New.
Created CreateNewFile(const std::filesystem::path& path);

}  // namespace files
