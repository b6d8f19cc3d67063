#pragma once
// Operand forms of the 6809 and their encodings: indexed postbytes and
// offsets, register lists of PSH/PUL, register pairs of TFR/EXG.
#include <cstdint>
#include <expected>
#include <string>
#include <string_view>
#include <vector>

#include "expr.h"

namespace asm6809 {

// A leading '<' asks for the short form (direct page, 8-bit offset), a
// leading '>' for the long one (extended address, 16-bit offset).
enum class Size : uint8_t { Auto, Short, Long };

struct Indexed {
    enum Form : uint8_t {
        Offset,       // n,R (and ,R)
        Accumulator,  // A,R  B,R  D,R
        Inc1,         // ,R+
        Inc2,         // ,R++
        Dec1,         // ,-R
        Dec2,         // ,--R
        PCRelative,   // n,PCR: n is the target address
        PCOffset,     // n,PC: n is the offset itself
        Address,      // [n]
    };
    std::string_view Expr;  // the offset or address; empty for none
    Form form = Offset;
    bool Indirect = false;
    int8_t Reg = 0;  // X 0, Y 1, U 2, S 3
    char Acc = 0;    // 'a', 'b' or 'd'
    Size Force = Size::Auto;
};

struct Operand {
    enum Mode : uint8_t { None, Immediate, Memory, IndexedMode };
    std::string_view Expr;  // immediate value or memory address
    Indexed Index;
    Mode mode = None;
    Size Force = Size::Auto;
};

// Classifies an operand text (already trimmed); the operand's expressions
// are views into it.
std::expected<Operand, std::string> ParseOperand(std::string_view text);

// The postbyte and offset bytes of an indexed operand. value is the
// evaluated Expr (ignored for forms without one); wide asks for the longest
// form, used while the value is not yet known so that sizes never shrink.
// postbyteAt is the address of the postbyte. The bytes go at the end of
// out; on an error out is left as it was.
std::expected<void, std::string> EncodeIndexed(const Indexed& ix, const Value& value, bool wide,
                                               int64_t postbyteAt, std::vector<uint8_t>& out);

// The postbyte of a PSH/PUL register list; ontoU for PSHU/PULU.
std::expected<uint8_t, std::string> RegisterList(std::string_view text, bool ontoU);

// The postbyte of TFR/EXG: two registers of the same size.
std::expected<uint8_t, std::string> RegisterPair(std::string_view text);

}  // namespace asm6809
