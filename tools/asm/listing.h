#pragma once
// The listing: each source line with its address and the bytes it made,
// then the symbol table.
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "source.h"

namespace asm6809 {

class Listing {
public:
    // Room for the text of a program with this many lines and bytes of
    // source, and symbols with names of this many bytes in all, so that the
    // text grows in place rather than by copies: a line takes 32 columns and
    // its text, a symbol up to 21 and its name; a little more a line for
    // the rows of long data and the files' headings.
    void Reserve(size_t lines, size_t bytes, size_t symbols, size_t symbolBytes) {
        text_.reserve(bytes + lines * 34 + symbols * 21 + symbolBytes + 16);
    }
    // value: the value an equ gave, shown in place of the address.
    void Add(const SourceLine& line, const std::string& file, int64_t address,
             const std::vector<uint8_t>& bytes, std::optional<int64_t> value, bool addressed);
    // The whole listing with the symbol table; takes the text rather than copy it.
    std::string Text(const std::map<std::string, int64_t>& symbols) &&;

private:
    std::string text_;
    int file_ = -1;
};

}  // namespace asm6809
