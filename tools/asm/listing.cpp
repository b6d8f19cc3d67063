#include "listing.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace asm6809 {

namespace {

constexpr size_t bytesPerRow = 6;
// A long fill or table lists this many rows, then how much more it holds.
constexpr size_t maxRows = 4;

std::string format(const char* fmt, long long v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, fmt, v);
    return buf;
}

void hex(std::string& out, uint64_t v, int digits) {
    static constexpr char names[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += names[(v >> shift) & 0xF];
}

// The address and up to bytesPerRow bytes from from on, in fixed columns.
void row(std::string& out, int64_t address, const std::vector<uint8_t>& bytes, size_t from) {
    hex(out, static_cast<uint64_t>(address & 0xFFFF), 4);
    out += "  ";
    for (size_t i = 0; i < bytesPerRow; i++) {
        if (from + i < bytes.size()) {
            hex(out, bytes[from + i], 2);
            out += ' ';
        } else {
            out += "   ";
        }
    }
}

// The line number right-aligned in five columns, as "%5d" would.
void number(std::string& out, int n) {
    const std::string digits = std::to_string(n);
    if (digits.size() < 5) out.append(5 - digits.size(), ' ');
    out += digits;
}

}  // namespace

void Listing::Add(const SourceLine& line, const std::string& file, int64_t address,
                  const std::vector<uint8_t>& bytes, std::optional<int64_t> value, bool addressed) {
    if (line.File != file_) {
        file_ = line.File;
        text_ += "                             ---- " + file + "\n";
    }
    const size_t start = text_.size();
    if (value) {
        text_ += format(*value >= 0 && *value <= 0xFFFF ? "=%04llX" : "=%llX", static_cast<long long>(*value));
    } else if (!bytes.empty() || addressed) {
        row(text_, address, bytes, 0);
    }
    text_.resize(std::max(text_.size(), start + 6 + 3 * bytesPerRow), ' ');
    number(text_, line.Number);
    text_ += "  ";
    text_ += line.Text;
    text_ += '\n';
    size_t rows = 1;
    for (size_t from = bytesPerRow; from < bytes.size(); from += bytesPerRow, rows++) {
        if (rows == maxRows) {
            hex(text_, static_cast<uint64_t>((address + static_cast<int64_t>(from)) & 0xFFFF), 4);
            text_ += "  ... " + std::to_string(bytes.size() - from) + " more bytes\n";
            break;
        }
        row(text_, address + static_cast<int64_t>(from), bytes, from);
        text_ += '\n';
    }
}

std::string Listing::Text(const std::map<std::string, int64_t>& symbols) && {
    std::string t = std::move(text_);
    t += "\nSymbols:\n";
    for (const auto& [name, v] : symbols)
        t += format(v >= 0 && v <= 0xFFFF ? "  %04llX  " : "  %llX  ", static_cast<long long>(v)) + name +
             "\n";
    return t;
}

}  // namespace asm6809
