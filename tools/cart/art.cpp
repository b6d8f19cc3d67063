/*
 * Turns the lines of a text drawing into elements and appends them to an Art that the caller keeps
 * between calls. ParseArt takes a definition together with the 8 or 16 rows below it and maps
 * their characters to pixel values through a key table that starts afresh with each call. The next
 * free codes live in the Art, so numbering runs on from file to file. Faults are gathered rather
 * than ending the parse at the first, and good elements stay in the Art even when the call fails.
 */
#include "art.h"

#include <array>
#include <cctype>
#include <set>
#include <sstream>

namespace carttools {

namespace {

// This also takes off the carriage return of a CRLF line, which would make a row one pixel too
// long.
std::string trimRight(std::string s) {
    while (!s.empty() && std::isspace(static_cast<unsigned char>(s.back()))) s.pop_back();
    return s;
}

std::array<int, 256> defaultKey() {
    std::array<int, 256> key{};
    // -1 marks a character without a value; ParseArt reports it when it turns up in a row.
    key.fill(-1);
    key['.'] = 0;
    key['#'] = 1;
    for (int d = 0; d < 10; d++) key[static_cast<size_t>('0' + d)] = d;
    for (int d = 0; d < 6; d++)
        key[static_cast<size_t>('A' + d)] = key[static_cast<size_t>('a' + d)] = 10 + d;
    return key;
}

// A code written as a number (decimal, $hex or 0xhex) or as 'c'.
bool parseCode(const std::string& s, int& code) {
    if (s.size() == 3 && s[0] == '\'' && s[2] == '\'') {
        code = static_cast<unsigned char>(s[1]);
        return true;
    }
    size_t at = 0;
    int base = 10;
    if (s.starts_with("$")) {
        at = 1;
        base = 16;
    } else if (s.starts_with("0x") || s.starts_with("0X")) {
        at = 2;
        base = 16;
    }
    // A bare "$" or "0x" is refused, and at most four digits keep the value within 65535, so the
    // int cannot overflow.
    if (at >= s.size() || s.size() - at > 4) return false;
    code = 0;
    for (size_t i = at; i < s.size(); i++) {
        const int c = std::tolower(static_cast<unsigned char>(s[i]));
        const int d = std::isdigit(c) ? c - '0' : (base == 16 && c >= 'a' && c <= 'f') ? c - 'a' + 10 : -1;
        if (d < 0) return false;
        code = code * base + d;
    }
    return true;
}

bool validName(const std::string& s) {
    if (s.empty() || !(std::isalpha(static_cast<unsigned char>(s[0])) || s[0] == '_')) return false;
    for (char c : s)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_')) return false;
    return true;
}

}  // namespace

std::expected<void, std::vector<std::string>> ParseArt(const std::string& file, const std::string& text,
                                                       Art& art) {
    std::vector<std::string> errors;
    auto fail = [&](int line, const std::string& msg) {
        errors.push_back(file + ":" + std::to_string(line) + ": " + msg);
    };

    std::vector<std::string> lines;
    {
        std::istringstream in(text);
        std::string l;
        while (std::getline(in, l)) lines.push_back(trimRight(l));
    }
    auto key = defaultKey();
    std::set<int> tileCodes, spriteCodes;
    // Codes already in the Art count as used, so a clash between two files is found as well.
    for (const auto& t : art.Tiles) tileCodes.insert(t.Code);
    for (const auto& s : art.Sprites) spriteCodes.insert(s.Code);

    for (size_t i = 0; i < lines.size(); i++) {
        const int lineNo = static_cast<int>(i) + 1;
        const std::string& l = lines[i];
        // '#' starts a comment only here, between elements; the rows of an element are read
        // further down, where a leading '#' is a pixel.
        if (l.empty() || l[0] == '#') continue;
        std::istringstream words(l);
        std::string word, a, b, extra;
        words >> word >> a >> b >> extra;
        if (word == "key") {
            int v = 0;
            if (a.size() != 1 || b.empty() || !parseCode(b, v) || v > 15 || !extra.empty()) {
                fail(lineNo, "key wants a character and a value 0-15");
                continue;
            }
            // The new value holds from here down; elements above keep the pixels they were given.
            key[static_cast<unsigned char>(a[0])] = v;
            continue;
        }
        const bool glyph = word == "glyph";
        const bool isTile = word == "tile" || glyph;
        if (!isTile && word != "sprite") {
            fail(lineNo, "expected tile, glyph, sprite or key, not '" + word + "'");
            continue;
        }
        Element e;
        e.Line = lineNo;
        int& next = isTile ? art.NextTile : art.NextSprite;
        std::set<int>& used = isTile ? tileCodes : spriteCodes;
        // 512 tiles of 16 bytes fill half of TileImage's 16384 bytes, and 256 sprites of 64 bytes
        // half of SpriteImage's 32768. A larger code would make those functions write past the
        // end.
        const int limit = isTile ? 512 : 256;
        if (glyph) {
            if (a.size() != 1 || !b.empty()) {
                fail(lineNo, "glyph wants one character");
                continue;
            }
            e.Code = static_cast<unsigned char>(a[0]);
        } else {
            if (!validName(a) || !extra.empty()) {
                fail(lineNo, word + " wants a name and an optional code");
                continue;
            }
            e.Name = a;
            e.Code = next;
            if (!b.empty() && !parseCode(b, e.Code)) {
                fail(lineNo, "bad code '" + b + "'");
                continue;
            }
        }
        if (e.Code >= limit) {
            fail(lineNo, word + " code " + std::to_string(e.Code) + " out of range");
            continue;
        }
        if (!used.insert(e.Code).second) {
            fail(lineNo, word + " code " + std::to_string(e.Code) + " used twice");
            continue;
        }
        // After "tile box 0x80" a tile without a code gets 0x81. A glyph leaves the count alone.
        if (!glyph) next = e.Code + 1;

        const size_t n = isTile ? 8 : 16;
        bool ok = true;
        for (size_t row = 0; row < n; row++) {
            const size_t at = i + 1 + row;
            if (at >= lines.size() || lines[at].size() != n) {
                fail(static_cast<int>(at) + 1, "row " + std::to_string(row + 1) + " of " + word + " " +
                                                   (glyph ? a : e.Name) + " must have " + std::to_string(n) +
                                                   " pixels");
                ok = false;
                break;
            }
            for (char c : lines[at]) {
                const int v = key[static_cast<unsigned char>(c)];
                if (v < 0) {
                    fail(static_cast<int>(at) + 1, std::string("no key for '") + c + "'");
                    ok = false;
                    break;
                }
                e.Pixels.push_back(static_cast<uint8_t>(v));
            }
            if (!ok) break;
        }
        // The rows are skipped even when one was bad, so that they are not read as definitions.
        // For a tile at i = 4 the rows are 5 to 12, and the loop's own step goes on to 13.
        i += n;
        // TileImage and SpriteImage index n * n pixels without a check, so an element with a bad
        // row must stay out.
        if (ok) (isTile ? art.Tiles : art.Sprites).push_back(std::move(e));
    }
    if (!errors.empty()) return std::unexpected(std::move(errors));
    return {};
}

}  // namespace carttools
