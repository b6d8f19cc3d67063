// Assembler source with include files served from memory: the input is
// split at NUL bytes into main.asm, a.asm, b.asm and so on, so that files
// can include each other, in cycles too. Every source gives output or
// errors that name a file and line, each file read at most once.
#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "asm/asm.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::map<std::string, std::string> files;
    std::string name = "main.asm", text;
    char next = 'a';
    for (size_t i = 0; i <= size; i++) {
        if (i == size || data[i] == 0) {
            files[name] = text;
            text.clear();
            name = std::string(1, next) + ".asm";
            if (next < 'z') next++;
        } else {
            text += static_cast<char>(data[i]);
        }
    }
    std::map<std::string, int> reads;
    asm6809::Options options;
    options.IncludeDirs = {"inc"};
    options.Read = [&](const std::string& path) -> std::optional<std::string> {
        reads[path]++;
        auto it = files.find(path);
        if (it == files.end()) return std::nullopt;
        return it->second;
    };
    // Smaller bounds than the program's keep each input quick; the rule is the same.
    options.MaxLines = 50000;
    options.MaxBytes = 1 << 20;
    const asm6809::Output out = asm6809::Assemble("main.asm", options);
    for (const auto& [path, n] : reads)
        if (n != 1) __builtin_trap();
    for (const auto& e : out.Errors)
        if (e.File.empty() || e.Message.empty()) __builtin_trap();
    if (out.Files.empty() || out.Files[0] != "main.asm") __builtin_trap();
    return 0;
}
