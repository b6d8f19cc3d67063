/*
 * Turns operand text into a classified form, then into 6809 machine bytes. ParseOperand tells
 * immediate, memory and indexed operands apart and passes a two-part list to parseIndexed;
 * expressions stay as unevaluated views into the caller's text, which must outlive the result.
 * EncodeIndexed is the second stage: it takes the Indexed, with the value the caller worked out
 * for its expression, and appends postbyte and offset. RegisterList and RegisterPair stand apart
 * and map register names straight to a postbyte. No state is kept between calls, and bad input
 * comes back as a message in std::expected.
 */
#include "operand.h"

#include <array>

#include "syntax.h"

namespace asm6809 {

namespace {

// Strips one leading size marker, but not a shift operator.
Size takeForce(std::string_view& s) {
    // "<5,X" gives Short and leaves "5,X" in s, while "<<" stays whole and gives Auto. s is
    // changed in place, so the caller goes on with the rest.
    if (s.size() >= 1 && (s[0] == '<' || s[0] == '>') && !(s.size() >= 2 && s[1] == s[0])) {
        const Size f = s[0] == '<' ? Size::Short : Size::Long;
        s = Trimmed(s.substr(1));
        return f;
    }
    return Size::Auto;
}

// The position in names is the register number that EncodeIndexed shifts into bits 5 and 6 of the
// postbyte, so the order is fixed by the machine.
int indexRegister(std::string_view name) {
    static constexpr std::array<std::string_view, 4> names = {"x", "y", "u", "s"};
    for (int i = 0; i < 4; i++)
        if (IsWord(name, names[static_cast<size_t>(i)])) return i;
    return -1;
}

// Program counter forms are settled first, then step signs, then accumulator offsets; whatever
// remains in left is kept as an offset expression, whose syntax is not checked here.
std::expected<Indexed, std::string> parseIndexed(std::string_view left, std::string_view right, bool indirect,
                                                 Size force) {
    Indexed ix;
    ix.Indirect = indirect;
    ix.Force = force;
    std::string_view r = Trimmed(right);

    if (IsWord(r, "pcr") || IsWord(r, "pc")) {
        if (left.empty()) return std::unexpected(std::string("bad operand: PC-relative needs an offset"));
        // Just two spellings reach this line, so the length is enough to tell "pcr" from "pc".
        ix.form = r.size() == 3 ? Indexed::PCRelative : Indexed::PCOffset;
        ix.Expr = left;
        return ix;
    }
    Indexed::Form step = Indexed::Offset;
    // The double signs must be tried before the single ones: "--X" taken as "-" would leave "-X",
    // which is no register name.
    if (r.starts_with("--")) {
        step = Indexed::Dec2;
        r.remove_prefix(2);
    } else if (r.starts_with("-")) {
        step = Indexed::Dec1;
        r.remove_prefix(1);
    } else if (r.ends_with("++")) {
        step = Indexed::Inc2;
        r.remove_suffix(2);
    } else if (r.ends_with("+")) {
        step = Indexed::Inc1;
        r.remove_suffix(1);
    }
    ix.Reg = static_cast<int8_t>(indexRegister(Trimmed(r)));
    if (ix.Reg < 0)
        return std::unexpected("bad operand: '" + std::string(right) + "' is not an index register");

    if (step != Indexed::Offset) {
        if (!left.empty()) return std::unexpected(std::string("bad operand: auto increment takes no offset"));
        // The 6809 has no indirect form of the one-byte steps, and EncodeIndexed leaves the
        // indirect bit out for them, so they have to be refused here.
        if (indirect && (step == Indexed::Inc1 || step == Indexed::Dec1))
            return std::unexpected(std::string("bad operand: indirect mode needs ++ or --"));
        if (force != Size::Auto)
            return std::unexpected(std::string("bad operand: size marker without offset"));
        ix.form = step;
        return ix;
    }
    // Tested before left can count as an expression, so a symbol named a, b or d cannot stand
    // alone as an offset.
    if (IsWord(left, "a") || IsWord(left, "b") || IsWord(left, "d")) {
        if (force != Size::Auto)
            return std::unexpected(std::string("bad operand: size marker on accumulator"));
        ix.form = Indexed::Accumulator;
        // Setting bit 0x20 lowers an ASCII letter, 'D' (0x44) to 'd' (0x64), which is the case
        // EncodeIndexed compares with.
        ix.Acc = static_cast<char>(left[0] | 0x20);
        return ix;
    }
    ix.form = Indexed::Offset;
    ix.Expr = left;
    return ix;
}

// Up to three parts of a list, and how many it has (three meaning three or more).
struct fewParts {
    std::array<std::string_view, 3> part;
    size_t count = 0;
    // Stopping at three is enough, since the callers accept two parts at most and need the third
    // only to refuse the list.
    explicit fewParts(std::string_view text) {
        ListParts parts(text);
        while (count < part.size() && parts.Next(part[count])) count++;
    }
};

// Short offsets are sign-extended by the processor, so 200 does not fit although it would fill a
// byte.
bool fits8(int64_t v) { return v >= -128 && v <= 127; }
// Takes signed and unsigned spellings of a 16-bit word: -1 and 65535 both pass and both become FF
// FF in put16.
bool fits16(int64_t v) { return v >= -32768 && v <= 65535; }

// High byte first, as the 6809 stores words. The masks give two's complement for negative values:
// -2 becomes FF FE.
void put16(std::vector<uint8_t>& out, int64_t v) {
    out.push_back(static_cast<uint8_t>((v >> 8) & 0xFF));
    out.push_back(static_cast<uint8_t>(v & 0xFF));
}

}  // namespace

// Peels the text from the outside in: '#', brackets, size marker, then the comma list. So "[>5,X]"
// ends as an indirect offset of 5 from X with the 16-bit form forced.
std::expected<Operand, std::string> ParseOperand(std::string_view text) {
    Operand op;
    std::string_view s = Trimmed(text);
    // Empty text is no error: the mode stays None, for instructions without an operand.
    if (s.empty()) return op;
    if (s[0] == '#') {
        op.mode = Operand::Immediate;
        op.Expr = Trimmed(s.substr(1));
        if (op.Expr.empty()) return std::unexpected(std::string("bad operand: missing immediate value"));
        if (fewParts(op.Expr).count != 1) return std::unexpected("bad operand '" + std::string(text) + "'");
        return op;
    }
    bool indirect = false;
    if (s[0] == '[') {
        if (s.back() != ']') return std::unexpected(std::string("bad operand: missing ']'"));
        indirect = true;
        s = Trimmed(s.substr(1, s.size() - 2));
        if (s.empty()) return std::unexpected(std::string("bad operand: empty []"));
    }
    const Size force = takeForce(s);
    // ",X" splits into an empty offset and the register.
    const fewParts list(s);
    const auto& parts = list.part;
    // The count is 0 when a size marker stood alone, as in "<".
    if (list.count > 2 || list.count == 0) return std::unexpected("bad operand '" + std::string(text) + "'");
    if (list.count == 2) {
        auto ix = parseIndexed(parts[0], parts[1], indirect, force);
        if (!ix) return std::unexpected(ix.error());
        op.mode = Operand::IndexedMode;
        op.Index = *ix;
        return op;
    }
    // One part in brackets is an indirect address. It is reported as IndexedMode because the
    // machine encodes it with an indexed postbyte.
    if (indirect) {
        op.mode = Operand::IndexedMode;
        op.Index.form = Indexed::Address;
        op.Index.Indirect = true;
        op.Index.Expr = parts[0];
        if (force == Size::Short) return std::unexpected(std::string("bad operand: [<n] has no short form"));
        return op;
    }
    op.mode = Operand::Memory;
    op.Expr = parts[0];
    op.Force = force;
    if (op.Expr.empty()) return std::unexpected(std::string("bad operand: missing address"));
    return op;
}

// On every path the range test comes before the first push_back; keep that order, as it is what
// leaves out untouched on failure.
std::expected<void, std::string> EncodeIndexed(const Indexed& ix, const Value& value, bool wide,
                                               int64_t postbyteAt, std::vector<uint8_t>& out) {
    const uint8_t ind = ix.Indirect ? 0x10 : 0x00;
    const uint8_t rr = static_cast<uint8_t>(ix.Reg << 5);
    // An unknown value counts as 0, which passes the plain range tests, so the bytes are
    // placeholders and wide alone decides how much room they take.
    const int64_t v = value.Known ? value.V : 0;
    switch (ix.form) {
        case Indexed::Inc1:
            out.push_back(0x80 | rr);
            return {};
        case Indexed::Inc2:
            out.push_back(0x81 | rr | ind);
            return {};
        case Indexed::Dec1:
            out.push_back(0x82 | rr);
            return {};
        case Indexed::Dec2:
            out.push_back(0x83 | rr | ind);
            return {};
        case Indexed::Accumulator:
            out.push_back(static_cast<uint8_t>((ix.Acc == 'a'   ? 0x86
                                                : ix.Acc == 'b' ? 0x85
                                                                : 0x8B) |
                                               rr | ind));
            return {};
        case Indexed::Address:
            if (!fits16(v)) return std::unexpected(std::string("address out of range"));
            out.push_back(0x9F);
            put16(out, v);
            return {};
        case Indexed::Offset: {
            // Tested before wide, because ",X" has no value to wait for and is one byte in every
            // pass.
            if (ix.Expr.empty()) {
                out.push_back(0x84 | rr | ind);
                return {};
            }
            // A size marker beats wide. Without one, 200,X does not fit 8 bits and gives 89 00 C8,
            // while "<200,X" goes on to the 8-bit range error.
            const bool long16 = ix.Force == Size::Long || (ix.Force == Size::Auto && (wide || !fits8(v)));
            if (long16) {
                if (!fits16(v)) return std::unexpected(std::string("offset out of range"));
                out.push_back(0x89 | rr | ind);
                put16(out, v);
                return {};
            }
            if (!fits8(v)) return std::unexpected(std::string("offset out of range for 8 bits"));
            // A forced short offset keeps its byte even when it is 0, so "<0,X" gives 88 00 and
            // not 84.
            if (ix.Force == Size::Auto && v == 0) {
                out.push_back(0x84 | rr | ind);
            } else if (ix.Force == Size::Auto && !ix.Indirect && v >= -16 && v <= 15) {
                // The 5-bit form has bit 7 clear and its sign in bit 4, where other forms have the
                // indirect bit, hence no indirect variant. For -3,Y: 0x20 | 0x1D = 0x3D.
                out.push_back(static_cast<uint8_t>(rr | (v & 0x1F)));
            } else {
                out.push_back(0x88 | rr | ind);
                out.push_back(static_cast<uint8_t>(v & 0xFF));
            }
            return {};
        }
        case Indexed::PCOffset:
        case Indexed::PCRelative: {
            const bool rel = ix.form == Indexed::PCRelative;
            // The processor counts from the byte after the offset: postbyte plus 2 for the short
            // form, plus 3 for the long. With the postbyte at 0x1001, target 0x1010 is 0x0D away
            // and gives 8C 0D.
            const int64_t off8 = rel ? v - (postbyteAt + 2) : v;
            const int64_t off16 = rel ? v - (postbyteAt + 3) : v;
            const bool long16 = ix.Force == Size::Long || (ix.Force == Size::Auto && (wide || !fits8(off8)));
            if (long16) {
                // A relative distance needs no test since put16 keeps it modulo 64K, as the
                // program counter wraps. From a postbyte at 0xFFF0 to 0x0010 it stores 0x001D, and
                // 0xFFF3 + 0x1D wraps to 0x0010.
                if (!rel && !fits16(off16)) return std::unexpected(std::string("offset out of range"));
                out.push_back(0x8D | ind);
                put16(out, off16);  // a PC-relative target anywhere in 64K is reachable
                return {};
            }
            if (!fits8(off8)) return std::unexpected(std::string("offset out of range for 8 bits"));
            out.push_back(0x8C | ind);
            out.push_back(static_cast<uint8_t>(off8 & 0xFF));
            return {};
        }
    }
    return std::unexpected(std::string("bad operand"));
}

std::expected<uint8_t, std::string> RegisterList(std::string_view text, bool ontoU) {
    ListParts parts(text);
    std::string_view r;
    if (!parts.Next(r)) return std::unexpected(std::string("bad register list: empty"));
    uint8_t mask = 0;
    // The first part is already in r, so the body runs before Next is called again. "a,b,x" gives
    // 0x02 | 0x04 | 0x10 = 0x16 in whatever order it is written.
    do {
        uint8_t bit = 0;
        if (IsWord(r, "cc") || IsWord(r, "ccr"))
            bit = 0x01;
        else if (IsWord(r, "a"))
            bit = 0x02;
        else if (IsWord(r, "b"))
            bit = 0x04;
        else if (IsWord(r, "d"))
            bit = 0x06;
        else if (IsWord(r, "dp") || IsWord(r, "dpr"))
            bit = 0x08;
        else if (IsWord(r, "x"))
            bit = 0x10;
        else if (IsWord(r, "y"))
            bit = 0x20;
        else if ((IsWord(r, "u") && !ontoU) || (IsWord(r, "s") && ontoU))
            bit = 0x40;
        else if (IsWord(r, "pc"))
            bit = 0x80;
        else
            return std::unexpected("bad register list: '" + std::string(r) + "'");
        // d is the bits of a and b together, so "a,d" is refused as a repeat too.
        if (mask & bit) return std::unexpected("bad register list: '" + std::string(r) + "' twice");
        mask |= bit;
    } while (parts.Next(r));
    return mask;
}

std::expected<uint8_t, std::string> RegisterPair(std::string_view text) {
    const fewParts list(text);
    const auto& parts = list.part;
    if (list.count != 2) return std::unexpected(std::string("bad operand: two registers expected"));
    int codes[2];
    for (int i = 0; i < 2; i++) {
        // The index is the register's code in the postbyte: 16-bit registers below 8, 8-bit ones
        // from 8 up. The empty names hold the places of codes 6 and 7.
        static constexpr std::array<std::string_view, 12> names = {"d", "x", "y", "u", "s",  "pc",
                                                                   "",  "",  "a", "b", "cc", "dp"};
        codes[i] = -1;
        const std::string_view r = parts[static_cast<size_t>(i)];
        // Empty names are skipped because IsWord finds two empty texts equal, and the empty part
        // of "x," would otherwise pass as a register.
        for (int c = 0; c < 12; c++)
            if (!names[static_cast<size_t>(c)].empty() && IsWord(r, names[static_cast<size_t>(c)]))
                codes[i] = c;
        if (codes[i] < 0) return std::unexpected("bad register '" + std::string(r) + "'");
    }
    if ((codes[0] >= 8) != (codes[1] >= 8))
        return std::unexpected("bad operand: registers " + std::string(parts[0]) + " and " +
                               std::string(parts[1]) + " differ in size");
    // The first register goes in the high half: "x,y" gives 0x12 and "a,b" gives 0x89.
    return static_cast<uint8_t>(codes[0] << 4 | codes[1]);
}

}  // namespace asm6809
