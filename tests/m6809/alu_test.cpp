// Arithmetic, logic, decimal adjust and read-modify-write: results, flags,
// the 16-bit page rules and the bus accesses of memory operands.
#include <gtest/gtest.h>

#include <vector>

#include "test_bus.h"

namespace m6809test {
namespace {

using m6809::ccC;
using m6809::ccH;
using m6809::ccN;
using m6809::ccV;
using m6809::ccZ;

using Alu = Machine;

// A register snapshot used for both the input and the expected output of a case. Members default
// to zero, so a case names only those that matter. The member order is fixed by two uses:
// designated initializers must follow it, and the test builds a Regs positionally from A, B, CC,
// X, Y, U.
struct Regs {
    uint8_t a = 0, b = 0, cc = 0;
    uint16_t x = 0, y = 0, u = 0;
    bool operator==(const Regs&) const = default;
};

// googletest finds this by argument-dependent lookup and uses it when a comparison of Regs fails.
// The casts to int are needed because a uint8_t would be streamed as a character, not as a number.
void PrintTo(const Regs& r, std::ostream* os) {
    *os << std::hex << "A=" << int(r.a) << " B=" << int(r.b) << " CC=" << int(r.cc) << " X=" << r.x << " Y=" << r.y
        << " U=" << r.u;
}

// One instruction on registers: the result registers and flags.
TEST_F(Alu, ResultsAndFlags) {
    // A register left out of out is expected to be zero, not ignored. One that should survive must
    // therefore be repeated, as X 0x8000 is in the CMPX case.
    struct Case {
        const char* form;
        std::vector<uint8_t> bytes;
        Regs in, out;
    };
    // Flags are preset where the instruction must clear or keep them: ADDB clears H and C, while
    // SUBA and ADDD leave H as it was. The DAA rows trace the correction: 0x41 with H adds 0x06
    // and gives 0x47; 0x12 with C adds 0x60 and gives 0x72 with C kept; 0x9A adds 0x66, which
    // wraps to 0x00 and sets C; 0x8A needs only 0x06, because its high digit is 8 and the result
    // 0x90 is still valid decimal.
    const Case cases[] = {
        {"ADDA overflow", {0x8B, 0x01}, {.a = 0x7F}, {.a = 0x80, .cc = ccV | ccN | ccH}},
        {"ADDA carry", {0x8B, 0x01}, {.a = 0xFF}, {.a = 0x00, .cc = ccC | ccZ | ccH}},
        {"ADCA half carry", {0x89, 0x00}, {.a = 0x0F, .cc = ccC}, {.a = 0x10, .cc = ccH}},
        {"ADDB", {0xCB, 0x22}, {.b = 0x11, .cc = ccH | ccC}, {.b = 0x33}},
        {"SUBA borrow", {0x80, 0x01}, {.a = 0x00, .cc = ccH}, {.a = 0xFF, .cc = ccH | ccC | ccN}},
        {"SUBA overflow", {0x80, 0x01}, {.a = 0x80}, {.a = 0x7F, .cc = ccV}},
        {"CMPA equal", {0x81, 0x42}, {.a = 0x42, .cc = ccC | ccN}, {.a = 0x42, .cc = ccZ}},
        {"CMPB less", {0xC1, 0x43}, {.b = 0x42}, {.b = 0x42, .cc = ccN | ccC}},
        {"SBCA borrow in", {0x82, 0x00}, {.a = 0x00, .cc = ccC}, {.a = 0xFF, .cc = ccN | ccC}},
        {"SBCB no borrow", {0xC2, 0x01}, {.b = 0x05}, {.b = 0x04}},
        {"ANDA clears V", {0x84, 0x0F}, {.a = 0xF0, .cc = ccV | ccC}, {.a = 0x00, .cc = ccZ | ccC}},
        {"BITA keeps A", {0x85, 0x80}, {.a = 0xC0}, {.a = 0xC0, .cc = ccN}},
        {"LDA", {0x86, 0x00}, {.a = 0x55, .cc = ccV | ccN}, {.a = 0x00, .cc = ccZ}},
        {"EORB", {0xC8, 0xFF}, {.b = 0x0F}, {.b = 0xF0, .cc = ccN}},
        {"ORA", {0x8A, 0x01}, {.a = 0x80, .cc = ccV}, {.a = 0x81, .cc = ccN}},
        {"SUBD", {0x83, 0x00, 0x01}, {.a = 0x00, .b = 0x00}, {.a = 0xFF, .b = 0xFF, .cc = ccN | ccC}},
        {"ADDD carry", {0xC3, 0x00, 0x01}, {.a = 0xFF, .b = 0xFF, .cc = ccH}, {.cc = ccH | ccC | ccZ}},
        {"ADDD overflow", {0xC3, 0x00, 0x01}, {.a = 0x7F, .b = 0xFF}, {.a = 0x80, .cc = ccN | ccV}},
        {"CMPX overflow", {0x8C, 0x00, 0x01}, {.x = 0x8000}, {.cc = ccV, .x = 0x8000}},
        {"CMPD (0x10)", {0x10, 0x83, 0x12, 0x34}, {.a = 0x12, .b = 0x34}, {.a = 0x12, .b = 0x34, .cc = ccZ}},
        {"CMPU (0x11)", {0x11, 0x83, 0x12, 0x35}, {.u = 0x1234}, {.cc = ccN | ccC, .u = 0x1234}},
        {"CMPY (0x10)", {0x10, 0x8C, 0x00, 0x01}, {.y = 0x0002}, {.y = 0x0002}},
        {"LDD", {0xCC, 0x80, 0x00}, {.cc = ccV | ccC}, {.a = 0x80, .cc = ccN | ccC}},
        {"LDX", {0x8E, 0x00, 0x00}, {.cc = ccV | ccN, .x = 0x1234}, {.cc = ccZ}},
        {"LDY (0x10)", {0x10, 0x8E, 0xAB, 0xCD}, {}, {.cc = ccN, .y = 0xABCD}},
        {"LDY (0x11)", {0x11, 0x8E, 0x12, 0x34}, {.x = 0x5555}, {.x = 0x5555, .y = 0x1234}},
        {"LDU", {0xCE, 0x12, 0x34}, {}, {.u = 0x1234}},
        {"DAA 19+28", {0x19}, {.a = 0x41, .cc = ccH}, {.a = 0x47, .cc = ccH}},
        {"DAA carry out", {0x19}, {.a = 0x9A}, {.a = 0x00, .cc = ccC | ccZ}},
        {"DAA carry kept", {0x19}, {.a = 0x12, .cc = ccC | ccV}, {.a = 0x72, .cc = ccC | ccV}},
        {"DAA high digit", {0x19}, {.a = 0xA0}, {.a = 0x00, .cc = ccC | ccZ}},
        {"DAA both digits", {0x19}, {.a = 0x8A}, {.a = 0x90, .cc = ccN}},
        {"DAA nothing", {0x19}, {.a = 0x99}, {.a = 0x99, .cc = ccN}},
        {"NEGA 0x80", {0x40}, {.a = 0x80}, {.a = 0x80, .cc = ccV | ccN | ccC}},
        {"NEGA 0", {0x40}, {.a = 0x00, .cc = ccC | ccV}, {.a = 0x00, .cc = ccZ}},
        {"NEGB 1", {0x50}, {.b = 0x01}, {.b = 0xFF, .cc = ccN | ccC}},
        {"COMA", {0x43}, {.a = 0x00, .cc = ccV}, {.a = 0xFF, .cc = ccN | ccC}},
        {"LSRA", {0x44}, {.a = 0x01, .cc = ccN | ccV}, {.a = 0x00, .cc = ccZ | ccC | ccV}},
        {"RORA", {0x46}, {.a = 0x00, .cc = ccC}, {.a = 0x80, .cc = ccN}},
        {"ASRA", {0x47}, {.a = 0x81}, {.a = 0xC0, .cc = ccN | ccC}},
        {"ASLA", {0x48}, {.a = 0x40, .cc = ccC}, {.a = 0x80, .cc = ccV | ccN}},
        {"ROLA", {0x49}, {.a = 0x80}, {.a = 0x00, .cc = ccC | ccV | ccZ}},
        {"ROLB carry in", {0x59}, {.b = 0x41, .cc = ccC}, {.b = 0x83, .cc = ccN | ccV}},
        {"DECA 0x80", {0x4A}, {.a = 0x80, .cc = ccC}, {.a = 0x7F, .cc = ccV | ccC}},
        {"DECB 1", {0x5A}, {.b = 0x01}, {.b = 0x00, .cc = ccZ}},
        {"INCA 0x7F", {0x4C}, {.a = 0x7F, .cc = ccC}, {.a = 0x80, .cc = ccV | ccN | ccC}},
        {"INCB 0xFF", {0x5C}, {.b = 0xFF}, {.b = 0x00, .cc = ccZ}},
        {"TSTA", {0x4D}, {.a = 0x80, .cc = ccV | ccC}, {.a = 0x80, .cc = ccN | ccC}},
        {"CLRB", {0x5F}, {.b = 0x80, .cc = ccH | ccN | ccV | ccC}, {.cc = ccH | ccZ}},
        {"ORCC", {0x1A, 0x05}, {.cc = ccN}, {.cc = ccN | ccZ | ccC}},
        {"ANDCC", {0x1C, 0xF2}, {.cc = 0xFF}, {.cc = 0xF2}},
    };
    for (const Case& c : cases) {
        // googletest runs SetUp once per test, not once per row, so the loop calls it by hand
        // before each case.
        SetUp();
        // After the copy, at is one past the last instruction byte. The PC check below uses it, so
        // an instruction that reads too many or too few operand bytes fails even when its result
        // is right.
        uint16_t at = kOrigin;
        for (uint8_t b : c.bytes) bus.mem[at++] = b;
        cpu.PC = kOrigin;
        cpu.A = c.in.a;
        cpu.B = c.in.b;
        cpu.CC = c.in.cc;
        cpu.X = c.in.x;
        cpu.Y = c.in.y;
        cpu.U = c.in.u;
        cpu.Step();
        // The extra parentheses keep the preprocessor from splitting the macro argument at the
        // commas inside the braces.
        EXPECT_EQ((Regs{cpu.A, cpu.B, cpu.CC, cpu.X, cpu.Y, cpu.U}), c.out) << c.form;
        EXPECT_EQ(cpu.PC, at) << c.form;
    }
}

// Prefix 0x10 turns STX into STY and STU into STS. Prefix 0x11 selects no other register for these
// stores: 0x11 0x9F still stores X and 0x11 0xDF still stores U. Either prefix adds one cycle, 5
// becoming 6.
TEST_F(Alu, SixteenBitStoresFollowThePageRules) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t stored;
        int cycles;
    };
    // Stores to direct address $40; X 0x1111, Y 0x2222, U 0x3333, S 0x4444, D 0x5566.
    const Case cases[] = {
        {{0x9F, 0x40}, 0x1111, 5},       {{0x10, 0x9F, 0x40}, 0x2222, 6}, {{0x11, 0x9F, 0x40}, 0x1111, 6},
        {{0xDF, 0x40}, 0x3333, 5},       {{0x10, 0xDF, 0x40}, 0x4444, 6}, {{0x11, 0xDF, 0x40}, 0x3333, 6},
        {{0xDD, 0x40}, 0x5566, 5},       {{0x11, 0xDD, 0x40}, 0x5566, 6},
    };
    for (const Case& c : cases) {
        SetUp();
        uint16_t at = kOrigin;
        for (uint8_t b : c.bytes) bus.mem[at++] = b;
        cpu.PC = kOrigin;
        // With DP zero, the operand byte 0x40 addresses 0x0040. Each register set below holds a
        // different pattern, so the stored word tells which one the opcode picked.
        cpu.DP = 0x00;
        cpu.X = 0x1111;
        cpu.Y = 0x2222;
        cpu.U = 0x3333;
        cpu.S = 0x4444;
        cpu.SetD(0x5566);
        // V is set so that its clearing shows, and C so that its survival shows. All the stored
        // values are nonzero and have bit 15 clear, so N and Z stay off and C alone remains.
        cpu.CC = ccV | ccC;
        EXPECT_EQ(StepLogged(), c.cycles);
        // The store's own accesses come last in the log, high byte first: D 0x5566 puts 0x55 at
        // 0x40 and then 0x66 at 0x41.
        const std::vector<Access> writes(bus.log.end() - 2, bus.log.end());
        EXPECT_EQ(writes, (std::vector<Access>{W(0x40, c.stored >> 8), W(0x41, c.stored & 0xFF)}));
        EXPECT_EQ(bus.log.size(), c.bytes.size() + 2);  // nothing read but the instruction
        EXPECT_EQ(cpu.CC, ccC);
    }
}

// Loads treat the two prefixes alike, unlike the stores: both 0x10 0xCE and 0x11 0xCE load S. The
// unprefixed 0xCE then loads U, and S must keep 0x5678, so a prefix does not carry over into the
// next instruction.
TEST_F(Alu, SixteenBitLoadsFollowThePageRules) {
    Program({0x10, 0xCE, 0x12, 0x34, 0x11, 0xCE, 0x56, 0x78, 0xCE, 0x9A, 0xBC});  // LDS; LDS; LDU
    EXPECT_EQ(cpu.Step(), 4);
    EXPECT_EQ(cpu.S, 0x1234);
    EXPECT_EQ(cpu.Step(), 4);
    EXPECT_EQ(cpu.S, 0x5678);
    EXPECT_EQ(cpu.Step(), 3);
    EXPECT_EQ(cpu.U, 0x9ABC);
    EXPECT_EQ(cpu.S, 0x5678);
}

TEST_F(Alu, MemoryOperandsReadInOrder) {
    Program({0xD3, 0x40, 0xB6, 0x20, 0x00, 0xA7, 0x84});  // ADDD $40; LDA $2000; STA ,X
    // DP supplies the high byte of a direct address, so operand 0x40 means 0x3040.
    cpu.DP = 0x30;
    cpu.X = 0x2100;
    bus.SetWord(0x3040, 0x0102);
    bus.mem[0x2000] = 0x7E;
    EXPECT_EQ(StepLogged(), 6);
    // The 16-bit operand is read high byte first. Only four of the six cycles show up in the log.
    // D is not set in this test, so the sum 0x0102 relies on it starting at zero.
    EXPECT_EQ(bus.log, (std::vector<Access>{R(kOrigin, 0xD3), R(kOrigin + 1, 0x40), R(0x3040, 0x01), R(0x3041, 0x02)}));
    EXPECT_EQ(cpu.D(), 0x0102);
    EXPECT_EQ(StepLogged(), 5);
    EXPECT_EQ(bus.log.back(), R(0x2000, 0x7E));
    EXPECT_EQ(StepLogged(), 4);
    // The store goes straight from the postbyte to the write, without reading the target first.
    // The value 0x7E is what the LDA before it loaded.
    EXPECT_EQ(bus.log, (std::vector<Access>{R(kOrigin + 5, 0xA7), R(kOrigin + 6, 0x84), W(0x2100, 0x7E)}));
}

TEST_F(Alu, ReadModifyWriteOnMemory) {
    // before is planted at addr ahead of the step. data also lists pointer reads, so an indirect
    // row has more than the operand's own accesses.
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t addr;
        uint8_t before;
        std::vector<Access> data;  // the accesses after the instruction bytes
        int cycles;
    };
    // CLR reads its operand although the value is not used, and TST reads without writing back.
    // The last row is TST [$3002]: it reads the pointer 0x2000 from 0x3002 and 0x3003, then the
    // operand there. Its 14 cycles are the 6 of an indexed operation plus 8 for the mode.
    const Case cases[] = {
        {{0x0D, 0x40}, 0x1240, 0x80, {R(0x1240, 0x80)}, 6},                             // TST direct
        {{0x0F, 0x40}, 0x1240, 0x55, {R(0x1240, 0x55), W(0x1240, 0x00)}, 6},            // CLR direct
        {{0x60, 0x84}, 0x2000, 0x01, {R(0x2000, 0x01), W(0x2000, 0xFF)}, 6},            // NEG ,X
        {{0x7C, 0x30, 0x00}, 0x3000, 0x7F, {R(0x3000, 0x7F), W(0x3000, 0x80)}, 7},      // INC ext
        {{0x6D, 0x9F, 0x30, 0x02}, 0x2000, 0x00, {R(0x3002, 0x20), R(0x3003, 0x00), R(0x2000, 0x00)}, 14},
    };
    for (const Case& c : cases) {
        SetUp();
        uint16_t at = kOrigin;
        for (uint8_t b : c.bytes) bus.mem[at++] = b;
        cpu.PC = kOrigin;
        // Direct operand 0x40 becomes 0x1240 in the first two rows.
        cpu.DP = 0x12;
        cpu.X = 0x2000;
        // The pointer that the indirect TST row follows; the other rows do not touch it.
        bus.SetWord(0x3002, 0x2000);
        bus.mem[c.addr] = c.before;
        EXPECT_EQ(StepLogged(), c.cycles);
        // Drops the instruction fetches, one log entry per byte, which leaves the data accesses.
        const std::vector<Access> data(bus.log.begin() + static_cast<long>(c.bytes.size()), bus.log.end());
        EXPECT_EQ(data, c.data);
    }
}

}  // namespace
}  // namespace m6809test
