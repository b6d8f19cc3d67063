/*
 * Calls the body directly when not root, otherwise in a forked child whose exit status carries the
 * result back.
 */
#include "support/unprivileged.h"

#ifndef _WIN32
#include <sys/wait.h>
#include <unistd.h>
#endif

namespace testsupport {

#ifdef _WIN32

// Windows has no root that file permissions let through.
int WithoutRoot(const std::function<int()>& body) { return body(); }

#else

int WithoutRoot(const std::function<int()>& body) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        constexpr int nobody = 65534;
        // The group goes first, since setuid gives up the right to change it; 255 lies above 127,
        // so the parent returns -1.
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(255);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 127) return -1;
    return WEXITSTATUS(status);
}

#endif

}  // namespace testsupport
