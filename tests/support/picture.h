#pragma once
// Picture checks for tests: compare a canvas's hash and, on a mismatch, write
// it as <name>.png in the test's working folder so a person can look at it.
#include <cstdint>
#include <string>

#include "canvas/canvas.h"

namespace testsupport {

// Adds a test failure naming the actual hash and the PNG written when the
// canvas's hash differs from want.
void ExpectPicture(const canvas::Canvas& c, uint64_t want, const std::string& name);

// Writes the canvas as <name>.png in the test's working folder; returns the path.
std::string SavePicture(const canvas::Canvas& c, const std::string& name);

}  // namespace testsupport
