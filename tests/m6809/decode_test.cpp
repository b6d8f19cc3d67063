// Addressing modes, transfers, stack instructions, software interrupts and
// the illegal-opcode hook, with the bus accesses they make.
#include <gtest/gtest.h>

#include <vector>

#include "test_bus.h"

namespace m6809test {
namespace {

using m6809::ccC;
using m6809::ccE;
using m6809::ccF;
using m6809::ccI;
using m6809::ccN;
using m6809::ccV;
using m6809::ccZ;

using Decode = Machine;

// Every indexed mode through JMP (0x6E), which costs 3 plus the mode's extra
// cycles and makes PC the effective address.
TEST_F(Decode, IndexedModes) {
    // operand[0] must be the postbyte, since the loop derives from it whether the mode is
    // indirect. The operand's length also counts the instruction bytes the CPU should read after
    // the opcode.
    struct Case {
        std::vector<uint8_t> operand;  // postbyte and offsets
        uint16_t ea;
        int extra;
        uint16_t x = 0x2000;  // X after the instruction
        const char* form = "";
    };
    // Five-bit offsets are signed: postbyte 0x10 means -16, so X 0x2000 gives 0x1FF0. Sums wrap at
    // 16 bits: D,X is 0x2000 + 0xF005 = 0x11005, hence 0x1005. PC-relative offsets count from the
    // end of the instruction, kOrigin + 3 with one offset byte and kOrigin + 4 with two. Postbyte
    // modes 7, 10 and 14 yield address 0 at no extra cost. In the rows that have a direct
    // counterpart, indirection adds 3 cycles, as from 0 for ,X to 3 for [,X].
    const Case cases[] = {
        {{0x00}, 0x2000, 1, 0x2000, "0,X"},
        {{0x0F}, 0x200F, 1, 0x2000, "15,X"},
        {{0x10}, 0x1FF0, 1, 0x2000, "-16,X"},
        {{0x1F}, 0x1FFF, 1, 0x2000, "-1,X"},
        {{0x3F}, 0x2FFF, 1, 0x2000, "-1,Y"},
        {{0x41}, 0x4001, 1, 0x2000, "1,U"},
        {{0x61}, 0x5001, 1, 0x2000, "1,S"},
        {{0x80}, 0x2000, 2, 0x2001, ",X+"},
        {{0x81}, 0x2000, 3, 0x2002, ",X++"},
        {{0x82}, 0x1FFF, 2, 0x1FFF, ",-X"},
        {{0x83}, 0x1FFE, 3, 0x1FFE, ",--X"},
        {{0x84}, 0x2000, 0, 0x2000, ",X"},
        {{0x85}, 0x2005, 1, 0x2000, "B,X"},
        {{0x86}, 0x1FF0, 1, 0x2000, "A,X (A negative)"},
        {{0x87}, 0x0000, 0, 0x2000, "mode 7"},
        {{0x88, 0x80}, 0x1F80, 1, 0x2000, "n8,X"},
        {{0x89, 0x12, 0x34}, 0x3234, 4, 0x2000, "n16,X"},
        {{0x8A}, 0x0000, 0, 0x2000, "mode 10"},
        {{0x8B}, 0x1005, 4, 0x2000, "D,X wraps"},
        {{0x8C, 0x10}, kOrigin + 3 + 0x10, 1, 0x2000, "n8,PCR"},
        {{0xEC, 0xF0}, kOrigin + 3 - 0x10, 1, 0x2000, "n8,PCR ignores the register bits"},
        {{0x8D, 0xF0, 0x00}, 0x0004, 5, 0x2000, "n16,PCR wraps"},
        {{0x8E}, 0x0000, 0, 0x2000, "mode 14"},
        {{0x8F, 0x12, 0x34}, 0x1234, 5, 0x2000, "n16 without indirection"},
        {{0x94}, 0x6000, 3, 0x2000, "[,X]"},
        {{0x90}, 0x6000, 5, 0x2001, "[,X+]"},
        {{0x92}, 0x0060, 5, 0x1FFF, "[,-X]"},
        {{0x97}, 0x7000, 3, 0x2000, "[mode 7] reads 0x0000"},
        {{0x98, 0x02}, 0x6162, 4, 0x2000, "[n8,X]"},
        {{0x9F, 0x20, 0x00}, 0x6000, 8, 0x2000, "[n16]"},
        {{0xFF, 0x20, 0x00}, 0x6000, 8, 0x2000, "[n16] ignores the register bits"},
        {{0xF3}, 0x8182, 6, 0x2000, "[,--S]"},
    };
    for (const Case& c : cases) {
        SetUp();
        bus.mem[kOrigin] = 0x6E;
        uint16_t at = kOrigin + 1;
        for (uint8_t b : c.operand) bus.mem[at++] = b;
        // Overlapping pointers for the indirect rows, starting at 0x1FFF. [,-X] reads 0x0060 from
        // 0x1FFF, [,X] and [n16] read 0x6000 from 0x2000, and [2,X] reads 0x6162 from 0x2002.
        bus.Load(0x1FFF, {0x00, 0x60, 0x00, 0x61, 0x62});
        // The pointer for [mode 7], whose address before indirection is 0.
        bus.SetWord(0x0000, 0x7000);
        // The pointer for [,--S]: S 0x5000 drops by two to 0x4FFE before it is used.
        bus.SetWord(0x4FFE, 0x8182);
        cpu.PC = kOrigin;
        cpu.X = 0x2000;
        cpu.Y = 0x3000;
        cpu.U = 0x4000;
        cpu.S = 0x5000;
        // A is 0xF0 so that A,X shows sign extension: the offset counts as -16, not +240.
        cpu.A = 0xF0;
        cpu.B = 0x05;  // D = 0xF005
        EXPECT_EQ(StepLogged(), 3 + c.extra) << c.form;
        EXPECT_EQ(cpu.PC, c.ea) << c.form;
        EXPECT_EQ(cpu.X, c.x) << c.form;
        // Bit 4 marks indirection only when bit 7 is set as well. With bit 7 clear it is the sign
        // of the five-bit offset: 0x94 is [,X], but 0x1F is -1,X.
        const bool indirect = (c.operand[0] & 0x90) == 0x90;
        // One opcode read, the operand bytes and, if indirect, two pointer reads. JMP never reads
        // its target, so [n16] makes 1 + 3 + 2 = 6 accesses.
        EXPECT_EQ(bus.log.size(), 1 + c.operand.size() + (indirect ? 2 : 0)) << c.form;
        for (const Access& a : bus.log) EXPECT_FALSE(a.write) << c.form;
    }
}

// 0x0001 - 2 wraps to 0xFFFF, and the load reads from the decremented address. The 7 cycles are 4
// for an indexed LDA plus 3 for the mode.
TEST_F(Decode, PredecrementOfSWrapsBelowZero) {
    Program({0xA6, 0xE3});  // LDA ,--S
    cpu.S = 0x0001;
    bus.mem[0xFFFF] = 0x77;
    EXPECT_EQ(cpu.Step(), 7);
    EXPECT_EQ(cpu.S, 0xFFFF);
    EXPECT_EQ(cpu.A, 0x77);
}

TEST_F(Decode, ExtendedIndirectReadsPointerThenOperand) {
    Program({0xA6, 0x9F, 0x30, 0x00});  // LDA [$3000]
    bus.SetWord(0x3000, 0x4567);
    bus.mem[0x4567] = 0x99;
    // 4 cycles for an indexed LDA plus the 8 of the [n16] mode.
    EXPECT_EQ(StepLogged(), 12);
    EXPECT_EQ(bus.log, (std::vector<Access>{R(kOrigin, 0xA6), R(kOrigin + 1, 0x9F), R(kOrigin + 2, 0x30),
                                            R(kOrigin + 3, 0x00), R(0x3000, 0x45), R(0x3001, 0x67),
                                            R(0x4567, 0x99)}));
    EXPECT_EQ(cpu.A, 0x99);
}

TEST_F(Decode, IllegalOpcodesCallTheHookAfterConsumingWhatTheyRead) {
    // op is the opcode byte the hook should be given, which after a prefix is the second byte. The
    // address it is given stays that of the first byte, prefix included.
    struct Case {
        std::vector<uint8_t> bytes;
        uint8_t op;
        int consumed;   // PC move and opcode-stream reads
        uint16_t x;     // X as the hook sees it
    };
    // What is consumed depends on the opcode's row. Indexed opcodes resolve their postbyte first,
    // so 0x61 0x80 (,X+) has already moved X to 0x2001 when the hook runs, and 0x6B 0x89 takes two
    // offset bytes as well. 0x75 takes its two address bytes, while 0x01 and 0x87 leave the byte
    // after them unread. A second prefix is itself the illegal opcode: 0x10 0x10 stops after two
    // bytes.
    const Case cases[] = {
        {{0x10, 0x10, 0x12}, 0x10, 2, 0x2000},
        {{0x11, 0x11, 0x12}, 0x11, 2, 0x2000},
        {{0x01, 0x55}, 0x01, 1, 0x2000},
        {{0x10, 0x0B, 0x55}, 0x0B, 2, 0x2000},
        {{0x61, 0x80}, 0x61, 2, 0x2001},
        {{0x6B, 0x89, 0x00, 0x10}, 0x6B, 4, 0x2000},
        {{0x75, 0x12, 0x34}, 0x75, 3, 0x2000},
        {{0x14}, 0x14, 1, 0x2000},
        {{0x38}, 0x38, 1, 0x2000},
        {{0x3E}, 0x3E, 1, 0x2000},
        {{0x45}, 0x45, 1, 0x2000},
        {{0x5E}, 0x5E, 1, 0x2000},
        {{0x87, 0x4F}, 0x87, 1, 0x2000},
        {{0x11, 0xCF, 0x4F}, 0xCF, 2, 0x2000},
        {{0x10, 0xCD, 0x4F}, 0xCD, 2, 0x2000},
    };
    for (const Case& c : cases) {
        SetUp();
        uint16_t at = kOrigin;
        for (uint8_t b : c.bytes) bus.mem[at++] = b;
        cpu.PC = kOrigin;
        cpu.X = 0x2000;
        int calls = 0;
        // The hook is installed anew for each row because it captures the row and its call counter
        // by reference. Its checks run in the middle of the step, so they see PC and X as a real
        // hook would.
        cpu.Illegal = [&](m6809::CPU& self, uint16_t addr, uint8_t op) {
            calls++;
            EXPECT_EQ(addr, kOrigin);
            EXPECT_EQ(op, c.op);
            EXPECT_EQ(self.X, c.x);
            EXPECT_EQ(self.PC, kOrigin + c.consumed);
            self.A = 0xEE;  // the hook may change the CPU
        };
        // The cost is a flat 2 cycles, however many bytes were consumed.
        EXPECT_EQ(StepLogged(), 2);
        EXPECT_EQ(calls, 1);
        EXPECT_EQ(cpu.PC, kOrigin + c.consumed);
        // The hook's write to A must survive the rest of the step.
        EXPECT_EQ(cpu.A, 0xEE);
        // Only instruction bytes may appear on the bus: an illegal indexed or extended opcode
        // works out its address but does not read from it.
        EXPECT_EQ(bus.log.size(), static_cast<size_t>(c.consumed));
    }
}

// The byte after 0x87 is not skipped as an immediate operand, so 0x4F runs as CLRA in the next
// step. A keeps its value through the illegal step, which shows that nothing was loaded.
TEST_F(Decode, IllegalImmediateStoreLeavesTheNextByteAsAnOpcode) {
    Program({0x87, 0x4F});  // illegal; CLRA
    cpu.A = 0x12;
    EXPECT_EQ(cpu.Step(), 2);
    EXPECT_EQ(cpu.A, 0x12);
    EXPECT_EQ(cpu.Step(), 2);
    EXPECT_EQ(cpu.A, 0x00);
}

// Two steps cover all four bytes: each prefix is taken in the same step as its opcode and, unlike
// on valid prefixed opcodes such as LDY, adds no cycle.
TEST_F(Decode, PrefixIsIgnoredOnInherentRows) {
    Program({0x10, 0x4F, 0x11, 0x5C});  // CLRA; INCB
    cpu.A = 0x12;
    cpu.B = 0x7F;
    EXPECT_EQ(cpu.Step(), 2);
    EXPECT_EQ(cpu.Step(), 2);
    EXPECT_EQ(cpu.A, 0x00);
    EXPECT_EQ(cpu.B, 0x80);
}

TEST_F(Decode, TransfersAndExchanges) {
    // The fields after post are the complete expected state, so a row also proves which registers
    // stay unchanged. The postbyte holds the source in its high four bits and the destination in
    // its low four.
    struct Case {
        uint8_t op, post;
        uint8_t a, b;
        uint16_t x, pc;
        uint8_t cc;
        const char* form;
    };
    // Start: A 0x12, B 0x34, X 0x5678, CC 0x0F, PC at the postbyte + 1.
    constexpr uint16_t next = kOrigin + 2;
    // An 8-bit source is widened with 0xFF, so TFR A,X gives 0xFF12, and a 16-bit source gives an
    // 8-bit register its low byte. An invalid source reads as 0xFFFF and an invalid destination
    // drops the value. EXG D,A pins the write order: D first gets 0xFF12, then A gets 0x34, the
    // low byte of the old D, leaving A 0x34 and B 0x12. The other order would leave 0xFF in A.
    const Case cases[] = {
        {0x1F, 0x81, 0x12, 0x34, 0xFF12, next, 0x0F, "TFR A,X"},
        {0x1F, 0x19, 0x12, 0x78, 0x5678, next, 0x0F, "TFR X,B"},
        {0x1F, 0x61, 0x12, 0x34, 0xFFFF, next, 0x0F, "TFR invalid,X"},
        {0x1F, 0x78, 0xFF, 0x34, 0x5678, next, 0x0F, "TFR invalid,A"},
        {0x1F, 0x16, 0x12, 0x34, 0x5678, next, 0x0F, "TFR X,invalid"},
        {0x1F, 0x8A, 0x12, 0x34, 0x5678, next, 0x12, "TFR A,CC"},
        {0x1F, 0x05, 0x12, 0x34, 0x5678, 0x1234, 0x0F, "TFR D,PC"},
        {0x1F, 0x51, 0x12, 0x34, next, next, 0x0F, "TFR PC,X"},
        {0x1E, 0x89, 0x34, 0x12, 0x5678, next, 0x0F, "EXG A,B"},
        {0x1E, 0x08, 0x34, 0x12, 0x5678, next, 0x0F, "EXG D,A"},
        {0x1E, 0x15, 0x12, 0x34, next, 0x5678, 0x0F, "EXG X,PC"},
        {0x1E, 0x1C, 0x12, 0x34, 0xFFFF, next, 0x0F, "EXG X,invalid"},
    };
    for (const Case& c : cases) {
        SetUp();
        Program({c.op, c.post});
        cpu.A = 0x12;
        cpu.B = 0x34;
        cpu.X = 0x5678;
        cpu.CC = 0x0F;
        EXPECT_EQ(cpu.Step(), c.op == 0x1F ? 6 : 8) << c.form;
        EXPECT_EQ(cpu.A, c.a) << c.form;
        EXPECT_EQ(cpu.B, c.b) << c.form;
        EXPECT_EQ(cpu.X, c.x) << c.form;
        EXPECT_EQ(cpu.PC, c.pc) << c.form;
        // CC keeps 0x0F in all rows but TFR A,CC; transfers set no flags of their own.
        EXPECT_EQ(cpu.CC, c.cc) << c.form;
    }
}

TEST_F(Decode, PushAndPullEveryRegister) {
    Program({0x34, 0xFF, 0x35, 0xFF});  // PSHS all; PULS all
    cpu.A = 0xA1;
    cpu.B = 0xB2;
    cpu.DP = 0xD3;
    cpu.CC = 0x0F;
    cpu.X = 0x1122;
    cpu.Y = 0x3344;
    cpu.U = 0x5566;
    // 5 cycles plus one for each of the 12 bytes moved; the pull below costs the same.
    EXPECT_EQ(StepLogged(), 17);
    // PC goes first and CC last, so CC ends at the lowest address, where a pull starts. Each word
    // is pushed low byte first, which leaves it in memory with the high byte at the lower address.
    const std::vector<Access> pushes = {W(0x7FFF, 0x02), W(0x7FFE, 0x10), W(0x7FFD, 0x66), W(0x7FFC, 0x55),
                                        W(0x7FFB, 0x44), W(0x7FFA, 0x33), W(0x7FF9, 0x22), W(0x7FF8, 0x11),
                                        W(0x7FF7, 0xD3), W(0x7FF6, 0xB2), W(0x7FF5, 0xA1), W(0x7FF4, 0x0F)};
    EXPECT_EQ(std::vector<Access>(bus.log.begin() + 2, bus.log.end()), pushes);
    EXPECT_EQ(cpu.S, kStack - 12);

    // Cleared so that the values checked after the pull can only have come from the stack.
    cpu.A = cpu.B = cpu.DP = cpu.CC = 0;
    cpu.X = cpu.Y = cpu.U = 0;
    // The stacked PC is 0x1002, the address of the PULS itself; a distinct target shows that the
    // pull really loaded it.
    bus.SetWord(0x7FFE, 0x2000);  // make the pulled PC visible
    EXPECT_EQ(StepLogged(), 17);
    EXPECT_EQ(bus.log.size(), 14u);
    // Pulls walk upwards from 0x7FF4, the reverse of the push order. The first two log entries are
    // the opcode and postbyte.
    for (size_t i = 0; i < 12; i++) EXPECT_EQ(bus.log[2 + i].addr, 0x7FF4 + i);
    EXPECT_EQ(cpu.PC, 0x2000);
    EXPECT_EQ(cpu.CC, 0x0F);
    EXPECT_EQ(cpu.A, 0xA1);
    EXPECT_EQ(cpu.B, 0xB2);
    EXPECT_EQ(cpu.DP, 0xD3);
    EXPECT_EQ(cpu.X, 0x1122);
    EXPECT_EQ(cpu.Y, 0x3344);
    EXPECT_EQ(cpu.U, 0x5566);
    EXPECT_EQ(cpu.S, kStack);
}

// Postbyte bit 0x40 names the stack pointer that is not in use: S for PSHU and PULU, U for PSHS
// and PULS. The steps chain: PULS U loads U with 0x7123 from kStack, and PULU S then reads S from
// 0x7123 and leaves U at 0x7125.
TEST_F(Decode, OtherStackPointerBit) {
    Program({0x36, 0x40, 0x35, 0x40, 0x37, 0x40});  // PSHU S; PULS U; PULU S
    cpu.U = 0x6000;
    bus.SetWord(kStack, 0x7123);
    bus.SetWord(0x7123, 0x4321);
    EXPECT_EQ(cpu.Step(), 7);
    EXPECT_EQ(bus.Word(0x5FFE), kStack);
    EXPECT_EQ(cpu.U, 0x5FFE);
    EXPECT_EQ(cpu.Step(), 7);
    EXPECT_EQ(cpu.U, 0x7123);
    EXPECT_EQ(cpu.S, kStack + 2);
    EXPECT_EQ(cpu.Step(), 7);
    EXPECT_EQ(cpu.S, 0x4321);
    EXPECT_EQ(cpu.U, 0x7125);
}

// RTI pulls CC first, and the E bit just pulled decides the rest: all 12 bytes when it is set,
// otherwise only CC and PC.
TEST_F(Decode, RtiPullsAccordingToTheStackedE) {
    for (const bool entire : {false, true}) {
        SetUp();
        Program({0x3B});
        const uint8_t cc = entire ? (ccE | 0x01) : 0x01;
        bus.Load(kStack, {cc, 0xA1, 0xB2, 0xD3, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x20, 0x00});
        // In the short frame PC comes right after CC, so it replaces the bytes that hold A and B
        // in the full one.
        if (!entire) bus.SetWord(kStack + 1, 0x2000);
        EXPECT_EQ(StepLogged(), entire ? 15 : 6);
        // One opcode read plus 12 or 3 pulled bytes.
        EXPECT_EQ(bus.log.size(), entire ? 13u : 4u);
        EXPECT_EQ(cpu.PC, 0x2000);
        EXPECT_EQ(cpu.CC, cc);
        EXPECT_EQ(cpu.S, kStack + (entire ? 12 : 3));
        if (entire) {
            EXPECT_EQ(cpu.D(), 0xA1B2);
            EXPECT_EQ(cpu.DP, 0xD3);
            EXPECT_EQ(cpu.X, 0x1122);
            EXPECT_EQ(cpu.Y, 0x3344);
            EXPECT_EQ(cpu.U, 0x5566);
        }
    }
}

// Only SWI sets F and I; the two prefixed forms leave the masks as they were. All three are
// expected to take 19 cycles, so the prefix adds none here.
TEST_F(Decode, SoftwareInterrupts) {
    struct Case {
        std::vector<uint8_t> bytes;
        uint16_t vector;
        uint8_t cc;  // from CC 0x0F
    };
    const Case cases[] = {
        {{0x3F}, 0xFFFA, ccE | ccF | ccI | 0x0F},
        {{0x10, 0x3F}, 0xFFF4, ccE | 0x0F},
        {{0x11, 0x3F}, 0xFFF2, ccE | 0x0F},
    };
    for (const Case& c : cases) {
        SetUp();
        uint16_t at = kOrigin;
        for (uint8_t b : c.bytes) bus.mem[at++] = b;
        bus.SetWord(c.vector, 0x2345);
        cpu.PC = kOrigin;
        cpu.CC = 0x0F;
        EXPECT_EQ(cpu.Step(), 19);
        EXPECT_EQ(cpu.PC, 0x2345);
        EXPECT_EQ(cpu.CC, c.cc);
        EXPECT_EQ(cpu.S, kStack - 12);
        EXPECT_EQ(bus.mem[kStack - 12], ccE | 0x0F);  // the stacked CC has E
        EXPECT_EQ(bus.Word(kStack - 2), at);          // return past the instruction
    }
}

TEST_F(Decode, LoadEffectiveAddressFlags) {
    Program({0x30, 0x1F, 0x32, 0x7F, 0x31, 0x21});  // LEAX -1,X; LEAS -1,S; LEAY 1,Y
    cpu.X = 0x0001;
    cpu.Y = 0x0000;
    cpu.S = 0x0001;
    // N, V and C are preset to show that LEAX and LEAY change only Z. LEAX sets it for the result
    // 0 and LEAY clears it again for the result 1.
    cpu.CC = ccN | ccV | ccC;
    EXPECT_EQ(cpu.Step(), 5);
    EXPECT_EQ(cpu.X, 0);
    EXPECT_EQ(cpu.CC, ccN | ccZ | ccV | ccC);
    EXPECT_EQ(cpu.Step(), 5);
    EXPECT_EQ(cpu.S, 0);
    EXPECT_EQ(cpu.CC, ccN | ccZ | ccV | ccC);  // LEAS leaves CC alone
    EXPECT_EQ(cpu.Step(), 5);
    EXPECT_EQ(cpu.Y, 1);
    EXPECT_EQ(cpu.CC, ccN | ccV | ccC);
}

// SEX copies the sign of B into A, so 0x80 becomes 0xFF80; it sets N, clears V and keeps C and H.
// MUL gives 0x10 * 0x08 = 0x0080. ABX adds 0xFFF0 + 0x00FF = 0x100EF, cut to 0x00EF; a signed B
// would have given 0xFFEF.
TEST_F(Decode, SexMulAbx) {
    Program({0x1D, 0x3D, 0x3A});  // SEX; MUL; ABX
    cpu.B = 0x80;
    cpu.CC = ccV | ccC | m6809::ccH;
    EXPECT_EQ(cpu.Step(), 2);
    EXPECT_EQ(cpu.D(), 0xFF80);
    EXPECT_EQ(cpu.CC, ccN | ccC | m6809::ccH);

    cpu.A = 0x10;
    cpu.B = 0x08;
    cpu.CC = ccN | ccV;
    EXPECT_EQ(cpu.Step(), 11);
    EXPECT_EQ(cpu.D(), 0x0080);
    EXPECT_EQ(cpu.CC, ccN | ccV | ccC);  // C is bit 7 of D; N and V untouched

    cpu.X = 0xFFF0;
    cpu.B = 0xFF;
    cpu.CC = 0;
    EXPECT_EQ(cpu.Step(), 3);
    EXPECT_EQ(cpu.X, 0x00EF);  // B unsigned, wrapping
    EXPECT_EQ(cpu.CC, 0);
}

TEST_F(Decode, MulOfZeroSetsZ) {
    Program({0x3D});
    cpu.A = 0x00;
    cpu.B = 0xFF;
    // C is preset because MUL must clear it too when bit 7 of the product is 0.
    cpu.CC = ccC;
    cpu.Step();
    EXPECT_EQ(cpu.D(), 0);
    EXPECT_EQ(cpu.CC, ccZ);
}

TEST_F(Decode, SubroutineCallsPushTheNextAddress) {
    Program({0xBD, 0x20, 0x00});  // JSR $2000
    EXPECT_EQ(StepLogged(), 8);
    // The return address 0x1003 is pushed low byte first, after the whole instruction has been
    // read.
    EXPECT_EQ(bus.log, (std::vector<Access>{R(kOrigin, 0xBD), R(kOrigin + 1, 0x20), R(kOrigin + 2, 0x00),
                                            W(kStack - 1, 0x03), W(kStack - 2, 0x10)}));
    EXPECT_EQ(cpu.PC, 0x2000);
    // LBSR counts from the address after itself: 0x2003 + 0x0100 = 0x2103. The RTS planted there
    // returns to 0x2003, where the RTS loaded here returns to kOrigin + 3. With both return
    // addresses pulled, S is back at kStack.
    bus.Load(0x2000, {0x17, 0x01, 0x00, 0x39});  // LBSR +$100; RTS
    EXPECT_EQ(cpu.Step(), 9);
    EXPECT_EQ(cpu.PC, 0x2103);
    EXPECT_EQ(bus.Word(kStack - 4), 0x2003);
    bus.mem[0x2103] = 0x39;
    EXPECT_EQ(cpu.Step(), 5);
    EXPECT_EQ(cpu.PC, 0x2003);
    EXPECT_EQ(cpu.Step(), 5);
    EXPECT_EQ(cpu.PC, kOrigin + 3);
    EXPECT_EQ(cpu.S, kStack);
}

}  // namespace
}  // namespace m6809test
