/*
 * Wraps the file operations that differ between Windows and POSIX behind one set of functions,
 * with texts in UTF-8 on the Windows side. Utf8Path and Utf8 convert between text and paths, and
 * the Windows branch also uses Utf8 for its results and error messages. Failures come back as an
 * empty string, a null FILE pointer, an error text or a Created value, according to the function.
 */
#include "files/path.h"

#include <cerrno>
#include <cstring>
#include <system_error>

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>

#include <vector>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace files {

namespace fs = std::filesystem;

#ifdef _WIN32

fs::path Utf8Path(std::string_view utf8) {
    // A path built from plain char would be read in the ANSI code page on Windows; char8_t marks
    // the bytes as UTF-8.
    return fs::path(std::u8string(reinterpret_cast<const char8_t*>(utf8.data()), utf8.size()));
}

std::string Utf8(const fs::path& path) {
    const std::u8string text = path.u8string();
    return std::string(reinterpret_cast<const char*>(text.data()), text.size());
}

std::string ExecutablePath() {
    // Long paths may exceed MAX_PATH: grow until the name fits.
    std::vector<wchar_t> name(MAX_PATH);
    for (;;) {
        const DWORD n = GetModuleFileNameW(nullptr, name.data(), static_cast<DWORD>(name.size()));
        if (n == 0) return {};
        // A truncated name returns the full buffer size, so only a smaller n means that the whole
        // path arrived.
        if (n < name.size()) return Utf8(fs::path(std::wstring(name.data(), n)));
        // Ends the doubling, which goes from 260 up to 33280, beyond the longest path Windows
        // allows.
        if (name.size() >= 32768) return {};
        name.resize(name.size() * 2);
    }
}

std::FILE* OpenFile(const fs::path& path, const char* mode) {
    const std::wstring wideMode(mode, mode + std::strlen(mode));
    return _wfopen(path.c_str(), wideMode.c_str());
}

std::expected<void, std::string> MakeFolders(const fs::path& dir) {
    // Starts from the root, such as C:\, so that only the folders below it are created.
    fs::path made = dir.root_path();
    for (const fs::path& part : dir.relative_path()) {
        made /= part;
        if (CreateDirectoryW(made.c_str(), nullptr)) continue;
        // Read before is_directory, whose own system calls may overwrite the last error.
        const DWORD err = GetLastError();
        std::error_code ec;
        // An existing folder can also be reported as access denied, so both errors are settled by
        // looking at what is there. A plain file of that name still fails.
        if ((err == ERROR_ALREADY_EXISTS || err == ERROR_ACCESS_DENIED) && fs::is_directory(made, ec)) continue;
        return std::unexpected(Utf8(made) + ": create folder: " +
                               std::system_category().message(static_cast<int>(err)));
    }
    return {};
}

Created CreateNewFile(const fs::path& path) {
    // CREATE_NEW fails when any file of the name exists, atomically.
    HANDLE h = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h != INVALID_HANDLE_VALUE) {
        CloseHandle(h);
        return Created::New;
    }
    const DWORD err = GetLastError();
    return err == ERROR_FILE_EXISTS || err == ERROR_ALREADY_EXISTS ? Created::Exists : Created::Failed;
}

#else

fs::path Utf8Path(std::string_view utf8) { return fs::path(utf8); }

std::string Utf8(const fs::path& path) { return path.string(); }

std::string ExecutablePath() {
    std::error_code ec;
    // On Linux this link points to the running program; where it cannot be read the result is
    // empty.
    auto exe = fs::read_symlink("/proc/self/exe", ec);
    return ec ? std::string() : exe.string();
}

std::FILE* OpenFile(const fs::path& path, const char* mode) { return std::fopen(path.c_str(), mode); }

std::expected<void, std::string> MakeFolders(const fs::path& dir) {
    // An absolute path yields "/" as its first part; mkdir reports that it exists and the loop
    // goes on. An empty path creates nothing and succeeds.
    fs::path made;
    for (const fs::path& part : dir) {
        made /= part;
        if (::mkdir(made.c_str(), 0755) == 0) continue;
        // Saved at once, because is_directory may change errno before the message is built.
        const int err = errno;
        std::error_code ec;
        if (err == EEXIST && fs::is_directory(made, ec)) continue;
        return std::unexpected(made.string() + ": create folder: " + std::strerror(err));
    }
    return {};
}

Created CreateNewFile(const fs::path& path) {
    // O_EXCL with O_CREAT makes the existence check and the creation one step, so of two callers
    // only one gets New.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd >= 0) {
        ::close(fd);
        return Created::New;
    }
    return errno == EEXIST ? Created::Exists : Created::Failed;
}

#endif

}  // namespace files
