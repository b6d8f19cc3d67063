#include "files/read.h"

#ifdef _WIN32
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <cerrno>
#include <new>

namespace files {

namespace {

#ifdef _WIN32
using handle = HANDLE;

struct fileCloser {
    HANDLE h;
    ~fileCloser() { CloseHandle(h); }
};

// Like read(2): the count read, 0 at the end, -1 on failure.
long long readSome(HANDLE h, char* into, std::size_t size) {
    DWORD got = 0;
    const DWORD want = static_cast<DWORD>(std::min<std::size_t>(size, 1u << 30));
    if (!::ReadFile(h, into, want, &got, nullptr)) return -1;
    return got;
}
#else
using handle = int;

struct fileCloser {
    int fd;
    ~fileCloser() { ::close(fd); }
};

long long readSome(int fd, char* into, std::size_t size) {
    for (;;) {
        const ssize_t n = ::read(fd, into, size);
        if (n < 0 && errno == EINTR) continue;
        return n;
    }
}
#endif

// Reads to the end, at most maxSize bytes. The size may change while reading;
// one byte beyond the bound shows that the file has grown past it.
std::optional<std::string> readAll(handle fd, std::size_t expected, std::size_t maxSize) {
    std::string bytes(expected + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxSize) return std::nullopt;
            bytes.resize(std::min(maxSize + 1, have * 2 + 4096));
        }
        const long long n = readSome(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > maxSize) return std::nullopt;
    bytes.resize(have);
    return bytes;
}

}  // namespace

#ifdef _WIN32

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxSize) {
    // Others may go on reading, writing, renaming or deleting the file meanwhile.
    const HANDLE h = CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                                 nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (h == INVALID_HANDLE_VALUE) return std::nullopt;
    fileCloser closer{h};
    // Only files on disk: a console, a pipe or a device could wait forever.
    if (GetFileType(h) != FILE_TYPE_DISK) return std::nullopt;
    BY_HANDLE_FILE_INFORMATION info;
    if (!GetFileInformationByHandle(h, &info) || (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY))
        return std::nullopt;
    const unsigned long long size = (static_cast<unsigned long long>(info.nFileSizeHigh) << 32) | info.nFileSizeLow;
    if (size > maxSize) return std::nullopt;

    try {
        return readAll(h, static_cast<std::size_t>(size), maxSize);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

#else

std::optional<std::string> ReadFile(const std::filesystem::path& path, std::size_t maxSize) {
    // Not blocking: opening a FIFO would otherwise wait for a writer forever.
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0) return std::nullopt;
    fileCloser closer{fd};
    struct stat st;
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    if (st.st_size < 0 || static_cast<std::size_t>(st.st_size) > maxSize) return std::nullopt;

    try {
        return readAll(fd, static_cast<std::size_t>(st.st_size), maxSize);
    } catch (const std::bad_alloc&) {
        return std::nullopt;
    }
}

#endif

}  // namespace files
