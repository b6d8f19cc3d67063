#include "files/home.h"

#include <cstdlib>

#ifndef _WIN32
#include <pwd.h>
#include <unistd.h>

#include <array>
#endif

namespace files {

EnvLookup ProcessEnv() {
    return [](const char* name) { return static_cast<const char*>(std::getenv(name)); };
}

std::string HomeFolder(const EnvLookup& env) {
    if (const char* home = env("HOME"); home && *home) return home;
#ifndef _WIN32
    std::array<char, 4096> buf;
    passwd pw;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
#endif
    return {};
}

}  // namespace files
