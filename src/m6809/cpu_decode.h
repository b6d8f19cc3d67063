#pragma once
// Instruction dispatch, addressing modes, branches and the rows 0x1x, 0x3x
// and 0x4x-0x5x of the CPU. Include "m6809/cpu.h" rather than this file.
#include <array>
#include <utility>

#include "m6809/cpu.h"

namespace m6809 {

namespace detail {

// Illegal low nibbles of the read-modify-write rows 0x0x and 0x4x to 0x7x.
constexpr bool illegalRMW(int kind) { return kind == 0x1 || kind == 0x2 || kind == 0x5 || kind == 0xB; }

// For each branch condition, a 16-bit mask over the NZVC nibble of CC: bit
// n is set when the branch is taken with CC & 0x0F == n.
constexpr std::array<uint16_t, 16> branchTable() {
    std::array<uint16_t, 16> t{};
    for (int cond = 0; cond < 16; cond++) {
        for (int f = 0; f < 16; f++) {
            const bool n = f & ccN, z = f & ccZ, v = f & ccV, c = f & ccC;
            bool taken = false;
            switch (cond >> 1) {
            case 0: taken = true; break;               // BRA / BRN
            case 1: taken = !c && !z; break;           // BHI / BLS
            case 2: taken = !c; break;                 // BCC / BCS
            case 3: taken = !z; break;                 // BNE / BEQ
            case 4: taken = !v; break;                 // BVC / BVS
            case 5: taken = !n; break;                 // BPL / BMI
            case 6: taken = n == v; break;             // BGE / BLT
            default: taken = !z && n == v; break;      // BGT / BLE
            }
            if (cond & 1) taken = !taken;
            if (taken) t[static_cast<size_t>(cond)] |= static_cast<uint16_t>(1u << f);
        }
    }
    return t;
}

}  // namespace detail

inline bool CPU::branchCond(uint8_t op) const {
    static constexpr std::array<uint16_t, 16> table = detail::branchTable();
    return (table[op & 0x0F] >> (CC & 0x0F)) & 1;
}

template <class BusT>
int CPU::exec(BusT& bus, uint8_t op, uint16_t addr) {
    using handler = int (*)(CPU&, BusT&, uint16_t);
    static constexpr std::array<handler, 256> handlers = []<size_t... ops>(std::index_sequence<ops...>) {
        return std::array<handler, 256>{&CPU::execOne<static_cast<uint8_t>(ops), BusT>...};
    }(std::make_index_sequence<256>{});
    return handlers[op](*this, bus, addr);
}

// The opcode is a constant here, so the decoding below (always inlined)
// folds to its addressing mode, register and operation alone.
template <uint8_t op, class BusT>
int CPU::execOne(CPU& cpu, BusT& bus, uint16_t addr) {
    // PC moves just past the opcode here, not at the opcode's read: set
    // from addr, which is at hand, the operand fetches need not wait on a
    // store and a load of it.
    cpu.PC = static_cast<uint16_t>(addr + 1);
    if constexpr (op == 0x10 || op == 0x11) {
        // A second prefix reaches row 0x1x and is illegal.
        return cpu.decode(bus, cpu.fetchOp(bus), op == 0x10 ? 1 : 2, addr);
    } else {
        return cpu.decode(bus, op, 0, addr);
    }
}

template <class BusT>
[[gnu::always_inline]] inline int CPU::decode(BusT& bus, uint8_t op, int page, uint16_t addr) {
    const int kind = op & 0x0F;
    switch (op >> 4) {
    case 0x0: {
        if (detail::illegalRMW(kind)) return illegal(addr, op);
        const auto ea = static_cast<uint16_t>(DP << 8 | fetch(bus));
        if (kind == 0xE) {
            PC = ea;
            return 3;
        }
        rmwMem(bus, ea, kind);
        return 6;
    }
    case 0x1: return misc1x(bus, op, page, addr);
    case 0x2: return branch(bus, op, page);
    case 0x3: return misc3x(bus, op, page, addr);
    case 0x4:
    case 0x5: return inherentAB(op, addr);
    case 0x6: {
        // The postbyte, its offsets and any register update or indirect read
        // happen even when the opcode then turns out illegal.
        const effective e = indexed(bus);
        if (detail::illegalRMW(kind)) return illegal(addr, op);
        if (kind == 0xE) {
            PC = e.addr;
            return e.extra + 3;
        }
        rmwMem(bus, e.addr, kind);
        return e.extra + 6;
    }
    case 0x7: {
        const uint16_t ea = fetch16(bus);
        if (detail::illegalRMW(kind)) return illegal(addr, op);
        if (kind == 0xE) {
            PC = ea;
            return 4;
        }
        rmwMem(bus, ea, kind);
        return 7;
    }
    case 0x8: return alu<0, false>(bus, op, page, addr);
    case 0x9: return alu<1, false>(bus, op, page, addr);
    case 0xA: return alu<2, false>(bus, op, page, addr);
    case 0xB: return alu<3, false>(bus, op, page, addr);
    case 0xC: return alu<0, true>(bus, op, page, addr);
    case 0xD: return alu<1, true>(bus, op, page, addr);
    case 0xE: return alu<2, true>(bus, op, page, addr);
    default: return alu<3, true>(bus, op, page, addr);
    }
}

template <class BusT>
[[gnu::always_inline]] inline CPU::effective CPU::indexed(BusT& bus) {
    const uint8_t post = fetch(bus);
    uint16_t& r = (post & 0x40) ? ((post & 0x20) ? S : U) : ((post & 0x20) ? Y : X);
    if (!(post & 0x80)) {
        const int offset = ((post & 0x1F) ^ 0x10) - 0x10;  // 5-bit signed
        return {static_cast<uint16_t>(r + offset), 1};
    }
    uint16_t ea = 0;  // the undefined modes 7, 10 and 14 address 0x0000
    int extra = 0;
    switch (post & 0x0F) {
    case 0x0:
        ea = r;
        r = static_cast<uint16_t>(r + 1);
        extra = 2;
        break;
    case 0x1:
        ea = r;
        r = static_cast<uint16_t>(r + 2);
        extra = 3;
        break;
    case 0x2:
        r = static_cast<uint16_t>(r - 1);
        ea = r;
        extra = 2;
        break;
    case 0x3:
        r = static_cast<uint16_t>(r - 2);
        ea = r;
        extra = 3;
        break;
    case 0x4: ea = r; break;
    case 0x5:
        ea = static_cast<uint16_t>(r + static_cast<int8_t>(B));
        extra = 1;
        break;
    case 0x6:
        ea = static_cast<uint16_t>(r + static_cast<int8_t>(A));
        extra = 1;
        break;
    case 0x8:
        ea = static_cast<uint16_t>(r + static_cast<int8_t>(fetch(bus)));
        extra = 1;
        break;
    case 0x9:
        ea = static_cast<uint16_t>(r + fetch16(bus));
        extra = 4;
        break;
    case 0xB:
        ea = static_cast<uint16_t>(r + D());
        extra = 4;
        break;
    case 0xC: {
        const auto offset = static_cast<int8_t>(fetch(bus));
        ea = static_cast<uint16_t>(PC + offset);
        extra = 1;
        break;
    }
    case 0xD: {
        const uint16_t offset = fetch16(bus);
        ea = static_cast<uint16_t>(PC + offset);
        extra = 5;
        break;
    }
    case 0xF:
        ea = fetch16(bus);
        extra = 5;
        break;
    default: break;
    }
    if (post & 0x10) {
        ea = rd16(bus, ea);
        extra += 3;
    }
    return {ea, extra};
}

template <class BusT>
[[gnu::always_inline]] inline int CPU::branch(BusT& bus, uint8_t op, int page) {
    if (page == 1) {
        const uint16_t offset = fetch16(bus);
        if (!branchCond(op)) return 5;
        PC = static_cast<uint16_t>(PC + offset);
        return 6;
    }
    const auto offset = static_cast<int8_t>(fetch(bus));
    if (branchCond(op)) PC = static_cast<uint16_t>(PC + offset);
    return 3;
}

[[gnu::always_inline]] inline int CPU::inherentAB(uint8_t op, uint16_t addr) {
    const int kind = op & 0x0F;
    if (detail::illegalRMW(kind) || kind == 0xE) return illegal(addr, op);
    uint8_t& target = op < 0x50 ? A : B;
    target = rmw(kind, target);
    return 2;
}

// TFR/EXG register codes read as 16 bits: 8-bit registers with a high byte
// of ones, invalid codes as 0xFFFF.
inline uint16_t CPU::regRead(int code) const {
    switch (code) {
    case 0x0: return D();
    case 0x1: return X;
    case 0x2: return Y;
    case 0x3: return U;
    case 0x4: return S;
    case 0x5: return PC;
    case 0x8: return static_cast<uint16_t>(0xFF00 | A);
    case 0x9: return static_cast<uint16_t>(0xFF00 | B);
    case 0xA: return static_cast<uint16_t>(0xFF00 | CC);
    case 0xB: return static_cast<uint16_t>(0xFF00 | DP);
    default: return 0xFFFF;
    }
}

inline void CPU::regWrite(int code, uint16_t v) {
    const auto low = static_cast<uint8_t>(v);
    switch (code) {
    case 0x0: SetD(v); break;
    case 0x1: X = v; break;
    case 0x2: Y = v; break;
    case 0x3: U = v; break;
    case 0x4: S = v; break;
    case 0x5: PC = v; break;
    case 0x8: A = low; break;
    case 0x9: B = low; break;
    case 0xA: CC = low; break;
    case 0xB: DP = low; break;
    default: break;  // invalid codes swallow the write
    }
}

template <class BusT>
[[gnu::always_inline]] inline int CPU::misc1x(BusT& bus, uint8_t op, int, uint16_t addr) {
    switch (op) {
    case 0x12: return 2;  // NOP
    case 0x13:            // SYNC
        Waiting = true;
        return 4;
    case 0x16: {  // LBRA
        const uint16_t offset = fetch16(bus);
        PC = static_cast<uint16_t>(PC + offset);
        return 5;
    }
    case 0x17: {  // LBSR
        const uint16_t offset = fetch16(bus);
        pushS16(bus, PC);
        PC = static_cast<uint16_t>(PC + offset);
        return 9;
    }
    case 0x19: daa(); return 2;
    case 0x1A: CC |= fetch(bus); return 3;
    case 0x1C: CC &= fetch(bus); return 3;
    case 0x1D:  // SEX
        A = (B & 0x80) ? 0xFF : 0x00;
        nz16(D());
        CC &= static_cast<uint8_t>(~ccV);
        return 2;
    case 0x1E: {  // EXG
        const uint8_t post = fetch(bus);
        const uint16_t first = regRead(post >> 4), second = regRead(post & 0x0F);
        regWrite(post >> 4, second);
        regWrite(post & 0x0F, first);
        return 8;
    }
    case 0x1F: {  // TFR
        const uint8_t post = fetch(bus);
        regWrite(post & 0x0F, regRead(post >> 4));
        return 6;
    }
    default: return illegal(addr, op);
    }
}

// PSH order: PC, the other stack pointer, Y, X, DP, B, A, CC. The stack
// pointer is worked on in a copy, which the stores cannot change, and each
// byte moved takes a cycle.
template <class BusT>
int CPU::pushList(BusT& bus, uint16_t& sp, uint16_t& other) {
    const uint8_t list = fetch(bus);
    uint16_t p = sp;
    if (list & 0x80) push16(bus, p, PC);
    if (list & 0x40) push16(bus, p, other);
    if (list & 0x20) push16(bus, p, Y);
    if (list & 0x10) push16(bus, p, X);
    if (list & 0x08) push8(bus, p, DP);
    if (list & 0x04) push8(bus, p, B);
    if (list & 0x02) push8(bus, p, A);
    if (list & 0x01) push8(bus, p, CC);
    const int n = 5 + static_cast<uint16_t>(sp - p);
    sp = p;
    return n;
}

template <class BusT>
int CPU::pullList(BusT& bus, uint16_t& sp, uint16_t& other) {
    const uint8_t list = fetch(bus);
    uint16_t p = sp;
    if (list & 0x01) CC = pull8(bus, p);
    if (list & 0x02) A = pull8(bus, p);
    if (list & 0x04) B = pull8(bus, p);
    if (list & 0x08) DP = pull8(bus, p);
    if (list & 0x10) X = pull16(bus, p);
    if (list & 0x20) Y = pull16(bus, p);
    if (list & 0x40) other = pull16(bus, p);
    if (list & 0x80) PC = pull16(bus, p);
    const int n = 5 + static_cast<uint16_t>(p - sp);
    sp = p;
    return n;
}

template <class BusT>
[[gnu::always_inline]] inline int CPU::misc3x(BusT& bus, uint8_t op, int page, uint16_t addr) {
    switch (op) {
    case 0x30: {  // LEAX
        const effective e = indexed(bus);
        X = e.addr;
        CC = static_cast<uint8_t>((CC & ~ccZ) | (X == 0 ? ccZ : 0));
        return e.extra + 4;
    }
    case 0x31: {  // LEAY
        const effective e = indexed(bus);
        Y = e.addr;
        CC = static_cast<uint8_t>((CC & ~ccZ) | (Y == 0 ? ccZ : 0));
        return e.extra + 4;
    }
    case 0x32: {  // LEAS
        const effective e = indexed(bus);
        S = e.addr;
        return e.extra + 4;
    }
    case 0x33: {  // LEAU
        const effective e = indexed(bus);
        U = e.addr;
        return e.extra + 4;
    }
    case 0x34: return pushList(bus, S, U);
    case 0x35: return pullList(bus, S, U);
    case 0x36: return pushList(bus, U, S);
    case 0x37: return pullList(bus, U, S);
    case 0x39: PC = pullS16(bus); return 5;  // RTS
    case 0x3A: X = static_cast<uint16_t>(X + B); return 3;  // ABX
    case 0x3B: {  // RTI: E in the pulled CC says how much was stacked
        CC = pullS8(bus);
        int n = 6;
        if (CC & ccE) {
            A = pullS8(bus);
            B = pullS8(bus);
            DP = pullS8(bus);
            X = pullS16(bus);
            Y = pullS16(bus);
            U = pullS16(bus);
            n = 15;
        }
        PC = pullS16(bus);
        return n;
    }
    case 0x3C:  // CWAI
        CC = static_cast<uint8_t>((CC & fetch(bus)) | ccE);
        pushAll(bus);
        Waiting = cwai = true;
        return 20;
    case 0x3D: {  // MUL
        SetD(static_cast<uint16_t>(A * B));
        const uint16_t d = D();
        CC = static_cast<uint8_t>((CC & ~(ccZ | ccC)) | (d == 0 ? ccZ : 0) | ((d >> 7) & 1));
        return 11;
    }
    case 0x3F:  // SWI, SWI2, SWI3; only SWI masks F and I
        CC |= ccE;
        pushAll(bus);
        if (page == 0) {
            CC |= ccF | ccI;
            PC = rd16(bus, 0xFFFA);
        } else {
            PC = rd16(bus, page == 1 ? 0xFFF4 : 0xFFF2);
        }
        return 19;
    default: return illegal(addr, op);
    }
}

}  // namespace m6809
