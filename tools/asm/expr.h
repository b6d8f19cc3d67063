#pragma once
// Expressions of operands and directives: numbers ($FF, 0xFF, %1010, 0b1010,
// 'A'), symbols, * for the current address, lo() and hi(), and the operators
// of C with their precedence, plus unary < and > for the low and high byte.
#include <cstdint>
#include <expected>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace asm6809 {

// What an expression can ask of the assembler while it is evaluated.
class Names {
public:
    // The value of a symbol as written (local names not yet qualified);
    // nullopt while it is not known.
    virtual std::optional<int64_t> Symbol(std::string_view name) = 0;
    // The same for a name of a compiled expression, which keeps slot for the
    // names to remember where the symbol is (-1 until they say).
    virtual std::optional<int64_t> Lookup(std::string_view name, int32_t& slot) {
        (void)slot;
        return Symbol(name);
    }
    // The address of the statement being assembled.
    virtual int64_t Here() = 0;

protected:
    ~Names() = default;
};

struct Value {
    int64_t V = 0;
    // False while some symbol it uses is not known; V is then meaningless.
    bool Known = true;
    std::string_view Missing;  // the first unknown symbol, in the expression's text
};

// Expressions parsed once and evaluated as often as needed (the assembler
// does so in every pass), all of a program's in one store so that each costs
// no allocation of its own. Each is kept as its operations in postfix order,
// in the order the text's own evaluation would take them, and the error that
// stopped the parse, if any, after them. So evaluating one gives the same
// value or the same first error as evaluating the text.
class Expressions {
public:
    // Room for this many expressions of two steps each, so that the store
    // does not move as it grows.
    void Reserve(size_t expressions) {
        all_.reserve(expressions);
        steps_.reserve(expressions * 2);
    }

    // Parses text, which must outlive the store, and returns its number.
    size_t Add(std::string_view text);

    // Not const: the names may remember where each symbol lives.
    std::expected<Value, std::string> Evaluate(size_t which, Names& names);

private:
    enum class Op : uint8_t;
    struct step {
        Op op;
        int32_t slot = -1;         // for a name: where the names keep it
        uint32_t at = 0, len = 0;  // for a name: its place in the text
        int64_t v = 0;             // for a number
    };
    struct item {
        int64_t v;
        int32_t missing;  // the step of the first unknown name; -1 when known
    };
    struct expression {
        std::string_view text;
        uint32_t first = 0, count = 0;  // its steps
        uint32_t stack = 0;             // the most items evaluating needs at once
        int32_t error = -1;             // the parse error after the steps, in errors_; -1 for none
    };
    std::vector<step> steps_;
    std::vector<std::string> errors_;
    std::vector<expression> all_;

    class compiler;
    std::expected<Value, std::string> run(expression& e, Names& names, item* stack);
};

// Evaluates the whole text as one expression. The error is a message
// without file and line.
std::expected<Value, std::string> Evaluate(std::string_view text, Names& names);

// Whether c may start or continue a symbol name.
bool NameStart(char c);
bool NameChar(char c);

}  // namespace asm6809
