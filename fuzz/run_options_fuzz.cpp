// Command lines: the arguments are the input split at NUL bytes. Every line
// gives options or a reason. (A reason quotes the argument it refuses as
// given, line breaks and all, so it is not checked for being one line.)
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "cmd/torvik/run_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<std::string> args;
    std::string arg;
    for (size_t i = 0; i < size; i++) {
        if (data[i] == 0) {
            args.push_back(arg);
            arg.clear();
        } else {
            arg += static_cast<char>(data[i]);
        }
    }
    args.push_back(arg);
    auto o = torvik::ParseRunOptions(args);
    if (!o && o.error().empty()) __builtin_trap();
    if (o && o->Frames < -1) __builtin_trap();
    return 0;
}
