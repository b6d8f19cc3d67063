/*
 * Changes a variable of the whole process for one scope, then restores its earlier value or its
 * absence.
 */
#include "support/env.h"

#include <cstdlib>

namespace testsupport {

namespace {

void set(const std::string& name, const std::optional<std::string>& value) {
#ifdef _WIN32
    // An empty value removes the variable.
    ::_putenv_s(name.c_str(), value ? value->c_str() : "");
#else
    if (value)
        ::setenv(name.c_str(), value->c_str(), 1);
    else
        ::unsetenv(name.c_str());
#endif
}

}  // namespace

ScopedEnv::ScopedEnv(std::string name, const std::optional<std::string>& value) : name_(std::move(name)) {
    // Copied before the change, which may invalidate the pointer. An unset variable leaves saved_
    // empty, so the destructor removes it.
    if (const char* was = std::getenv(name_.c_str())) saved_ = was;
    set(name_, value);
}

ScopedEnv::~ScopedEnv() { set(name_, saved_); }

}  // namespace testsupport
