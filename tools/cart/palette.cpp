/*
 * Fills the colour and look-up tables of a Palette from text, one line at a time. Colour lines
 * feed a map of names and bank lines set the current bank; the tiles and sprites lines after them
 * depend on both, so order matters in the text. Look-up lines stand alone and also record the name
 * of their group. Faults are gathered with their line numbers, and a single one means that no
 * Palette is returned.
 */
#include "palette.h"

#include <cctype>
#include <map>
#include <set>
#include <sstream>

namespace carttools {

namespace {

int hexDigit(char c) {
    const int l = std::tolower(static_cast<unsigned char>(c));
    if (l >= '0' && l <= '9') return l - '0';
    if (l >= 'a' && l <= 'f') return l - 'a' + 10;
    return -1;
}

bool isLevels(const std::string& s) {
    return s.size() == 3 && hexDigit(s[0]) >= 0 && hexDigit(s[1]) >= 0 && hexDigit(s[2]) >= 0;
}

}  // namespace

std::expected<Palette, std::vector<std::string>> ParsePalette(const std::string& file,
                                                              const std::string& text) {
    Palette p;
    std::vector<std::string> errors;
    std::map<std::string, std::string> colours;  // name -> levels
    // These strings stop a part of the table from being filled twice, even when a bank is named
    // again later on.
    std::set<std::string> done;                  // "bank 3 tiles", "tilelut 5", ...
    int bank = -1;
    std::istringstream in(text);
    std::string line;
    for (int lineNo = 1; std::getline(in, line); lineNo++) {
        auto fail = [&](const std::string& msg) {
            errors.push_back(file + ":" + std::to_string(lineNo) + ": " + msg);
        };
        // A comment may start anywhere on a line, unlike in the art files.
        const size_t hash = line.find('#');
        if (hash != std::string::npos) line.resize(hash);
        std::istringstream words(line);
        std::vector<std::string> w;
        for (std::string s; words >> s;) w.push_back(s);
        if (w.empty()) continue;
        const std::string& kind = w[0];

        if (kind == "colour") {
            // Tiles and sprites lines take names and levels alike, so a name such as "bad", itself
            // three hex digits, would be ambiguous. The word count is tested first because the
            // other tests index w.
            if (w.size() != 3 || !isLevels(w[2]) || isLevels(w[1]) ||
                !std::isalpha(static_cast<unsigned char>(w[1][0])))
                fail("colour wants a name (not itself three hex digits) and three hex digits");
            else if (!colours.emplace(w[1], w[2]).second)
                fail("colour '" + w[1] + "' defined twice");
            continue;
        }
        if (kind == "bank") {
            if (w.size() != 2 || w[1].size() != 1 || w[1][0] < '0' || w[1][0] > '7') {
                fail("bank wants a number 0-7");
                // Forgetting the bank keeps the lines below from filling the one before.
                bank = -1;
            } else {
                bank = w[1][0] - '0';
            }
            continue;
        }
        if (kind == "tiles" || kind == "sprites") {
            const bool tiles = kind == "tiles";
            const size_t want = tiles ? 16 : 15;
            if (bank < 0) {
                fail(kind + " before any bank");
                continue;
            }
            if (w.size() != want + 1) {
                fail(kind + " wants " + std::to_string(want) + " colours");
                continue;
            }
            if (!done.insert("bank " + std::to_string(bank) + " " + kind).second) {
                fail(kind + " of bank " + std::to_string(bank) + " given twice");
                continue;
            }
            for (size_t i = 0; i < want; i++) {
                std::string levels = w[i + 1];
                // A name works only below its colour line; a word that is not in the map must be
                // three hex digits.
                if (auto it = colours.find(levels); it != colours.end()) levels = it->second;
                if (!isLevels(levels)) {
                    fail("unknown colour '" + w[i + 1] + "'");
                    break;
                }
                // A bank has 32 entries: sprites take 1 to 15, tiles 16 to 31, and entry 0 stays
                // 0. In bank 2 the fourth tile colour is entry 64 + 16 + 3 = 83, with red at 83,
                // green at 83 + 256 = 339 and blue at 595.
                const size_t entry = static_cast<size_t>(bank * 32) + (tiles ? 16 + i : 1 + i);
                for (size_t c = 0; c < 3; c++)
                    p.PROM[c * 256 + entry] = static_cast<uint8_t>(hexDigit(levels[c]));
            }
            continue;
        }
        if (kind == "tilelut" || kind == "spritelut") {
            const bool tiles = kind == "tilelut";
            if (w.size() != 4 || w[2].size() > 2 || w[3].size() != 16) {
                fail(kind + " wants a name, a group 0-15 and 16 hex digits");
                continue;
            }
            int group = 0;
            // A character that is no digit gives 99, and a digit after it makes the number larger
            // still, so "1x" and "x1" both fail the test below. "07" is 7.
            for (char c : w[2])
                group = std::isdigit(static_cast<unsigned char>(c)) ? group * 10 + (c - '0') : 99;
            bool ok = group < 16;
            for (char c : w[3]) ok = ok && hexDigit(c) >= 0;
            if (!ok) {
                fail(kind + " wants a name, a group 0-15 and 16 hex digits");
                continue;
            }
            // Tiles and sprites keep separate lists, so a tile group and a sprite group may share
            // a name or a number.
            auto& names = tiles ? p.TileGroups : p.SpriteGroups;
            bool clash = !done.insert(kind + " " + std::to_string(group)).second;
            for (const auto& [name, g] : names) clash = clash || name == w[1];
            if (clash) {
                fail(kind + " group or name given twice");
                continue;
            }
            names.emplace_back(w[1], group);
            // The tile tables follow the three colour planes at 768 and the sprite tables start at
            // 1024. Pixel value 2 of sprite group 1 is at 1024 + 16 + 2 = 1042, and group 15 ends
            // at 1279, the last byte.
            for (size_t v = 0; v < 16; v++)
                p.PROM[(tiles ? 768 : 1024) + static_cast<size_t>(group * 16) + v] =
                    static_cast<uint8_t>(hexDigit(w[3][v]));
            continue;
        }
        fail("expected colour, bank, tiles, sprites, tilelut or spritelut, not '" + kind + "'");
    }
    if (!errors.empty()) return std::unexpected(std::move(errors));
    return p;
}

}  // namespace carttools
