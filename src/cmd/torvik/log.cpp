/*
 * Builds each entry as one string, line break included, passes it to standard error in one call
 * and flushes it at once.
 */
#include "cmd/torvik/log.h"

#include <cstdio>
#include <string>

#include "cabinet/discovery.h"

namespace torvik {

namespace {

void write(std::string_view prefix, std::string_view text) {
    const std::string line = std::string(prefix) + cabinet::OneLine(text) + '\n';
    std::fputs(line.c_str(), stderr);
    std::fflush(stderr);
}

}  // namespace

void LogLine(std::string_view text) { write("torvik: ", text); }

void LogFatal(std::string_view text) { write("torvik: fatal: ", text); }

}  // namespace torvik
