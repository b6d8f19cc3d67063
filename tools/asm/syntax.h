#pragma once
// The shape of a source line: label, operation and operand text, and the
// pieces an operand splits into.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

namespace asm6809 {

// Views into the line's text, which must outlive it.
struct Statement {
    std::string_view Label;    // as written, without the colon; empty when none
    std::string_view Op;       // mnemonic or directive as written; "equ" for "="; empty when none
    std::string_view Operand;  // the rest, trimmed, comment removed
};

// Whether a word is an instruction or directive name (any letter case), so
// that at the start of a line it is read as one and not as a label.
using KeywordTest = bool (*)(std::string_view word);

// Splits one source line. A word at the very start of the line is a label
// unless it is a keyword without a colon; an indented word is a label only
// with a colon, or when "=" or "equ" follows it. Lines starting with '*'
// and text after ';' are comments.
std::expected<Statement, std::string> ParseLine(std::string_view line, KeywordTest isKeyword);

// Whether ParseLine would find nothing at all on the line (blanks, or only a
// comment), told without parsing it: most lines of a large program.
bool NothingToParse(std::string_view line);

// The parts of a list, split at the commas that are outside quotes,
// parentheses and brackets; each part trimmed, and a view into the text.
// An empty text has no parts.
class ListParts {
public:
    explicit ListParts(std::string_view text);
    // The next part; false when there are no more.
    bool Next(std::string_view& part);

private:
    std::string_view text_;
    size_t start_ = 0;
    bool done_;
};

// Whether word is want (in lower case) in any letter case.
bool IsWord(std::string_view word, std::string_view want);

std::string_view Trimmed(std::string_view s);
std::string Trim(std::string_view s);
std::string Lower(std::string_view s);

// A double-quoted string with C escapes (\n \r \t \0 \\ \" \' \xHH), or a
// string between two slashes, /text/, taken as it stands; the bytes it holds.
// The error is for a text that starts as a string but is not a valid one.
bool LooksLikeString(std::string_view text);
std::expected<std::vector<uint8_t>, std::string> ParseString(std::string_view text);

}  // namespace asm6809
