#pragma once
// Running part of a test where permission bits bind, even when the tests run
// as root (as CI does).
#include <functional>

namespace testsupport {

// Runs body as a user without root's rights: directly when this process is
// not root, else in a forked child that first gives up its rights. Returns
// body's result, which must lie in 0 to 127, or -1 when the child could not
// give up root or did not end normally.
int WithoutRoot(const std::function<int()>& body);

}  // namespace testsupport
