#pragma once
// The program's log: standard error, one line per entry.
#include <string_view>

namespace torvik {

// Writes "torvik: " and text as one line, its line breaks and blank runs each
// turned into one blank, so that a multi-line message stays one entry.
void LogLine(std::string_view text);
// The same for an error that ends the program: "torvik: fatal: " and text.
void LogFatal(std::string_view text);

}  // namespace torvik
