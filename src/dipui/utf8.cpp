/*
 * Decodes UTF-8 one character at a time and counts characters by the same steps, so measuring and
 * drawing agree on malformed text too. Each step moves at least one byte forward, so the loops
 * end.
 */
#include "dipui/utf8.h"

namespace dipui {

namespace {
constexpr char32_t invalid = 0xFFFD;

bool continuation(unsigned char b) { return (b & 0xC0) == 0x80; }
}  // namespace

size_t nextChar(std::string_view s, size_t i, char32_t& out) {
    const auto b0 = static_cast<unsigned char>(s[i]);
    out = invalid;
    if (b0 < 0x80) {
        out = b0;
        return i + 1;
    }
    // Lead byte: sequence length, the payload bits it carries, and the range
    // of the second byte that excludes overlong forms, surrogates and values
    // above U+10FFFF.
    size_t len = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // 0xC0 and 0xC1 could only start overlong forms, so they fall through to the invalid case.
    if (b0 >= 0xC2 && b0 <= 0xDF) {
        len = 2, cp = b0 & 0x1F;
    } else if (b0 >= 0xE0 && b0 <= 0xEF) {
        len = 3, cp = b0 & 0x0F;
        if (b0 == 0xE0) lo = 0xA0;
        if (b0 == 0xED) hi = 0x9F;
    } else if (b0 >= 0xF0 && b0 <= 0xF4) {
        len = 4, cp = b0 & 0x07;
        if (b0 == 0xF0) lo = 0x90;
        if (b0 == 0xF4) hi = 0x8F;
    } else {
        return i + 1;
    }
    // A sequence cut off by the end of the text gives up only its lead byte; the rest are decoded
    // on their own.
    if (s.size() - i < len) return i + 1;
    const auto b1 = static_cast<unsigned char>(s[i + 1]);
    if (b1 < lo || b1 > hi) return i + 1;
    cp = cp << 6 | (b1 & 0x3F);
    for (size_t k = 2; k < len; ++k) {
        const auto b = static_cast<unsigned char>(s[i + k]);
        if (!continuation(b)) return i + 1;
        // Each continuation byte adds six bits: E2 82 AC goes 0x2, 0x82, 0x20AC.
        cp = cp << 6 | (b & 0x3F);
    }
    out = cp;
    return i + len;
}

size_t charCount(std::string_view s) {
    size_t n = 0;
    char32_t c;
    for (size_t i = 0; i < s.size(); i = nextChar(s, i, c)) ++n;
    return n;
}

}  // namespace dipui
