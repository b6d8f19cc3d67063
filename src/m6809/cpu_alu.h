/*
 * Executes the opcode rows 0x80-0xFF and supplies the arithmetic and flag helpers that the lower
 * rows share. alu resolves an operand address for its addressing mode, then reads, computes or
 * stores on one accumulator or 16-bit register, and returns the cycle count. Results come back as
 * values while flags go straight into CC, so a carry input has to be taken from CC before a helper
 * rewrites it. Operand bytes are consumed through PC, which makes the order and number of fetches
 * part of each instruction's behaviour.
 */
#pragma once
// Arithmetic, logic and read-modify-write of the CPU: the opcode half
// 0x80-0xFF and the flag helpers. Include "m6809/cpu.h" rather than this file.
#include <array>

#include "m6809/cpu.h"

namespace m6809 {

namespace detail {
// N and Z of every byte, looked up: nearly every instruction sets them.
inline constexpr std::array<uint8_t, 256> nzOfByte = [] {
    std::array<uint8_t, 256> t{};
    for (size_t v = 0; v < t.size(); v++) t[v] = static_cast<uint8_t>((v & 0x80 ? ccN : 0) | (v == 0 ? ccZ : 0));
    return t;
}();
constexpr uint8_t ccNZ(uint8_t v) { return nzOfByte[v]; }
// Shifting by 12 brings bit 15 down to bit 3, where ccN sits.
constexpr uint8_t ccNZ16(uint16_t v) { return static_cast<uint8_t>(((v >> 12) & ccN) | (v == 0 ? ccZ : 0)); }
}  // namespace detail

inline uint8_t CPU::add8(uint8_t a, uint8_t b, uint8_t carry) {
    const unsigned s = 0u + a + b + carry;
    const auto r = static_cast<uint8_t>(s);
    // a ^ b ^ s exposes the carry into each bit; the one into bit 4 is moved up to H. V is set
    // when both operands differ in sign from the result. For 0x7F + 0x01, s is 0x80: H, N and V
    // are set, C is clear.
    CC = static_cast<uint8_t>((CC & ~(ccH | ccN | ccZ | ccV | ccC)) | (((a ^ b ^ s) & 0x10) << 1) |
                              detail::ccNZ(r) | ((((a ^ s) & (b ^ s)) >> 6) & ccV) | ((s >> 8) & ccC));
    return r;
}

// The carry is a borrow; C ends set when the wide difference is negative.
inline uint8_t CPU::sub8(uint8_t a, uint8_t b, uint8_t carry) {
    const unsigned s = 0u + a - b - carry;
    const auto r = static_cast<uint8_t>(s);
    // H keeps its old value. V needs operands of different sign and a result whose sign differs
    // from a: 0x80 - 0x01 gives 0x7F with V set. For 0x00 - 0x01 the unsigned difference wraps, so
    // bit 8 is set and becomes C.
    CC = static_cast<uint8_t>((CC & ~(ccN | ccZ | ccV | ccC)) | detail::ccNZ(r) |
                              ((((a ^ b) & (a ^ s)) >> 6) & ccV) | ((s >> 8) & ccC));
    return r;
}

inline uint16_t CPU::add16(uint16_t a, uint16_t b) {
    const uint32_t s = 0u + a + b;
    const auto r = static_cast<uint16_t>(s);
    // The sign test moves from bit 15 to V's bit 1, and the carry out is bit 16. Unlike add8, H is
    // left as it was.
    CC = static_cast<uint8_t>((CC & ~(ccN | ccZ | ccV | ccC)) | detail::ccNZ16(r) |
                              ((((a ^ s) & (b ^ s)) >> 14) & ccV) | ((s >> 16) & ccC));
    return r;
}

inline uint16_t CPU::sub16(uint16_t a, uint16_t b) {
    const uint32_t s = 0u + a - b;
    const auto r = static_cast<uint16_t>(s);
    CC = static_cast<uint8_t>((CC & ~(ccN | ccZ | ccV | ccC)) | detail::ccNZ16(r) |
                              ((((a ^ b) & (a ^ s)) >> 14) & ccV) | ((s >> 16) & ccC));
    return r;
}

// V is cleared and C survives; nz8 and nz16 leave both alone.
inline void CPU::logic(uint8_t v) { CC = static_cast<uint8_t>((CC & ~(ccN | ccZ | ccV)) | detail::ccNZ(v)); }

inline void CPU::nz8(uint8_t v) { CC = static_cast<uint8_t>((CC & ~(ccN | ccZ)) | detail::ccNZ(v)); }

inline void CPU::nz16(uint16_t v) { CC = static_cast<uint8_t>((CC & ~(ccN | ccZ)) | detail::ccNZ16(v)); }

// DAA only ever sets C, never clears it; V and H are left alone.
inline void CPU::daa() {
    const int lo = A & 0x0F, hi = A & 0xF0;
    int correction = (lo > 9 || (CC & ccH)) ? 0x06 : 0;
    // hi stays in the upper nibble, hence the limits 0x90 and 0x80. The last test covers a high
    // digit of 9 that the low correction will push past 9: A = 0x9A gets 0x66, giving 0x100, so A
    // becomes 0x00 with Z and C set.
    if ((CC & ccC) || hi > 0x90 || (hi > 0x80 && lo > 9)) correction += 0x60;
    const int s = A + correction;
    A = static_cast<uint8_t>(s);
    nz8(A);
    if (s & 0x100) CC |= ccC;
}

[[gnu::always_inline]] inline uint8_t CPU::rmw(int kind, uint8_t v) {
    uint8_t r = v;
    // Each case may widen this mask to preserve a flag and put new V or C bits in set; N and Z
    // always come from r at the end.
    uint8_t keep = static_cast<uint8_t>(~(ccN | ccZ | ccV | ccC));  // flags the kind leaves alone
    uint8_t set = 0;
    switch (kind) {
    case 0x0:  // NEG
        r = static_cast<uint8_t>(0 - v);
        // Any nonzero value borrows from 0, and 0x80 is its own negation, the one overflow.
        set = static_cast<uint8_t>((v != 0 ? ccC : 0) | (v == 0x80 ? ccV : 0));
        break;
    case 0x3:  // COM
        r = static_cast<uint8_t>(~v);
        set = ccC;
        break;
    case 0x4:  // LSR
        r = static_cast<uint8_t>(v >> 1);
        keep |= ccV;
        set = v & ccC;
        break;
    case 0x6:  // ROR
        // The old C enters bit 7 here, while CC is still unmodified; the bit shifted out replaces
        // it below.
        r = static_cast<uint8_t>(v >> 1 | (CC & ccC) << 7);
        keep |= ccV;
        set = v & ccC;
        break;
    case 0x7:  // ASR
        r = static_cast<uint8_t>(v >> 1 | (v & 0x80));
        keep |= ccV;
        set = v & ccC;
        break;
    case 0x8:  // ASL
        r = static_cast<uint8_t>(v << 1);
        // V is bit 7 xor bit 6 of the operand, meaning the shift changes the sign: 0x40 becomes
        // 0x80 with V set and C clear.
        set = static_cast<uint8_t>((v >> 7) | (((v ^ (v << 1)) >> 6) & ccV));
        break;
    case 0x9:  // ROL
        r = static_cast<uint8_t>(v << 1 | (CC & ccC));
        set = static_cast<uint8_t>((v >> 7) | (((v ^ (v << 1)) >> 6) & ccV));
        break;
    case 0xA:  // DEC
        r = static_cast<uint8_t>(v - 1);
        keep |= ccC;
        set = v == 0x80 ? ccV : 0;
        break;
    case 0xC:  // INC
        r = static_cast<uint8_t>(v + 1);
        keep |= ccC;
        set = v == 0x7F ? ccV : 0;
        break;
    case 0xD:  // TST
        // r is still v, so N and Z describe the operand; V is cleared and C kept.
        keep |= ccC;
        break;
    case 0xF:  // CLR
        r = 0;
        break;
    default: return v;  // never passed: the illegal kinds and JMP
    }
    CC = static_cast<uint8_t>((CC & keep) | set | detail::ccNZ(r));
    return r;
}

// CLR reads before it writes; TST only reads.
template <class BusT>
[[gnu::always_inline]] inline void CPU::rmwMem(BusT& bus, uint16_t addr, int kind) {
    const uint8_t r = rmw(kind, rd(bus, addr));
    if (kind != 0xD) wr(bus, addr, r);
}

// The columns are immediate, direct, indexed and extended. A prefix adds one cycle and extra
// counts for indexed mode alone: an indexed CMPY with extra 1 takes 6 + 1 + 1 = 8.
constexpr int CPU::aluCycles(bool sideB, int operation, int mode, int page, int extra) {
    constexpr int rows[3][4] = {
        {2, 4, 4, 5},  // 8-bit operations
        {4, 6, 6, 7},  // 16-bit arithmetic and compares
        {3, 5, 5, 6},  // 16-bit loads and stores
    };
    const bool arith16 = operation == 0x3 || (!sideB && operation == 0xC);
    const bool move16 = sideB ? operation >= 0xC : operation >= 0xE;
    const int row = arith16 ? 1 : move16 ? 2 : 0;
    return rows[row][mode] + (page != 0 ? 1 : 0) + (mode == 2 ? extra : 0);
}

template <class BusT>
[[gnu::always_inline]] inline int CPU::bsrJsr(BusT& bus, int mode) {
    uint16_t target = 0;
    int n = 7;
    switch (mode) {
    case 0: {
        const auto offset = static_cast<int8_t>(fetch(bus));
        // fetch has already moved PC past the offset byte, so the branch is relative to the next
        // instruction.
        target = static_cast<uint16_t>(PC + offset);
        break;
    }
    case 1: target = static_cast<uint16_t>(DP << 8 | fetch(bus)); break;
    case 2: {
        const effective e = indexed(bus);
        target = e.addr;
        n += e.extra;
        break;
    }
    default:
        target = fetch16(bus);
        n = 8;
        break;
    }
    // The push has to follow operand decoding: PC is then the return address, and an indexed
    // target based on S uses S before the push lowers it.
    pushS16(bus, PC);
    PC = target;
    return n;
}

template <int mode, bool sideB, class BusT>
[[gnu::always_inline]] inline int CPU::alu(BusT& bus, uint8_t op, int page, uint16_t addr) {
    const int operation = op & 0x0F;
    // This must leave before the address is resolved below, because bsrJsr fetches its own operand
    // bytes.
    if (!sideB && operation == 0xD) return bsrJsr(bus, mode);
    // Immediate mode gives a store no address to write to.
    if (mode == 0 && (operation == 0x7 || operation == 0xF || operation == 0xD)) return illegal(addr, op);

    uint16_t ea = 0;
    int extra = 0;
    if constexpr (mode == 1) {
        ea = static_cast<uint16_t>(DP << 8 | fetch(bus));
    } else if constexpr (mode == 2) {
        // Auto-increment and decrement take effect here, before the switch reads a register, so
        // STX ,X++ stores the already incremented X.
        const effective e = indexed(bus);
        ea = e.addr;
        extra = e.extra;
    } else if constexpr (mode == 3) {
        ea = fetch16(bus);
    }
    // Reading is deferred to the operation, so stores never read their target. In immediate mode a
    // call advances PC, so each path may call a reader only once.
    const auto read8 = [&] [[gnu::always_inline]] {
        if constexpr (mode == 0) return fetch(bus);
        else return rd(bus, ea);
    };
    const auto read16 = [&] [[gnu::always_inline]] {
        if constexpr (mode == 0) return fetch16(bus);
        else return rd16(bus, ea);
    };
    const auto store16 = [&] [[gnu::always_inline]] (uint16_t v) {
        nz16(v);
        CC &= static_cast<uint8_t>(~ccV);
        wr16(bus, ea, v);
    };
    const auto load16 = [&] [[gnu::always_inline]] (uint16_t& reg) {
        reg = read16();
        nz16(reg);
        CC &= static_cast<uint8_t>(~ccV);
    };

    uint8_t& r = sideB ? B : A;
    switch (operation) {
    case 0x0: r = sub8(r, read8(), 0); break;
    // A compare is a subtraction whose result is dropped, leaving only the flags.
    case 0x1: sub8(r, read8(), 0); break;
    case 0x2: r = sub8(r, read8(), CC & ccC); break;
    case 0x3:
        if (sideB) {
            SetD(add16(D(), read16()));
        } else if (page == 0) {
            SetD(sub16(D(), read16()));
        } else {
            // Prefixed forms compare without writing back: page 1 takes D, page 2 takes U.
            sub16(page == 1 ? D() : U, read16());
        }
        break;
    case 0x4:
        r &= read8();
        logic(r);
        break;
    case 0x5: logic(r & read8()); break;
    case 0x6:
        r = read8();
        logic(r);
        break;
    case 0x7:
        logic(r);
        wr(bus, ea, r);
        break;
    case 0x8:
        r ^= read8();
        logic(r);
        break;
    case 0x9: r = add8(r, read8(), CC & ccC); break;
    case 0xA:
        r |= read8();
        logic(r);
        break;
    case 0xB: r = add8(r, read8(), 0); break;
    case 0xC:
        if (sideB) {
            // D is written through SetD, so this load cannot use load16, which needs a 16-bit
            // register to refer to.
            const uint16_t v = read16();
            SetD(v);
            nz16(v);
            CC &= static_cast<uint8_t>(~ccV);
        } else {
            sub16(page == 0 ? X : page == 1 ? Y : S, read16());
        }
        break;
    case 0xD: store16(D()); break;  // STD; the A side's BSR/JSR left above
    case 0xE:
        // Both prefixes select the second register for loads.
        if (sideB) {
            load16(page == 0 ? U : S);
        } else {
            load16(page == 0 ? X : Y);
        }
        break;
    default:
        // Only the 0x10 prefix selects the second register for stores.
        if (sideB) {
            store16(page == 1 ? S : U);
        } else {
            store16(page == 1 ? Y : X);
        }
        break;
    }
    return aluCycles(sideB, operation, mode, page, extra);
}

}  // namespace m6809
