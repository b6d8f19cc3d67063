#pragma once
// One environment variable set, or removed, while this lives; the old value
// comes back afterwards.
#include <optional>
#include <string>

namespace testsupport {

// The variables naming the configuration base folder and the home folder.
#ifdef _WIN32
inline constexpr const char* ConfigVariable = "AppData";
inline constexpr const char* HomeVariable = "USERPROFILE";
#else
inline constexpr const char* ConfigVariable = "XDG_CONFIG_HOME";
inline constexpr const char* HomeVariable = "HOME";
#endif

class ScopedEnv {
public:
    ScopedEnv(std::string name, const std::optional<std::string>& value);
    ~ScopedEnv();
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> saved_;
};

}  // namespace testsupport
