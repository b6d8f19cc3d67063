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
    // source, so that the text grows in place rather than by copies.
    void Reserve(size_t lines, size_t bytes) { text_.reserve(bytes + lines * 32); }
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
