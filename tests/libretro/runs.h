#pragma once
// What the tests compare the core with: the built program's headless run
// over the same input, in a folder of its own so nothing of the user's is
// read or written; and the core's picture as the PNG file such a run writes.
#include <filesystem>
#include <string>
#include <vector>

#include "libretro/frontend.h"
#include "support/zipfixture.h"

namespace lrtest {

inline const std::string program = TORVIK_PROGRAM;

struct HeadlessResult {
    int status = -1;
    std::string err;
    std::vector<uint8_t> png, sound, ram;  // sound: the WAV file's samples
};

// torvik --headless over frames updates of the script, on content (the
// built-in cartridge when empty), in dir.
HeadlessResult RunHeadless(const std::filesystem::path& dir, const std::string& content, const std::string& script,
                           int frames);

// The core's last picture written as the program writes its --png file.
std::vector<uint8_t> PNGOf(const Frontend& fe, const std::filesystem::path& file);

// The echo machine's ROM set as a zip at path.
void WriteEchoSet(const std::filesystem::path& path);

}  // namespace lrtest
