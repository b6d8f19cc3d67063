/*
 * Sorts the arguments in one pass into archive paths and switches; both switches may end up set,
 * and SessionFor decides between them.
 */
#include "cabinet/options.h"

namespace cabinet {

Options ParseOptions(const std::vector<std::string>& args) {
    Options opts;
    for (const auto& arg : args) {
        if (arg == "-classic" || arg == "--classic") {
            opts.Classic = true;
        } else if (arg == "-plus" || arg == "--plus") {
            opts.Plus = true;
        } else if (!arg.empty() && arg.front() != '-') {
            opts.Archives.push_back(arg);
        }
    }
    return opts;
}

}  // namespace cabinet
