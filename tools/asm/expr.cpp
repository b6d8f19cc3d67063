/*
 * Compiles expression text into postfix steps once, then evaluates them as often as needed against
 * the Names it is given. Add has a compiler append steps to the shared steps_ and returns an
 * index; Evaluate provides a stack of the size the compiler measured and hands over to run. Names
 * are looked up at each evaluation, so one that is unknown now may be known on a later call. A
 * syntax error is stored with the expression and reported by run, after the steps written before
 * it.
 */
#include "expr.h"

#include <array>
#include <limits>

#include "syntax.h"

namespace asm6809 {

namespace {

// The character classes of the C locale, whatever locale the program runs
// in, without a call per character.
bool digit(char c) { return c >= '0' && c <= '9'; }
bool letter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool blank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
char lower(char c) { return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c; }

}  // namespace

bool NameStart(char c) { return letter(c) || c == '_' || c == '.' || c == '@'; }
bool NameChar(char c) { return NameStart(c) || digit(c); }

namespace {

// Deep enough for any real program, shallow enough that hostile input cannot
// exhaust the stack.
constexpr int maxDepth = 200;

// Two's complement arithmetic without signed overflow.
int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }
uint64_t bits(int64_t v) { return static_cast<uint64_t>(v); }

}  // namespace

// The binary operators by precedence level, loosest first, then the rest.
enum class Expressions::Op : uint8_t {
    orL,
    andL,
    bitOr,
    bitXor,
    bitAnd,
    eq,
    ne,
    le,
    ge,
    lt,
    gt,
    shl,
    shr,
    add,
    sub,
    mul,
    div,
    mod,
    // Divides the list: push and run treat everything before it as taking two operands and leaving
    // one, so a new binary operator has to go above this line. Precedence itself comes from
    // level(), not from the position here.
    none,
    number,
    here,
    name,
    negate,
    complement,
    logicalNot,
    low,
    high,
};

// Reads the text once, as the evaluator of old did while it computed, and
// writes down each operation where that one performed it.
class Expressions::compiler {
public:
    compiler(std::string_view text, Expressions& store, expression& out)
        : s_(text), store_(store), out_(out) {}

    void Whole() {
        auto ok = binary(0);
        if (!ok) return fail(std::move(ok.error()));
        skip();
        if (pos_ < s_.size()) fail("unexpected '" + std::string(s_.substr(pos_)) + "'");
    }

private:
    using result = std::expected<void, std::string>;

    std::string_view s_;
    Expressions& store_;
    expression& out_;
    size_t pos_ = 0;
    int depth_ = 0;
    uint32_t height_ = 0;  // items on the evaluation stack at this point

    // Only marks the expression. run looks at the mark after executing the steps already written,
    // so "1/0 )" reports the division by zero and not the stray parenthesis.
    void fail(std::string msg) {
        out_.error = static_cast<int32_t>(store_.errors_.size());
        store_.errors_.push_back(std::move(msg));
    }

    // Appends to the end of the shared store, so the steps of one expression are contiguous as
    // long as one compiler works at a time. The running height gives the stack size needed: 1+2*3
    // holds three operands at its peak, 1+2+3 only two.
    void push(step st) {
        store_.steps_.push_back(st);
        out_.count++;
        if (st.op == Op::number || st.op == Op::here || st.op == Op::name) {
            height_++;
            if (height_ > out_.stack) out_.stack = height_;
        } else if (st.op < Op::none) {
            height_--;
        }
    }
    void push(Op op) { push(step{op}); }

    void skip() {
        while (pos_ < s_.size() && blank(s_[pos_])) pos_++;
    }
    bool peek(std::string_view tok) {
        skip();
        return s_.substr(pos_, tok.size()) == tok;
    }
    bool take(std::string_view tok) {
        if (!peek(tok)) return false;
        pos_ += tok.size();
        return true;
    }

    static int level(Op o) {
        switch (o) {
            case Op::orL:
                return 0;
            case Op::andL:
                return 1;
            case Op::bitOr:
                return 2;
            case Op::bitXor:
                return 3;
            case Op::bitAnd:
                return 4;
            case Op::eq:
            case Op::ne:
                return 5;
            case Op::le:
            case Op::ge:
            case Op::lt:
            case Op::gt:
                return 6;
            case Op::shl:
            case Op::shr:
                return 7;
            case Op::add:
            case Op::sub:
                return 8;
            case Op::mul:
            case Op::div:
            case Op::mod:
                return 9;
            default:
                break;
        }
        return -1;
    }

    // Reads the operator at the cursor without consuming it; returns its length.
    Op peekOp(size_t& len) {
        skip();
        const std::string_view r = s_.substr(pos_);
        // Most operands end here, with no operator after them.
        if (r.empty() || std::string_view("|&=!<>^+-*/%").find(r[0]) == std::string_view::npos)
            return Op::none;
        struct entry {
            std::string_view text;
            Op o;
        };
        // Longer spellings first, so "<<" is not read as "<".
        static constexpr entry table[] = {
            {"||", Op::orL},   {"&&", Op::andL}, {"==", Op::eq},  {"!=", Op::ne},   {"<=", Op::le},
            {">=", Op::ge},    {"<<", Op::shl},  {">>", Op::shr}, {"|", Op::bitOr}, {"^", Op::bitXor},
            {"&", Op::bitAnd}, {"<", Op::lt},    {">", Op::gt},   {"+", Op::add},   {"-", Op::sub},
            {"*", Op::mul},    {"/", Op::div},   {"%", Op::mod},
        };
        for (const auto& e : table)
            if (r.starts_with(e.text)) {
                len = e.text.size();
                return e.o;
            }
        return Op::none;
    }

    // Precedence climbing: takes an operand, then each operator of at least minLevel, reading the
    // right side one level higher so that equal levels group to the left. 10-4-3 gives 3; in 1+2*3
    // the + asks for level 9, which the * meets, so mul is written before add. An early return
    // leaves depth_ raised, which does not matter because a failure ends the compilation.
    result binary(int minLevel) {
        if (++depth_ > maxDepth) return std::unexpected("expression nested too deeply");
        auto lhs = unary();
        if (!lhs) return lhs;
        for (;;) {
            size_t len = 0;
            const Op o = peekOp(len);
            if (o == Op::none || level(o) < minLevel) break;
            pos_ += len;
            auto rhs = binary(level(o) + 1);
            if (!rhs) return rhs;
            push(o);
        }
        depth_--;
        return {};
    }

    // Prefix operators bind tighter than the binary ones, and their step follows that of the
    // operand: <$1234+1 is $34+1, so $35. A < or > met here cannot be a comparison, since an
    // operand is due.
    result unary() {
        skip();
        if (pos_ >= s_.size()) return std::unexpected(std::string("missing value"));
        const char c = s_[pos_];
        if (c == '-' || c == '+' || c == '~' || c == '!' || c == '<' || c == '>') {
            pos_++;
            // Each prefix recurses, so a long run of signs has to count towards the limit just as
            // parentheses do.
            if (++depth_ > maxDepth) return std::unexpected("expression nested too deeply");
            auto v = unary();
            depth_--;
            if (!v) return v;
            switch (c) {
                case '-':
                    push(Op::negate);
                    break;
                case '~':
                    push(Op::complement);
                    break;
                case '!':
                    push(Op::logicalNot);
                    break;
                case '<':
                    push(Op::low);
                    break;
                case '>':
                    push(Op::high);
                    break;
                default:  // '+' leaves the value as it is
                    break;
            }
            return {};
        }
        return primary();
    }

    result number(int base, size_t start) {
        uint64_t v = 0;
        size_t digits = 0;
        while (pos_ < s_.size()) {
            const char d = lower(s_[pos_]);
            int n = -1;
            if (d >= '0' && d <= '9') n = d - '0';
            if (d >= 'a' && d <= 'f') n = d - 'a' + 10;
            if (d == '_' && digits > 0) {  // digit groups: %1111_0000
                pos_++;
                continue;
            }
            if (n < 0 || n >= base) break;
            // Tests v * base + n against the limit without computing it, since the product could
            // already have wrapped.
            if (v > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(n)) /
                        static_cast<uint64_t>(base))
                return std::unexpected(std::string("number too large"));
            v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(n);
            pos_++;
            digits++;
        }
        // A letter or a digit too big for the base ends the loop and is caught here. 12ab reports
        // bad number '12a', the last character shown being the one that did not fit.
        if (digits == 0 || (pos_ < s_.size() && NameChar(s_[pos_])))
            return std::unexpected("bad number '" + std::string(s_.substr(start, pos_ - start + 1)) + "'");
        // The sum is unsigned and can exceed what a value holds, so $FFFFFFFFFFFFFFFF is refused
        // instead of turning into -1.
        if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::unexpected(std::string("number too large"));
        push(step{Op::number, -1, 0, 0, static_cast<int64_t>(v)});
        return {};
    }

    result character() {
        // At the opening quote.
        const size_t start = pos_++;
        if (pos_ >= s_.size()) return std::unexpected(std::string("unterminated character"));
        // Going through unsigned char makes a byte above 127 give 128 to 255 and not a negative
        // value.
        int v = static_cast<unsigned char>(s_[pos_++]);
        if (v == '\\') {
            if (pos_ >= s_.size()) return std::unexpected(std::string("unterminated character"));
            const char e = s_[pos_++];
            switch (e) {
                case 'n':
                    v = '\n';
                    break;
                case 'r':
                    v = '\r';
                    break;
                case 't':
                    v = '\t';
                    break;
                case '0':
                    v = 0;
                    break;
                case '\\':
                case '\'':
                case '"':
                    v = e;
                    break;
                default:
                    return std::unexpected("unknown escape '\\" + std::string(1, e) + "'");
            }
        }
        if (pos_ >= s_.size() || s_[pos_] != '\'')
            return std::unexpected("unterminated character " + std::string(s_.substr(start, pos_ - start)));
        pos_++;
        push(step{Op::number, -1, 0, 0, v});
        return {};
    }

    result primary() {
        skip();
        const size_t start = pos_;
        // unary has checked that text remains, so this read is in range; a new caller has to check
        // the same.
        const char c = s_[pos_];
        if (c == '(') {
            pos_++;
            auto v = binary(0);
            if (!v) return v;
            if (!take(")")) return std::unexpected(std::string("missing ')'"));
            return {};
        }
        // Where an operand is due, * stands for names.Here() and % starts a binary number. After
        // an operand binary() reads both as operators, so 5%%10 is 5 mod 2, which is 1.
        if (c == '*') {
            pos_++;
            push(Op::here);
            return {};
        }
        if (c == '$') {
            pos_++;
            return number(16, start);
        }
        if (c == '%') {
            pos_++;
            return number(2, start);
        }
        if (c == '\'') return character();
        if (digit(c)) {
            if (c == '0' && pos_ + 1 < s_.size()) {
                const char k = lower(s_[pos_ + 1]);
                if (k == 'x' || k == 'b') {
                    pos_ += 2;
                    return number(k == 'x' ? 16 : 2, start);
                }
            }
            return number(10, start);
        }
        if (NameStart(c)) {
            while (pos_ < s_.size() && NameChar(s_[pos_])) pos_++;
            const std::string_view name = s_.substr(start, pos_ - start);
            const bool lo = IsWord(name, "lo");
            // lo and hi act as functions only before a parenthesis and are ordinary names
            // elsewhere. peek leaves the cursor on the parenthesis, hence the pos_++ below.
            if ((lo || IsWord(name, "hi")) && peek("(")) {
                pos_++;
                auto v = binary(0);
                if (!v) return v;
                if (!take(")")) return std::unexpected(std::string("missing ')'"));
                push(lo ? Op::low : Op::high);
                return {};
            }
            push(step{Op::name, -1, static_cast<uint32_t>(start), static_cast<uint32_t>(name.size()), 0});
            return {};
        }
        return std::unexpected("unexpected '" + std::string(s_.substr(pos_)) + "'");
    }
};

// Bad text gets an index like any other, and its error comes out of Evaluate. The start of the
// steps is noted before compiling, because the compiler appends from there.
size_t Expressions::Add(std::string_view text) {
    expression e;
    e.text = text;
    e.first = static_cast<uint32_t>(steps_.size());
    compiler(text, *this, e).Whole();
    all_.push_back(std::move(e));
    return all_.size() - 1;
}

// run does no bounds checks of its own and relies on the peak height recorded while compiling.
std::expected<Value, std::string> Expressions::Evaluate(size_t which, Names& names) {
    auto& e = all_[which];
    // Almost every expression needs only a few items at once.
    if (e.stack <= 16) {
        std::array<item, 16> stack;
        return run(e, names, stack.data());
    }
    std::vector<item> stack(e.stack);
    return run(e, names, stack.data());
}

// Names must not add to this store while it is being called, because steps is a raw pointer into
// steps_. An item has -1 in missing when its value is known, or else the index, within this
// expression, of the name step that had no value.
std::expected<Value, std::string> Expressions::run(expression& e, Names& names, item* stack) {
    size_t n = 0;
    step* const steps = steps_.data() + e.first;
    for (step* it = steps; it != steps + e.count; it++) {
        step& st = *it;
        switch (st.op) {
            case Op::number:
                stack[n++] = {st.v, -1};
                continue;
            case Op::here:
                stack[n++] = {names.Here(), -1};
                continue;
            case Op::name: {
                const auto v = names.Lookup(e.text.substr(st.at, st.len), st.slot);
                stack[n++] = v ? item{*v, -1} : item{0, static_cast<int32_t>(it - steps)};
                continue;
            }
            case Op::negate:
            case Op::complement:
            case Op::logicalNot:
            case Op::low:
            case Op::high: {
                // Works on the top item in place. low and high take the two lowest bytes: $1234
                // gives $34 and $12, and -1 gives $FF for both.
                item& a = stack[n - 1];
                if (a.missing >= 0) continue;  // an unknown value stays 0
                a.v = st.op == Op::negate       ? wrap(0 - bits(a.v))
                      : st.op == Op::complement ? ~a.v
                      : st.op == Op::logicalNot ? (a.v == 0 ? 1 : 0)
                      : st.op == Op::low        ? (a.v & 0xFF)
                                                : ((a.v >> 8) & 0xFF);
                continue;
            }
            default:
                break;
        }
        // The right operand was pushed last, so it comes off first, and the result replaces the
        // left one. Both sides have run by now, so && and || do not short-circuit: 0 && 1/0 is
        // still a division by zero.
        const item b = stack[--n];
        item& a = stack[n - 1];
        const int64_t x = a.v, y = b.v;
        const bool known = a.missing < 0 && b.missing < 0;
        // The leftmost unknown name is the one kept for the report, and it makes the whole result
        // unknown, even in 1 || start.
        if (a.missing < 0) a.missing = b.missing;
        int64_t r = 0;
        switch (st.op) {
            case Op::orL:
                r = (x != 0 || y != 0) ? 1 : 0;
                break;
            case Op::andL:
                r = (x != 0 && y != 0) ? 1 : 0;
                break;
            case Op::bitOr:
                r = x | y;
                break;
            case Op::bitXor:
                r = x ^ y;
                break;
            case Op::bitAnd:
                r = x & y;
                break;
            case Op::eq:
                r = x == y;
                break;
            case Op::ne:
                r = x != y;
                break;
            case Op::le:
                r = x <= y;
                break;
            case Op::ge:
                r = x >= y;
                break;
            case Op::lt:
                r = x < y;
                break;
            case Op::gt:
                r = x > y;
                break;
            case Op::shl:
                // C++ leaves shifts by a negative count or by 64 and more undefined. Here they get
                // what a very long shift would end at: 0, or -1 when a negative x goes right.
                r = (y < 0 || y >= 64) ? 0 : wrap(bits(x) << y);
                break;
            case Op::shr:
                r = (y < 0 || y >= 64) ? (x < 0 ? -1 : 0) : x >> y;
                break;
            case Op::add:
                r = wrap(bits(x) + bits(y));
                break;
            case Op::sub:
                r = wrap(bits(x) - bits(y));
                break;
            case Op::mul:
                r = wrap(bits(x) * bits(y));
                break;
            case Op::div:
            case Op::mod:
                // An unknown divisor is held as 0 and must not count as a division by zero.
                if (!known) break;
                if (y == 0) return std::unexpected(std::string("division by zero"));
                // The smallest int64_t divided by -1 overflows in C++, so this divisor is handled
                // without a real division.
                if (y == -1) {
                    r = st.op == Op::div ? wrap(0 - bits(x)) : 0;  // also right for the most negative x
                } else {
                    r = st.op == Op::div ? x / y : x % y;
                }
                break;
            default:
                break;
        }
        a.v = known ? r : 0;
    }
    // Has to come before the read of stack[0], which no step has filled when the text was empty.
    if (e.error >= 0) return std::unexpected(errors_[static_cast<size_t>(e.error)]);
    const item& top = stack[0];
    if (top.missing < 0) return Value{top.v, true, {}};
    const step& name = steps[top.missing];
    return Value{0, false, e.text.substr(name.at, name.len)};
}

// Compiles, runs once and drops the steps, so text that is evaluated repeatedly is cheaper to keep
// in an Expressions.
std::expected<Value, std::string> Evaluate(std::string_view text, Names& names) {
    Expressions one;
    return one.Evaluate(one.Add(text), names);
}

}  // namespace asm6809
