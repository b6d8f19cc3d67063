#include "listing.h"

#include <cstdio>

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

std::string row(int64_t address, const std::vector<uint8_t>& bytes, size_t from) {
    std::string r = format("%04llX  ", static_cast<long long>(address & 0xFFFF));
    for (size_t i = 0; i < bytesPerRow; i++)
        r += from + i < bytes.size() ? format("%02llX ", bytes[from + i]) : "   ";
    return r;
}

}  // namespace

void Listing::Add(const SourceLine& line, const std::string& file, int64_t address,
                  const std::vector<uint8_t>& bytes, std::optional<int64_t> value, bool addressed) {
    if (line.File != file_) {
        file_ = line.File;
        text_ += "                             ---- " + file + "\n";
    }
    std::string head;
    if (value) {
        head = format(*value >= 0 && *value <= 0xFFFF ? "=%04llX" : "=%llX", static_cast<long long>(*value));
        head.resize(6 + 3 * bytesPerRow, ' ');
    } else if (!bytes.empty() || addressed) {
        head = row(address, bytes, 0);
    } else {
        head.assign(6 + 3 * bytesPerRow, ' ');
    }
    text_ += head + format("%5lld  ", line.Number) + line.Text + "\n";
    size_t rows = 1;
    for (size_t from = bytesPerRow; from < bytes.size(); from += bytesPerRow, rows++) {
        if (rows == maxRows) {
            text_ +=
                format("%04llX  ", static_cast<long long>((address + static_cast<int64_t>(from)) & 0xFFFF)) +
                "... " + std::to_string(bytes.size() - from) + " more bytes\n";
            break;
        }
        text_ += row(address + static_cast<int64_t>(from), bytes, from) + "\n";
    }
}

std::string Listing::Text(const std::map<std::string, int64_t>& symbols) const {
    std::string t = text_;
    t += "\nSymbols:\n";
    for (const auto& [name, v] : symbols)
        t += format(v >= 0 && v <= 0xFFFF ? "  %04llX  " : "  %llX  ", static_cast<long long>(v)) + name +
             "\n";
    return t;
}

}  // namespace asm6809
