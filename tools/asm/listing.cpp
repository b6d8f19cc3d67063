#include "listing.h"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <utility>

namespace asm6809 {

namespace {

constexpr size_t bytesPerRow = 6;
// A long fill or table lists this many rows, then how much more it holds.
constexpr size_t maxRows = 4;

void hex(std::string& out, uint64_t v, int digits) {
    static constexpr char names[] = "0123456789ABCDEF";
    for (int shift = 4 * (digits - 1); shift >= 0; shift -= 4) out += names[(v >> shift) & 0xF];
}

// The address and up to bytesPerRow bytes from from on, in fixed columns,
// written at out; returns how many characters (always rowWidth).
constexpr size_t rowWidth = 6 + 3 * bytesPerRow;
size_t row(char* out, int64_t address, const std::vector<uint8_t>& bytes, size_t from) {
    static constexpr char digits[] = "0123456789ABCDEF";
    const auto a = static_cast<unsigned>(address & 0xFFFF);
    char* p = out;
    for (int shift = 12; shift >= 0; shift -= 4) *p++ = digits[(a >> shift) & 0xF];
    *p++ = ' ';
    *p++ = ' ';
    for (size_t i = 0; i < bytesPerRow; i++) {
        if (from + i < bytes.size()) {
            *p++ = digits[bytes[from + i] >> 4];
            *p++ = digits[bytes[from + i] & 0xF];
        } else {
            *p++ = ' ';
            *p++ = ' ';
        }
        *p++ = ' ';
    }
    return static_cast<size_t>(p - out);
}

}  // namespace

// Every line of the program passes here, so its columns are made in a
// buffer and added to the text at once.
void Listing::Add(const SourceLine& line, const std::string& file, int64_t address,
                  const std::vector<uint8_t>& bytes, std::optional<int64_t> value, bool addressed) {
    if (line.File != file_) {
        file_ = line.File;
        text_ += "                             ---- " + file + "\n";
    }
    char buf[64];
    size_t n = 0;
    if (value) {
        const int len = std::snprintf(buf, sizeof buf, *value >= 0 && *value <= 0xFFFF ? "=%04llX" : "=%llX",
                                      static_cast<long long>(*value));
        n = static_cast<size_t>(std::max(len, 0));
    } else if (!bytes.empty() || addressed) {
        n = row(buf, address, bytes, 0);
    }
    if (n < rowWidth) {
        std::fill(buf + n, buf + rowWidth, ' ');
        n = rowWidth;
    }
    // The line number right-aligned in five columns, as "%5d" would.
    char digits[16];
    const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, line.Number);
    const auto count = ec == std::errc{} ? static_cast<size_t>(end - digits) : 0;
    for (size_t i = count; i < 5; i++) buf[n++] = ' ';
    std::copy(digits, digits + count, buf + n);
    n += count;
    buf[n++] = ' ';
    buf[n++] = ' ';
    text_.append(buf, n);
    text_ += line.Text;
    text_ += '\n';
    size_t rows = 1;
    for (size_t from = bytesPerRow; from < bytes.size(); from += bytesPerRow, rows++) {
        if (rows == maxRows) {
            hex(text_, static_cast<uint64_t>((address + static_cast<int64_t>(from)) & 0xFFFF), 4);
            text_ += "  ... " + std::to_string(bytes.size() - from) + " more bytes\n";
            break;
        }
        text_.append(buf, row(buf, address + static_cast<int64_t>(from), bytes, from));
        text_ += '\n';
    }
}

std::string Listing::Text(const std::map<std::string, int64_t>& symbols) && {
    std::string t = std::move(text_);
    t += "\nSymbols:\n";
    for (const auto& [name, v] : symbols) {
        t += "  ";
        if (v >= 0 && v <= 0xFFFF) {
            hex(t, static_cast<uint64_t>(v), 4);
        } else {
            // As "%llX" would: the fewest digits, a negative value in two's complement.
            const auto u = static_cast<uint64_t>(v);
            int digits = 1;
            while (digits < 16 && (u >> (4 * digits)) != 0) digits++;
            hex(t, u, digits);
        }
        t += "  ";
        t += name;
        t += '\n';
    }
    return t;
}

}  // namespace asm6809
