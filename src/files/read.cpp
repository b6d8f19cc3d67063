#include "files/read.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>

namespace files {

namespace {

struct fileCloser {
    int fd;
    ~fileCloser() { ::close(fd); }
};

// Reads to the end, at most maxSize bytes. The size may change while reading;
// one byte beyond the bound shows that the file has grown past it.
std::optional<std::string> readAll(int fd, std::size_t expected, std::size_t maxSize) {
    std::string bytes(expected + 1, '\0');
    std::size_t have = 0;
    for (;;) {
        if (have == bytes.size()) {
            if (have > maxSize) return std::nullopt;
            bytes.resize(std::min(maxSize + 1, have * 2 + 4096));
        }
        const ssize_t n = ::read(fd, bytes.data() + have, bytes.size() - have);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return std::nullopt;
        if (n == 0) break;
        have += static_cast<std::size_t>(n);
    }
    if (have > maxSize) return std::nullopt;
    bytes.resize(have);
    return bytes;
}

}  // namespace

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

}  // namespace files
