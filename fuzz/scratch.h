#pragma once
// A folder of the fuzz target's own for the files it hands to code that
// reads paths, made once and removed when the process ends.
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>

namespace fuzzing {

class Scratch {
public:
    Scratch() {
        std::string name = (std::filesystem::temp_directory_path() / "torvik-fuzz-XXXXXX").string();
        if (!::mkdtemp(name.data())) std::abort();
        dir_ = name;
    }
    ~Scratch() {
        std::error_code ec;
        std::filesystem::remove_all(dir_, ec);
    }
    Scratch(const Scratch&) = delete;
    Scratch& operator=(const Scratch&) = delete;

    const std::filesystem::path& Dir() const { return dir_; }

    // Writes bytes to name in the folder and returns its path.
    std::string Write(const std::string& name, std::span<const uint8_t> bytes) const {
        const auto path = (dir_ / name).string();
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) std::abort();
        return path;
    }

private:
    std::filesystem::path dir_;
};

}  // namespace fuzzing
