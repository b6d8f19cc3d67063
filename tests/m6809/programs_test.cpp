// Small hand-assembled programs run start to end: results and total cycles.
#include <gtest/gtest.h>

#include <vector>

#include "test_bus.h"

namespace m6809test {
namespace {

using Programs = Machine;

// Steps until PC reaches stop; returns the cycles used (and checks that
// Cycles grew by exactly that much).
uint64_t RunUntil(m6809::CPU& cpu, uint16_t stop, int maxSteps = 100000) {
    const uint64_t start = cpu.Cycles;
    uint64_t sum = 0;
    for (int i = 0; i < maxSteps && cpu.PC != stop; i++) sum += static_cast<uint64_t>(cpu.Step());
    EXPECT_EQ(cpu.PC, stop) << "program did not reach its end";
    EXPECT_EQ(cpu.Cycles - start, sum);
    return sum;
}

// 16 x 16 -> 32-bit unsigned multiply from four MULs, operands in the direct page.
TEST_F(Programs, SixteenBitMultiplyOnMul) {
    Program({
        0x96, 0x11, 0xD6, 0x13, 0x3D, 0xDD, 0x16,              // aL*bL -> $16
        0x96, 0x10, 0xD6, 0x12, 0x3D, 0xDD, 0x14,              // aH*bH -> $14
        0x96, 0x11, 0xD6, 0x12, 0x3D, 0xD3, 0x15, 0xDD, 0x15,  // aL*bH + $15
        0x24, 0x02, 0x0C, 0x14,                                // carry into $14
        0x96, 0x10, 0xD6, 0x13, 0x3D, 0xD3, 0x15, 0xDD, 0x15,  // aH*bL + $15
        0x24, 0x02, 0x0C, 0x14,                                // carry into $14
        0x20, 0xFE,                                            // end: BRA *
    });
    const uint16_t end = kOrigin + 40;
    struct Case {
        uint16_t a, b;
        uint64_t cycles;  // 114, plus 6 for each carry into the top byte
    };
    for (const Case& c : {Case{0x1234, 0x5678, 114}, Case{0xFFFF, 0xFFFF, 120}, Case{0, 0xBEEF, 114},
                          Case{0x00FF, 0xFF00, 114}, Case{0x8001, 0x8001, 114}}) {
        bus.SetWord(0x10, c.a);
        bus.SetWord(0x12, c.b);
        cpu.PC = kOrigin;
        EXPECT_EQ(RunUntil(cpu, end), c.cycles) << std::hex << c.a << " * " << c.b;
        const uint32_t product = uint32_t(bus.Word(0x14)) << 16 | bus.Word(0x16);
        EXPECT_EQ(product, uint32_t(c.a) * c.b) << std::hex << c.a << " * " << c.b;
    }
}

// Four-digit packed BCD addition with ADDA/ADCA and DAA.
TEST_F(Programs, BcdAdditionWithDaa) {
    Program({
        0x96, 0x11, 0x9B, 0x13, 0x19, 0x97, 0x15,  // low digits
        0x96, 0x10, 0x99, 0x12, 0x19, 0x97, 0x14,  // high digits with carry
        0x20, 0xFE,
    });
    struct Case {
        uint16_t a, b, sum;
        bool carry;
    };
    for (const Case& c : {Case{0x1234, 0x5678, 0x6912, false}, Case{0x9999, 0x0001, 0x0000, true},
                          Case{0x0199, 0x0001, 0x0200, false}, Case{0x4567, 0x4433, 0x9000, false},
                          Case{0x5050, 0x5050, 0x0100, true}, Case{0x0909, 0x0909, 0x1818, false}}) {
        bus.SetWord(0x10, c.a);
        bus.SetWord(0x12, c.b);
        cpu.PC = kOrigin;
        EXPECT_EQ(RunUntil(cpu, kOrigin + 14), 28u);
        EXPECT_EQ(bus.Word(0x14), c.sum) << std::hex << c.a << " + " << c.b;
        EXPECT_EQ((cpu.CC & m6809::ccC) != 0, c.carry) << std::hex << c.a << " + " << c.b;
    }
}

// sum(n) = n + sum(n - 1), recursing with BSR and keeping n on the S stack.
TEST_F(Programs, RecursiveSumWithBsrAndStack) {
    Program({
        0xC6, 0x00,  // 1000 LDB #n
        0x8D, 0x02,  // 1002 BSR sum
        0x20, 0xFE,  // 1004 BRA *
        0x5D,        // 1006 sum: TSTB
        0x27, 0x0A,  // 1007 BEQ zero
        0x34, 0x04,  // 1009 PSHS B
        0x5A,        // 100B DECB
        0x8D, 0xF8,  // 100C BSR sum
        0xEB, 0xE0,  // 100E ADDB ,S+
        0x89, 0x00,  // 1010 ADCA #0
        0x39,        // 1012 RTS
        0x4F,        // 1013 zero: CLRA
        0x39,        // 1014 RTS
    });
    for (int n : {0, 1, 10, 200, 255}) {
        bus.mem[kOrigin + 1] = static_cast<uint8_t>(n);
        cpu.PC = kOrigin;
        cpu.S = kStack;
        // LDB and BSR 9, the base case 12, each level 33.
        EXPECT_EQ(RunUntil(cpu, kOrigin + 4), uint64_t(9 + 12 + 33 * n)) << n;
        EXPECT_EQ(cpu.D(), n * (n + 1) / 2) << n;
        EXPECT_EQ(cpu.S, kStack) << n;
    }
}

// The main loop waits in CWAI; each IRQ runs a handler that ends in RTI.
TEST_F(Programs, IrqHandlerWhileWaitingInCwai) {
    Program({
        0x10, 0xCE, 0x80, 0x00,  // 1000 LDS #$8000
        0x3C, 0xEF,              // 1004 loop: CWAI #$EF (clears I)
        0x0C, 0x20,              // 1006 INC $20
        0x20, 0xFA,              // 1008 BRA loop
    });
    bus.SetWord(0xFFF8, 0x2000);
    bus.Load(0x2000, {0x0C, 0x21, 0x3B});  // INC $21; RTI
    cpu.A = 0x5A;
    cpu.X = 0x1234;
    cpu.DP = 0;

    std::vector<int> counts;
    for (int round = 0; round < 3; round++) {
        // Wait a few idle cycles, then raise IRQ until the handler is entered.
        while (!cpu.Waiting) counts.push_back(cpu.Step());
        for (int i = 0; i < 3; i++) counts.push_back(cpu.Step());
        cpu.IRQ = true;
        counts.push_back(cpu.Step());
        EXPECT_EQ(cpu.PC, 0x2000);
        cpu.IRQ = false;
        while (cpu.PC != 0x1004) counts.push_back(cpu.Step());
    }
    const std::vector<int> want = {
        4, 20, 1, 1, 1, 19, 6, 15, 6, 3,  // LDS, CWAI, idle, IRQ, INC, RTI, INC, BRA
        20, 1, 1, 1, 19, 6, 15, 6, 3,     //
        20, 1, 1, 1, 19, 6, 15, 6, 3,     //
    };
    EXPECT_EQ(counts, want);
    EXPECT_EQ(bus.mem[0x20], 3);
    EXPECT_EQ(bus.mem[0x21], 3);
    EXPECT_EQ(cpu.S, 0x8000);
    EXPECT_EQ(cpu.A, 0x5A);
    EXPECT_EQ(cpu.X, 0x1234);
    uint64_t total = 0;
    for (int n : counts) total += static_cast<uint64_t>(n);
    EXPECT_EQ(cpu.Cycles, total);
}

// The same loop with SYNC: the interrupt entry stacks the whole state itself.
TEST_F(Programs, IrqHandlerAfterSync) {
    Program({
        0x10, 0xCE, 0x80, 0x00,  // 1000 LDS #$8000
        0x1C, 0xEF,              // 1004 ANDCC #$EF
        0x13,                    // 1006 loop: SYNC
        0x0C, 0x20,              // 1007 INC $20
        0x20, 0xFB,              // 1009 BRA loop
    });
    bus.SetWord(0xFFF8, 0x2000);
    bus.Load(0x2000, {0x0C, 0x21, 0x3B});
    cpu.DP = 0;

    std::vector<int> counts;
    for (int round = 0; round < 2; round++) {
        while (!cpu.Waiting) counts.push_back(cpu.Step());
        for (int i = 0; i < 2; i++) counts.push_back(cpu.Step());
        cpu.IRQ = true;
        counts.push_back(cpu.Step());
        cpu.IRQ = false;
        while (cpu.PC != 0x1006) counts.push_back(cpu.Step());
    }
    const std::vector<int> want = {4, 3, 4, 1, 1, 19, 6, 15, 6, 3, 4, 1, 1, 19, 6, 15, 6, 3};
    EXPECT_EQ(counts, want);
    EXPECT_EQ(bus.mem[0x20], 2);
    EXPECT_EQ(bus.mem[0x21], 2);
    EXPECT_EQ(cpu.S, 0x8000);
}

}  // namespace
}  // namespace m6809test
