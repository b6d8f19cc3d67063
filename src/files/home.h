#pragma once
// The user's home folder, from an environment that tests can replace.
#include <functional>
#include <string>

namespace files {

// A getenv-like lookup: the variable's value, or null when it is not set.
using EnvLookup = std::function<const char*(const char*)>;

// The process's own environment.
EnvLookup ProcessEnv();

// HOME (on Windows USERPROFILE) from env when it is set and not empty, else the password database's
// entry for this user; empty when neither names one.
std::string HomeFolder(const EnvLookup& env);

}  // namespace files
