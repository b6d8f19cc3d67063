#pragma once
// The command line's meaning: archive paths and the two view switches.
#include <string>
#include <vector>

namespace cabinet {

struct Options {
    std::vector<std::string> Archives{};  // in the order given
    bool Classic = false;
    bool Plus = false;
};

// Reads the arguments after the program name. "-classic"/"--classic" and
// "-plus"/"--plus" set their flags, anywhere and any number of times; every
// other non-empty argument not starting with '-' is an archive path; the rest
// is ignored without a word.
Options ParseOptions(const std::vector<std::string>& args);

}  // namespace cabinet
