#include "files/home.h"

#include <cstdlib>

#ifdef _WIN32
#include <map>
#include <memory>

#include "files/path.h"
#else
#include <pwd.h>
#include <unistd.h>

#include <array>
#endif

namespace files {

#ifdef _WIN32

EnvLookup ProcessEnv() {
    // The narrow environment is in the ANSI code page; the wide one, made
    // UTF-8, holds every name. The lookup keeps the texts it hands out.
    auto texts = std::make_shared<std::map<std::string, std::string, std::less<>>>();
    return [texts](const char* name) -> const char* {
        const std::string key(name);
        const wchar_t* value = _wgetenv(Utf8Path(key).c_str());
        if (!value) return nullptr;
        auto& text = (*texts)[key];
        text = Utf8(std::filesystem::path(value));
        return text.c_str();
    };
}

std::string HomeFolder(const EnvLookup& env) {
    if (const char* home = env("USERPROFILE"); home && *home) return home;
    return {};
}

#else

EnvLookup ProcessEnv() {
    return [](const char* name) { return static_cast<const char*>(std::getenv(name)); };
}

std::string HomeFolder(const EnvLookup& env) {
    if (const char* home = env("HOME"); home && *home) return home;
    std::array<char, 4096> buf;
    passwd pw;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &pw, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir)
        return found->pw_dir;
    return {};
}

#endif

}  // namespace files
