// torvik-asm: assembles 6809 programs for the board (see cli.h for usage).
#include <iostream>
#include <string>
#include <vector>

#include "cli.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return asm6809::RunCommand(args, std::cout, std::cerr);
}
