#pragma once
// A two-pass MC6809 assembler: the whole instruction set with both prefix
// pages, labels (with local ones), constants, expressions, data directives,
// include and a listing. Errors come back as values with file and line.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace asm6809 {

struct Diagnostic {
    std::string File;
    int Line = 0;
    std::string Message;
    std::string Text() const;  // "file:line: message"
};

// Reads a whole source file; nullopt when it cannot be read.
using FileReader = std::function<std::optional<std::string>(const std::string& path)>;

struct Options {
    // Searched, in order, after the including file's own folder.
    std::vector<std::string> IncludeDirs;
    // Where sources come from; empty means the file system.
    FileReader Read;
    // The most lines and bytes the program may grow to with its includes,
    // whichever comes first, so that files including each other many times
    // over stop early; a file is read once however often it is included.
    size_t MaxLines = size_t{1} << 20;
    size_t MaxBytes = size_t{16} << 20;
    // Whether to make Output::Listing; its text is most of the last pass.
    bool Listing = true;
};

struct Output {
    std::array<uint8_t, 65536> Image{};  // assembled bytes; unwritten ones are 0
    std::array<bool, 65536> Written{};   // which addresses the program wrote
    std::vector<Diagnostic> Errors;      // in source order; empty on success
    std::string Listing;                 // address, bytes and source of every line, when asked for
    std::map<std::string, int64_t> Symbols;
    std::vector<std::string> Files;  // every source read, the main one first

    bool OK() const { return Errors.empty(); }
};

// Assembles the file at path (and what it includes).
Output Assemble(const std::string& path, const Options& options = {});

// Assembles source text given directly, under the name used in messages;
// includes are looked up through options.
Output AssembleText(const std::string& name, const std::string& text, const Options& options = {});

}  // namespace asm6809
