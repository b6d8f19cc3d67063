#pragma once
// What `torvik --help` prints: every mode and option on one line, and the
// controls in short.
#include <string_view>

namespace torvik {

std::string_view UsageText();

}  // namespace torvik
