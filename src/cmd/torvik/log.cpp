#include "cmd/torvik/log.h"

#include <cstdio>
#include <string>

namespace torvik {

namespace {

std::string oneLine(std::string_view text) {
    std::string line;
    bool blank = false;
    for (char c : text) {
        if (c == ' ' || c == '\n' || c == '\r' || c == '\t') {
            blank = !line.empty();
            continue;
        }
        if (blank) line += ' ';
        blank = false;
        line += c;
    }
    return line;
}

void write(std::string_view prefix, std::string_view text) {
    const std::string line = std::string(prefix) + oneLine(text) + '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

void LogLine(std::string_view text) { write("torvik: ", text); }

void LogFatal(std::string_view text) { write("torvik: fatal: ", text); }

}  // namespace torvik
