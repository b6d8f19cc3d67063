#pragma once
// The torvik-asm command line:
//   torvik-asm SOURCE [-o IMAGE] [-r START-END=FILE]... [-l LISTING] [-s SYMBOLS]
//              [-I DIR]... [--fill BYTE]
// Exit status 0 on success, 1 when the program has errors or an output
// cannot be written, 2 for a bad command line.
#include <ostream>
#include <string>
#include <vector>

namespace asm6809 {

int RunCommand(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace asm6809
