#include "support/unprivileged.h"

#include <sys/wait.h>
#include <unistd.h>

namespace testsupport {

int WithoutRoot(const std::function<int()>& body) {
    if (::geteuid() != 0) return body();
    const pid_t child = ::fork();
    if (child < 0) return -1;
    if (child == 0) {
        constexpr int nobody = 65534;
        if (::setgid(nobody) != 0 || ::setuid(nobody) != 0) ::_exit(255);
        ::_exit(body());
    }
    int status = 0;
    if (::waitpid(child, &status, 0) != child || !WIFEXITED(status) || WEXITSTATUS(status) > 127) return -1;
    return WEXITSTATUS(status);
}

}  // namespace testsupport
