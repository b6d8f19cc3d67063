#pragma once
// Zip archives made by tests: whole ones written with libzip, and damaged ones
// made by patching what libzip wrote. Also a scratch folder to put them in.
#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

namespace testsupport {

struct ZipMember {
    std::string Name;
    std::vector<uint8_t> Data;
    bool Deflate = false;  // stored otherwise
};

// Writes the members, in order, as a zip archive at path. libzip refuses two
// members of exactly the same name; names that differ only in case are fine.
void WriteZip(const std::filesystem::path& path, const std::vector<ZipMember>& members);

// A valid archive without members, which libzip itself does not write.
void WriteEmptyZip(const std::filesystem::path& path);

// Damage to one member of an archive made by WriteZip. Each patch is applied
// to the member's local header and to its central directory entry alike, so
// the archive stays self-consistent apart from the damage itself.
void SetMemberMethod(const std::filesystem::path& path, const std::string& member, uint16_t method);
void SetMemberFlags(const std::filesystem::path& path, const std::string& member, uint16_t flags);
void SetMemberSize(const std::filesystem::path& path, const std::string& member, uint32_t size);
// Inverts the byte at `at` of the member's stored data, breaking its checksum.
void FlipMemberByte(const std::filesystem::path& path, const std::string& member, std::size_t at);
// Overwrites the signature of the first central directory entry.
void BreakCentralDirectory(const std::filesystem::path& path);

std::vector<uint8_t> ReadBytes(const std::filesystem::path& path);
void WriteBytes(const std::filesystem::path& path, const std::vector<uint8_t>& bytes);

// A fresh folder under the system's temporary folder (symbolic links
// resolved), removed with its contents when this goes.
class TempDir {
public:
    TempDir();
    ~TempDir();
    TempDir(const TempDir&) = delete;
    TempDir& operator=(const TempDir&) = delete;
    const std::filesystem::path& Path() const { return path_; }

private:
    std::filesystem::path path_;
};

// Makes dir the current folder until this goes.
class ScopedCwd {
public:
    explicit ScopedCwd(const std::filesystem::path& dir);
    ~ScopedCwd();
    ScopedCwd(const ScopedCwd&) = delete;
    ScopedCwd& operator=(const ScopedCwd&) = delete;

private:
    std::filesystem::path saved_;
};

}  // namespace testsupport
