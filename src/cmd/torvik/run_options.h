#pragma once
// The program's whole command line: the cabinet's archive paths and view
// switches, and the program's own modes and their values.
#include <cstdint>
#include <expected>
#include <string>
#include <vector>

#include "cabinet/options.h"

namespace torvik {

struct RunOptions {
    bool Help = false;         // --help, -h: the usage text, nothing else
    bool Version = false;      // --version
    cabinet::Options Cabinet;  // archives, -classic, -plus
    bool CheckROMs = false;    // --check-roms
    bool Headless = false;     // --headless
    bool Demo = false;         // --demo: the built-in cartridge
    int64_t Frames = -1;       // --frames N (headless runs)
    std::string Input;         // --input FILE
    std::string PNG;           // --png FILE
    std::string WAV;           // --wav FILE
    std::string RAM;           // --ram FILE
    std::string Record;        // --record FILE
    std::string Replay;        // --replay FILE
    std::string LoadState;     // --load-state FILE
    std::string SaveState;     // --save-state FILE
};

// The options, or a one-line reason. The options that take a value take the
// next argument whatever it looks like; the cabinet's two switches keep
// their one- and two-dash spellings; any other argument starting with '-' is
// an unknown option, up to a "--", after which every argument is an archive.
// --help and --version end the reading: what follows them is not looked at.
std::expected<RunOptions, std::string> ParseRunOptions(const std::vector<std::string>& args);

}  // namespace torvik
