/*
 * Creates a new file beside the target, writes and flushes the bytes there, closes it and then
 * moves it over the target, which stays untouched until its new content is complete. The Windows
 * and POSIX halves follow the same sequence and share the naming of the temporary file. The first
 * step that fails leaves its name in step and its code in err; with a step set, the temporary file
 * is deleted and the message is built from both.
 */
#include "files/replace.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#undef ReplaceFile  // windows.h's name for ReplaceFileW; ours is files::ReplaceFile

#include <algorithm>
#include <system_error>

#include "files/path.h"
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace files {

namespace {

#ifdef _WIN32
long processId() { return static_cast<long>(GetCurrentProcessId()); }
#else
long processId() { return static_cast<long>(::getpid()); }
#endif

// A name beside the target that no other writer is using; exclusive creation proves it.
std::filesystem::path tempName(const std::filesystem::path& path, unsigned attempt) {
    // The process id separates processes, the tick separates calls and the attempt separates
    // retries within one call, even if the clock has not moved. For attempt 0 of process 12 at
    // tick 0x3f, a target a.ini gives a.ini.tmp-12-3f-0.
    auto tick = static_cast<unsigned long long>(std::chrono::steady_clock::now().time_since_epoch().count());
    char suffix[64];
    std::snprintf(suffix, sizeof suffix, ".tmp-%ld-%llx-%u", processId(), tick, attempt);
    std::filesystem::path tmp = path;
    // Appends to the file name itself, where /= would start a new path component; the result stays
    // in the target's folder, as a rename needs both names on one file system.
    tmp += suffix;
    return tmp;
}

}  // namespace

#ifdef _WIN32

namespace {

std::string failure(const std::filesystem::path& path, const char* what, DWORD err) {
    return Utf8(path) + ": " + what + ": " + std::system_category().message(static_cast<int>(err));
}

bool writeAll(HANDLE h, std::string_view bytes) {
    while (!bytes.empty()) {
        DWORD wrote = 0;
        // WriteFile counts in 32 bits, so a larger size would be cut by the cast; 2.5 GiB goes out
        // as 1, 1 and 0.5 GiB.
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        if (!WriteFile(h, bytes.data(), chunk, &wrote, nullptr)) return false;
        bytes.remove_prefix(wrote);
    }
    return true;
}

}  // namespace

std::expected<void, std::string> ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    constexpr unsigned attempts = 16;
    std::filesystem::path tmp;
    HANDLE h = INVALID_HANDLE_VALUE;
    for (unsigned i = 0; i < attempts && h == INVALID_HANDLE_VALUE; i++) {
        tmp = tempName(path, i);
        h = CreateFileW(tmp.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE && GetLastError() != ERROR_FILE_EXISTS)
            return std::unexpected(failure(path, "create temporary file", GetLastError()));
    }
    if (h == INVALID_HANDLE_VALUE) return std::unexpected(failure(path, "create temporary file", ERROR_FILE_EXISTS));

    const char* step = nullptr;
    if (!writeAll(h, bytes))
        step = "write";
    else if (!FlushFileBuffers(h))
        step = "sync";
    DWORD err = step ? GetLastError() : 0;
    // Closed even after a failure, and before the move: the handle was opened without sharing,
    // which would block renaming or deleting the file. A close error counts only if nothing failed
    // earlier.
    if (!CloseHandle(h) && !step) {
        step = "close";
        err = GetLastError();
    }
    // Write-through: the call returns once the new name is on disk.
    if (!step && !MoveFileExW(tmp.c_str(), path.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        step = "replace";
        err = GetLastError();
    }
    if (step) {
        DeleteFileW(tmp.c_str());
        return std::unexpected(failure(path, step, err));
    }
    return {};
}

#else

namespace {

std::string failure(const std::filesystem::path& path, const char* what, int err) {
    return path.string() + ": " + what + ": " + std::strerror(err);
}

bool writeAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // write may take fewer bytes than offered, so the loop goes on with the rest; after EINTR
        // nothing was taken and the same bytes are offered again.
        ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

// Makes the rename itself durable; a folder that cannot be synced is no error.
void syncFolder(const std::filesystem::path& path) {
    std::filesystem::path dir = path.parent_path();
    // A bare name such as a.ini has no parent path; its folder is the current one.
    if (dir.empty()) dir = ".";
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::expected<void, std::string> ReplaceFile(const std::filesystem::path& path, std::string_view bytes) {
    // Renaming over a device or a FIFO would put a plain file in its place
    // (as root, even /dev/null); only plain files are replaced.
    if (struct stat st; ::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode))
        return std::unexpected(path.string() + ": not a regular file");
    constexpr unsigned attempts = 16;
    std::filesystem::path tmp;
    int fd = -1;
    for (unsigned i = 0; i < attempts && fd < 0; i++) {
        tmp = tempName(path, i);
        fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd < 0 && errno != EEXIST) return std::unexpected(failure(path, "create temporary file", errno));
    }
    if (fd < 0) return std::unexpected(failure(path, "create temporary file", EEXIST));

    const char* step = nullptr;
    if (!writeAll(fd, bytes))
        step = "write";
    else if (::fsync(fd) != 0)
        step = "sync";
    int err = step ? errno : 0;
    if (::close(fd) != 0 && !step) {
        step = "close";
        err = errno;
    }
    if (!step && ::rename(tmp.c_str(), path.c_str()) != 0) {
        step = "replace";
        err = errno;
    }
    if (step) {
        ::unlink(tmp.c_str());
        return std::unexpected(failure(path, step, err));
    }
    // The new content is already in place here, so the outcome of this sync does not change the
    // result.
    syncFolder(path);
    return {};
}

#endif

}  // namespace files
