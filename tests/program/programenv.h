#pragma once
// Running the built program in a test: where it is, and the surroundings it
// gets: scratch configuration and home folders, sound into a file, and the
// libraries kept loaded for LeakSanitizer (see keeploaded.cpp).
#include <string>

#include "program/process.h"
#include "support/zipfixture.h"

namespace programtest {

inline const std::string program = TORVIK_PROGRAM;

EnvChanges programEnvironment(const testsupport::TempDir& dir);

// Where SDL's disk audio driver writes in that environment.
std::string soundFile(const testsupport::TempDir& dir);

}  // namespace programtest
