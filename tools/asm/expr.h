#pragma once
// Expressions of operands and directives: numbers ($FF, 0xFF, %1010, 0b1010,
// 'A'), symbols, * for the current address, lo() and hi(), and the operators
// of C with their precedence, plus unary < and > for the low and high byte.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>

namespace asm6809 {

// What an expression can ask of the assembler while it is evaluated.
class Names {
public:
    // The value of a symbol as written (local names not yet qualified);
    // nullopt while it is not known.
    virtual std::optional<int64_t> Symbol(std::string_view name) = 0;
    // The address of the statement being assembled.
    virtual int64_t Here() = 0;

protected:
    ~Names() = default;
};

struct Value {
    int64_t V = 0;
    // False while some symbol it uses is not known; V is then meaningless.
    bool Known = true;
    std::string Missing;  // the first unknown symbol
};

// Evaluates the whole text as one expression. The error is a message
// without file and line.
std::expected<Value, std::string> Evaluate(std::string_view text, Names& names);

// Whether c may start or continue a symbol name.
bool NameStart(char c);
bool NameChar(char c);

}  // namespace asm6809
