#include "expr.h"

#include <cctype>
#include <limits>

namespace asm6809 {

bool NameStart(char c) {
    return std::isalpha(static_cast<unsigned char>(c)) || c == '_' || c == '.' || c == '@';
}
bool NameChar(char c) { return NameStart(c) || std::isdigit(static_cast<unsigned char>(c)); }

namespace {

// Deep enough for any real program, shallow enough that hostile input cannot
// exhaust the stack.
constexpr int maxDepth = 200;

// Two's complement arithmetic without signed overflow.
int64_t wrap(uint64_t v) { return static_cast<int64_t>(v); }
uint64_t bits(int64_t v) { return static_cast<uint64_t>(v); }

class parser {
public:
    parser(std::string_view text, Names& names) : s_(text), names_(names) {}

    std::expected<Value, std::string> Whole() {
        auto v = binary(0);
        if (!v) return v;
        skip();
        if (pos_ < s_.size()) return std::unexpected("unexpected '" + std::string(s_.substr(pos_)) + "'");
        return v;
    }

private:
    std::string_view s_;
    Names& names_;
    size_t pos_ = 0;
    int depth_ = 0;

    void skip() {
        while (pos_ < s_.size() && std::isspace(static_cast<unsigned char>(s_[pos_]))) pos_++;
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

    // Binary operators by precedence level, loosest first.
    enum op {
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
        none
    };

    static int level(op o) {
        switch (o) {
            case orL:
                return 0;
            case andL:
                return 1;
            case bitOr:
                return 2;
            case bitXor:
                return 3;
            case bitAnd:
                return 4;
            case eq:
            case ne:
                return 5;
            case le:
            case ge:
            case lt:
            case gt:
                return 6;
            case shl:
            case shr:
                return 7;
            case add:
            case sub:
                return 8;
            case mul:
            case div:
            case mod:
                return 9;
            case none:
                break;
        }
        return -1;
    }

    // Reads the operator at the cursor without consuming it; returns its length.
    op peekOp(size_t& len) {
        skip();
        const std::string_view r = s_.substr(pos_);
        struct entry {
            std::string_view text;
            op o;
        };
        // Longer spellings first, so "<<" is not read as "<".
        static constexpr entry table[] = {
            {"||", orL}, {"&&", andL}, {"==", eq},   {"!=", ne},    {"<=", le},    {">=", ge},
            {"<<", shl}, {">>", shr},  {"|", bitOr}, {"^", bitXor}, {"&", bitAnd}, {"<", lt},
            {">", gt},   {"+", add},   {"-", sub},   {"*", mul},    {"/", div},    {"%", mod},
        };
        for (const auto& e : table)
            if (r.starts_with(e.text)) {
                len = e.text.size();
                return e.o;
            }
        return none;
    }

    std::expected<Value, std::string> binary(int minLevel) {
        if (++depth_ > maxDepth) return std::unexpected("expression nested too deeply");
        auto lhs = unary();
        if (!lhs) return lhs;
        for (;;) {
            size_t len = 0;
            const op o = peekOp(len);
            if (o == none || level(o) < minLevel) break;
            pos_ += len;
            auto rhs = binary(level(o) + 1);
            if (!rhs) return rhs;
            auto r = apply(o, *lhs, *rhs);
            if (!r) return r;
            lhs = r;
        }
        depth_--;
        return lhs;
    }

    static std::expected<Value, std::string> apply(op o, const Value& a, const Value& b) {
        Value r;
        r.Known = a.Known && b.Known;
        r.Missing = !a.Known ? a.Missing : b.Missing;
        const int64_t x = a.V, y = b.V;
        switch (o) {
            case orL:
                r.V = (x != 0 || y != 0) ? 1 : 0;
                break;
            case andL:
                r.V = (x != 0 && y != 0) ? 1 : 0;
                break;
            case bitOr:
                r.V = x | y;
                break;
            case bitXor:
                r.V = x ^ y;
                break;
            case bitAnd:
                r.V = x & y;
                break;
            case eq:
                r.V = x == y;
                break;
            case ne:
                r.V = x != y;
                break;
            case le:
                r.V = x <= y;
                break;
            case ge:
                r.V = x >= y;
                break;
            case lt:
                r.V = x < y;
                break;
            case gt:
                r.V = x > y;
                break;
            case shl:
                r.V = (y < 0 || y >= 64) ? 0 : wrap(bits(x) << y);
                break;
            case shr:
                r.V = (y < 0 || y >= 64) ? (x < 0 ? -1 : 0) : x >> y;
                break;
            case add:
                r.V = wrap(bits(x) + bits(y));
                break;
            case sub:
                r.V = wrap(bits(x) - bits(y));
                break;
            case mul:
                r.V = wrap(bits(x) * bits(y));
                break;
            case div:
            case mod:
                if (!r.Known) break;
                if (y == 0) return std::unexpected(std::string("division by zero"));
                if (y == -1) {
                    r.V = o == div ? wrap(0 - bits(x)) : 0;  // also right for the most negative x
                } else {
                    r.V = o == div ? x / y : x % y;
                }
                break;
            case none:
                break;
        }
        if (!r.Known) r.V = 0;
        return r;
    }

    std::expected<Value, std::string> unary() {
        skip();
        if (pos_ >= s_.size()) return std::unexpected(std::string("missing value"));
        const char c = s_[pos_];
        if (c == '-' || c == '+' || c == '~' || c == '!' || c == '<' || c == '>') {
            pos_++;
            if (++depth_ > maxDepth) return std::unexpected("expression nested too deeply");
            auto v = unary();
            depth_--;
            if (!v) return v;
            switch (c) {
                case '-':
                    v->V = wrap(0 - bits(v->V));
                    break;
                case '~':
                    v->V = ~v->V;
                    break;
                case '!':
                    v->V = v->V == 0;
                    break;
                case '<':
                    v->V &= 0xFF;
                    break;
                case '>':
                    v->V = (v->V >> 8) & 0xFF;
                    break;
                default:
                    break;
            }
            if (!v->Known) v->V = 0;
            return v;
        }
        return primary();
    }

    std::expected<Value, std::string> number(int base, size_t start) {
        uint64_t v = 0;
        size_t digits = 0;
        while (pos_ < s_.size()) {
            const char d = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[pos_])));
            int n = -1;
            if (d >= '0' && d <= '9') n = d - '0';
            if (d >= 'a' && d <= 'f') n = d - 'a' + 10;
            if (d == '_' && digits > 0) {  // digit groups: %1111_0000
                pos_++;
                continue;
            }
            if (n < 0 || n >= base) break;
            if (v > (std::numeric_limits<uint64_t>::max() - static_cast<uint64_t>(n)) /
                        static_cast<uint64_t>(base))
                return std::unexpected(std::string("number too large"));
            v = v * static_cast<uint64_t>(base) + static_cast<uint64_t>(n);
            pos_++;
            digits++;
        }
        if (digits == 0 || (pos_ < s_.size() && NameChar(s_[pos_])))
            return std::unexpected("bad number '" + std::string(s_.substr(start, pos_ - start + 1)) + "'");
        if (v > static_cast<uint64_t>(std::numeric_limits<int64_t>::max()))
            return std::unexpected(std::string("number too large"));
        return Value{static_cast<int64_t>(v), true, {}};
    }

    std::expected<Value, std::string> character() {
        // At the opening quote.
        const size_t start = pos_++;
        if (pos_ >= s_.size()) return std::unexpected(std::string("unterminated character"));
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
        return Value{v, true, {}};
    }

    std::expected<Value, std::string> primary() {
        skip();
        const size_t start = pos_;
        const char c = s_[pos_];
        if (c == '(') {
            pos_++;
            auto v = binary(0);
            if (!v) return v;
            if (!take(")")) return std::unexpected(std::string("missing ')'"));
            return v;
        }
        if (c == '*') {
            pos_++;
            return Value{names_.Here(), true, {}};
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
        if (std::isdigit(static_cast<unsigned char>(c))) {
            if (c == '0' && pos_ + 1 < s_.size()) {
                const char k = static_cast<char>(std::tolower(static_cast<unsigned char>(s_[pos_ + 1])));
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
            std::string lower(name);
            for (auto& ch : lower) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
            if ((lower == "lo" || lower == "hi") && peek("(")) {
                pos_++;
                auto v = binary(0);
                if (!v) return v;
                if (!take(")")) return std::unexpected(std::string("missing ')'"));
                v->V = lower == "lo" ? (v->V & 0xFF) : ((v->V >> 8) & 0xFF);
                if (!v->Known) v->V = 0;
                return v;
            }
            if (auto v = names_.Symbol(name)) return Value{*v, true, {}};
            return Value{0, false, std::string(name)};
        }
        return std::unexpected("unexpected '" + std::string(s_.substr(pos_)) + "'");
    }
};

}  // namespace

std::expected<Value, std::string> Evaluate(std::string_view text, Names& names) {
    return parser(text, names).Whole();
}

}  // namespace asm6809
