#pragma once
// The program's text as one list of lines, with every include expanded in
// place, each line knowing its file and line number.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "asm.h"

namespace asm6809 {

struct SourceLine {
    int File = 0;           // index into Source::Files
    int Number = 0;         // 1-based
    std::string_view Text;  // into the file's text, which Source keeps
};

// A diagnostic and the position of its line in Source::Lines, which orders them.
struct Located {
    size_t Index = 0;
    Diagnostic D;
};

struct Source {
    std::vector<std::string> Files;  // as named in messages, the main file first, each once
    // Each file's text, read once however often it is included; the lines
    // point into them. The main file's given text is not copied: it must
    // outlive the source.
    std::vector<std::string_view> Texts;
    std::vector<std::unique_ptr<const std::string>> Read;  // the texts read here
    std::vector<SourceLine> Lines;
    std::vector<Located> Errors;  // includes that could not be read
    // The expanded text passed a bound and was cut short: nothing more is
    // worth assembling.
    bool TooLong = false;
};

// Reads name (given its text when text is not null) and its includes.
Source LoadSource(const std::string& name, const std::string* text, const Options& options);

// The file named by an include operand: "file", or the bare name.
std::string IncludeName(std::string_view operand);

}  // namespace asm6809
