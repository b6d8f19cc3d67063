/*
 * Cuts a source line into label, operation and operand, and cuts operands further into list parts
 * and string bytes. ParseLine drops the comment, then moves a cursor once from left to right,
 * asking the caller's keyword test whether an unindented word is a label. The operand stays raw
 * text, which ListParts splits on demand and ParseString decodes. Results other than decoded
 * bytes, copies and messages are views, so the line has to stay alive while they are used.
 */
#include "syntax.h"

#include <cctype>

#include "expr.h"

namespace asm6809 {

namespace {

// Differs from white in leaving out '\n', which separates lines and is not a blank within one.
bool space(char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\f' || c == '\v'; }

// White space as the C locale has it, whatever locale the program runs in,
// without a call per character.
bool white(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

// Where the comment starts: the first ';' outside quotes.
size_t commentStart(std::string_view line) {
    // Inside quotes a backslash hides the next character, so in "a\";b" the quote does not close
    // and the ';' is text.
    char quote = 0;
    for (size_t i = 0; i < line.size(); i++) {
        const char c = line[i];
        if (quote) {
            if (c == '\\') {
                i++;
            } else if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == ';') {
            return i;
        }
    }
    return line.size();
}

// A reading position in one line, never past its end. at gives '\0' there, so callers can compare
// without testing for the end first.
struct cursor {
    std::string_view s;
    size_t pos = 0;

    void skip() {
        while (pos < s.size() && space(s[pos])) pos++;
    }
    bool end() const { return pos >= s.size(); }
    char at() const { return end() ? '\0' : s[pos]; }
    // Returns an empty view and stays put when the next character cannot start a name; ParseLine
    // turns that into its error messages.
    std::string_view word() {
        const size_t start = pos;
        if (!end() && NameStart(s[pos]))
            while (!end() && NameChar(s[pos])) pos++;
        return s.substr(start, pos - start);
    }
    // Whether the next word is "equ" (any case) followed by a blank or the end.
    bool equNext() {
        skip();
        if (!IsWord(s.substr(pos, 3), "equ")) return false;
        // The character after the word is checked so that a longer word such as "equal" is not
        // taken for equ. The position has moved past the blanks, and the caller puts it back.
        const size_t after = pos + 3;
        return after >= s.size() || space(s[after]);
    }
};

}  // namespace

std::string_view Trimmed(std::string_view s) {
    size_t a = 0, b = s.size();
    while (a < b && white(s[a])) a++;
    while (b > a && white(s[b - 1])) b--;
    return s.substr(a, b - a);
}

std::string Trim(std::string_view s) { return std::string(Trimmed(s)); }

std::string Lower(std::string_view s) {
    std::string r(s);
    // std::tolower is undefined for negative values other than EOF, so a char above 0x7F must go
    // through unsigned char.
    for (auto& c : r) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return r;
}

// Just word is folded, so a capital in want could never match. Two empty texts are equal.
bool IsWord(std::string_view word, std::string_view want) {
    if (word.size() != want.size()) return false;
    for (size_t i = 0; i < word.size(); i++) {
        const char c = word[i];
        if ((c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c) != want[i]) return false;
    }
    return true;
}

std::expected<Statement, std::string> ParseLine(std::string_view line, KeywordTest isKeyword) {
    Statement st;
    if (!line.empty() && line[0] == '*') return st;
    cursor c{line.substr(0, commentStart(line))};

    // The label, if any.
    std::string_view first;
    // Text in the first column. In "start lda #1" start becomes the label and first is cleared, so
    // the next step reads lda; a keyword stays in first and becomes the operation itself.
    if (!c.end() && !space(c.at())) {
        first = c.word();
        if (first.empty()) return std::unexpected("bad label '" + Trim(c.s) + "'");
        if (c.at() == ':') {
            c.pos++;
            st.Label = first;
            first = {};
        } else if (!isKeyword(first)) {
            st.Label = first;
            first = {};
        }
    } else {
        c.skip();
        if (c.end()) return st;
        first = c.word();
        if (first.empty()) return std::unexpected("unexpected '" + Trim(c.s.substr(c.pos)) + "'");
        if (c.at() == ':') {
            c.pos++;
            st.Label = first;
            first = {};
        } else {
            // Looks ahead to tell "  count equ 5" from "  lda #1", then goes back, so that the
            // check on what follows the operation sees the character right after the word.
            const size_t save = c.pos;
            c.skip();
            if (c.at() == '=' || c.equNext()) {
                st.Label = first;
                first = {};
            }
            c.pos = save;
        }
    }

    // The operation.
    if (first.empty()) {
        c.skip();
        if (c.end()) return st;
        if (c.at() == '=') {
            c.pos++;
            // A literal, not a view into the line; "count=5" and "count equ 5" therefore give the
            // same statement.
            st.Op = "equ";
        } else {
            first = c.word();
            if (first.empty()) return std::unexpected("unexpected '" + Trim(c.s.substr(c.pos)) + "'");
        }
    }
    if (!first.empty()) {
        // An operation must end at a blank or the end of the line: "lda#1" is refused, not split.
        if (!c.end() && !space(c.at()))
            return std::unexpected("unexpected '" + Trim(c.s.substr(c.pos)) + "' after '" +
                                   std::string(first) + "'");
        st.Op = first;
    }
    st.Operand = Trimmed(c.s.substr(c.pos));
    return st;
}

// Has to agree with ParseLine: '*' counts in the first column alone, and blanks are those of
// space. Quotes need no tracking, as nothing but blanks can precede the ';' found here.
bool NothingToParse(std::string_view line) {
    if (!line.empty() && line[0] == '*') return true;
    for (const char c : line) {
        if (c == ';') return true;
        if (!space(c)) return false;
    }
    return true;
}

// Blank text is finished from the start, whereas "," still has two parts, both empty.
ListParts::ListParts(std::string_view text) : text_(text), done_(Trimmed(text).empty()) {}

bool ListParts::Next(std::string_view& part) {
    if (done_) return false;
    char quote = 0;
    int depth = 0;
    for (size_t i = start_; i < text_.size(); i++) {
        const char c = text_[i];
        if (quote) {
            if (c == '\\') {
                i++;
            } else if (c == quote) {
                quote = 0;
            }
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(' || c == '[') {
            // Commas at depth above 0 belong to the part, so "[1,x],2" gives "[1,x]" and "2". A
            // stray closing bracket does not take depth below 0, which would stop later commas
            // from splitting.
            depth++;
        } else if ((c == ')' || c == ']') && depth > 0) {
            depth--;
        } else if (c == ',' && depth == 0) {
            part = Trimmed(text_.substr(start_, i - start_));
            start_ = i + 1;
            return true;
        }
    }
    // The last part has no comma after it; for "a," it is empty but still counts.
    part = Trimmed(text_.substr(start_));
    done_ = true;
    return true;
}

bool LooksLikeString(std::string_view text) {
    if (text.empty()) return false;
    // '/' cannot start an expression, so /text/ is free to be a string.
    return text[0] == '"' || text[0] == '/';
}

std::expected<std::vector<uint8_t>, std::string> ParseString(std::string_view text) {
    std::vector<uint8_t> out;
    if (text.empty()) return std::unexpected(std::string("missing string"));
    const char delim = text[0];
    // Between slashes a backslash is an ordinary byte, so /a\n/ holds three bytes and "a\n" holds
    // two.
    const bool escapes = delim == '"';
    size_t i = 1;
    for (; i < text.size() && text[i] != delim; i++) {
        char c = text[i];
        if (escapes && c == '\\') {
            // A backslash at the very end leaves i at the size, which the test after the loop
            // reports as unterminated.
            if (++i >= text.size()) break;
            switch (text[i]) {
                case 'n':
                    c = '\n';
                    break;
                case 'r':
                    c = '\r';
                    break;
                case 't':
                    c = '\t';
                    break;
                case '0':
                    c = '\0';
                    break;
                case '\\':
                case '"':
                case '\'':
                    c = text[i];
                    break;
                case 'x': {
                    int v = 0, n = 0;
                    // Takes two digits at most, so "\x414" is the byte 0x41 and then the character
                    // 4. i stops on the last digit and the loop steps past it.
                    while (n < 2 && i + 1 < text.size() &&
                           std::isxdigit(static_cast<unsigned char>(text[i + 1]))) {
                        const char h = static_cast<char>(std::tolower(static_cast<unsigned char>(text[++i])));
                        v = v * 16 + (h <= '9' ? h - '0' : h - 'a' + 10);
                        n++;
                    }
                    if (n == 0) return std::unexpected(std::string("bad escape '\\x' in string"));
                    c = static_cast<char>(v);
                    break;
                }
                default:
                    return std::unexpected("unknown escape '\\" + std::string(1, text[i]) + "' in string");
            }
        }
        out.push_back(static_cast<uint8_t>(c));
    }
    if (i >= text.size()) return std::unexpected(std::string("unterminated string"));
    // The closing delimiter must be the last character, so callers pass one trimmed part and not a
    // whole list.
    if (i + 1 != text.size())
        return std::unexpected("unexpected '" + std::string(text.substr(i + 1)) + "' after string");
    return out;
}

}  // namespace asm6809
