// Programs assembled here and run on the project's CPU core: the results
// show that the bytes mean what the source says.
#include <gtest/gtest.h>

#include "asm/opcodes.h"
#include "asm_helpers.h"
#include "m6809/cpu.h"
#include "m6809/test_bus.h"

namespace asmtest {
namespace {

// Assembles source (which must set the reset vector), runs it until PC
// reaches the label "done", and leaves CPU and memory for the checks.
struct Ran {
    // The CPU gets the address of this member in the constructor, so a Ran has to stay where it
    // was built; the tests construct each one in place and never copy it.
    m6809test::RecordingBus bus;
    m6809::CPU cpu;
    asm6809::Output out;

    // Failures are recorded with ADD_FAILURE and a plain return, because the ASSERT macros cannot
    // be used in a constructor. The test that built the object goes on with its own checks
    // afterwards, so one broken program can report several failures.
    explicit Ran(const std::string& source) {
        out = Asm(source);
        if (!out.OK()) {
            ADD_FAILURE() << Errors(out);
            return;
        }
        // Memory has to be filled and the bus attached before Reset, which fetches the start
        // address from the vector at $FFFE.
        bus.mem = out.Image;
        cpu.Bus = &bus;
        cpu.Illegal = [](m6809::CPU&, uint16_t addr, uint8_t op) {
            ADD_FAILURE() << "illegal opcode " << int(op) << " at " << addr;
        };
        cpu.Reset();
        const auto done = static_cast<uint16_t>(out.Symbols.at("done"));
        // PC is compared before each step, so the instruction at done is never executed and may be
        // a branch to itself or a plain nop. The step bound turns a program that runs astray into
        // a failure instead of a hang.
        for (int steps = 0; cpu.PC != done; steps++) {
            if (steps > 100000) {
                ADD_FAILURE() << "did not reach done; PC " << cpu.PC;
                return;
            }
            cpu.Step();
            // The checks look only at memory and registers, so what a step left in the log is
            // dropped rather than kept for the whole run.
            bus.log.clear();
        }
    }
    // A label's value is cut to 16 bits to serve as an address. The word is read with the high
    // byte first, as the 6809 stores it.
    uint16_t word(const std::string& label) { return bus.Word(static_cast<uint16_t>(out.Symbols.at(label))); }
    uint8_t byte(const std::string& label) { return bus.mem[static_cast<uint16_t>(out.Symbols.at(label))]; }
};

// Appended to each program run through Ran. It fills the last two bytes of the address space, the
// 6809's reset vector, so such a program has to define the label start.
constexpr const char* vectors =
    "        org $FFFE\n"
    "        fdb start\n";

// The five bytes add up to more than one byte holds, so the carry has to reach A. After 200 + 100,
// B is 44 and adca #0 makes A 1; adding 50, 25 and 12 brings B to 131, and 256 + 131 = 387. The
// adca must follow the addb directly, since cmpx sets the carry anew. The operand table+count also
// uses two labels defined further down.
TEST(AsmPrograms, SumsATableWithAutoIncrementAndLocalLabels) {
    Ran r(std::string("        org $1000\n"
                      "start   lds #$8000\n"
                      "        ldx #table\n"
                      "        clra\n"
                      "        clrb\n"
                      ".loop   addb ,x+\n"
                      "        adca #0\n"
                      "        cmpx #table+count\n"
                      "        bne .loop\n"
                      "        std result\n"
                      "done    bra done\n"
                      "table   fcb 200,100,50,25,12\n"
                      "count   equ *-table\n"
                      "result  rmb 2\n") +
          vectors);
    EXPECT_EQ(r.cpu.D(), 387);
    EXPECT_EQ(r.word("result"), 387);
}

// Each byte holds two decimal digits, and the bytes are added from the last to the first. $50 +
// $00 stays $50 without carry; $99 + $01 gives $9A, which daa turns into $00 with the carry set;
// the first byte then becomes $00 + 0 + 1 = $01. This works because the sta and lda between a daa
// and the next adca leave the carry alone.
TEST(AsmPrograms, PackedDecimalScoreCarriesThroughThreeBytes) {
    // The score arithmetic of the cartridge: add 100 to 009950.
    Ran r(std::string("        org $2000\n"
                      "score   rmb 3\n"
                      "        org $1000\n"
                      "start   lds #$8000\n"
                      "        ldd #$0099\n"
                      "        std score\n"
                      "        lda #$50\n"
                      "        sta score+2\n"
                      "        ldx #score\n"
                      "        lda 2,x\n"
                      "        adda #$00\n"
                      "        daa\n"
                      "        sta 2,x\n"
                      "        lda 1,x\n"
                      "        adca #$01\n"
                      "        daa\n"
                      "        sta 1,x\n"
                      "        lda ,x\n"
                      "        adca #0\n"
                      "        daa\n"
                      "        sta ,x\n"
                      "done    bra done\n") +
          vectors);
    // Highest digits first: 01 00 50 reads as 010050, that is 9950 + 100.
    EXPECT_EQ(r.bus.mem[0x2000], 0x01);
    EXPECT_EQ(r.bus.mem[0x2001], 0x00);
    EXPECT_EQ(r.bus.mem[0x2002], 0x50);
}

// Registers are cleared between the pushes and the pulls, so correct values afterwards can only
// have come from the stacks. The indirect jsr takes the second table entry, since each address is
// two bytes long, and so runs second rather than first. At the pushes A is 12, B is $77 and Y is
// $1234.
TEST(AsmPrograms, SubroutinesJumpTablesAndStacks) {
    Ran r(std::string("        org $1000\n"
                      "start   lds #$8000\n"
                      "        ldu #$7000\n"
                      "        lda #3\n"
                      "        bsr twice\n"   // A = 6
                      "        lbsr twice\n"  // A = 12
                      "        ldx #handlers\n"
                      "        jsr [2,x]\n"  // B = $77
                      "        ldy #$1234\n"
                      "        pshs a,b,y\n"
                      "        pshu d\n"
                      "        clra\n"
                      "        clrb\n"
                      "        ldy #0\n"
                      "        pulu x\n"  // X = old D
                      "        puls a,b,y\n"
                      "        stx saved\n"
                      "        tfr y,u\n"
                      "        exg a,b\n"
                      "        jmp done\n"
                      "twice   asla\n"
                      "        rts\n"
                      "first   ldb #$11\n"
                      "        rts\n"
                      "second  ldb #$77\n"
                      "        rts\n"
                      "handlers fdb first,second\n"
                      "saved   rmb 2\n"
                      "done    nop\n") +
          vectors);
    // The final exg swaps the restored pair, so A holds what the handler put in B, and B holds 3
    // doubled twice.
    EXPECT_EQ(r.cpu.A, 0x77);
    EXPECT_EQ(r.cpu.B, 12);
    // U was the second stack pointer until tfr copied Y into it, so this value shows that Y came
    // back from the S stack.
    EXPECT_EQ(r.cpu.U, 0x1234);
    EXPECT_EQ(r.word("saved"), 12 << 8 | 0x77);
    // S is back at its starting value only if each return address and the four pushed bytes were
    // taken off again.
    EXPECT_EQ(r.cpu.S, 0x8000);
}

// The 300 filler bytes put over beyond the 127 bytes a short branch can reach forward, so lbeq
// needs its 16-bit offset. If lbne were wrongly taken, the program would end with Y still holding
// the address of far instead of the word stored there.
TEST(AsmPrograms, PageTwoAndThreeInstructionsAndLongBranches) {
    Ran r(std::string("        org $1000\n"
                      "start   lds #$8000\n"
                      "        ldy #far\n"
                      "        sty ptr\n"
                      "        ldu #$4000\n"
                      "        cmpu #$4000\n"
                      "        lbne done\n"  // not taken
                      "        cmps #$8000\n"
                      "        lbeq over\n"  // taken, across the fill
                      "        fill $12,300\n"
                      "over    ldy [ptr]\n"  // Y = the word at far
                      "        lda #$F0\n"
                      "        ldb #3\n"
                      "        mul\n"
                      "        std product\n"
                      "        ldb #$80\n"
                      "        sex\n"
                      "        std signed\n"
                      "        leax msg,pcr\n"
                      "        ldb 2,x\n"
                      "        lbra done\n"
                      "msg     fcc \"XYZ\"\n"
                      "far     fdb $BEEF\n"
                      "ptr     rmb 2\n"
                      "product rmb 2\n"
                      "signed  rmb 2\n"
                      "done    nop\n") +
          vectors);
    EXPECT_EQ(r.cpu.Y, 0xBEEF);
    EXPECT_EQ(r.word("product"), 0xF0 * 3);
    // sex copies the sign bit of B through A, so $80 becomes $FF80.
    EXPECT_EQ(r.word("signed"), 0xFF80);
    // leax finds msg relative to PC, and offset 2 from there is the third letter.
    EXPECT_EQ(r.cpu.B, 'Z');
}

// Every mnemonic in every mode it has runs on the CPU as one instruction of
// the length the assembler gave it, and none is an illegal opcode there.
TEST(AsmPrograms, EveryInstructionDecodesToItsOwnLength) {
    size_t count = 0;
    const asm6809::Instruction* all = asm6809::Instructions(count);
    int checked = 0;
    for (size_t i = 0; i < count; i++) {
        const auto& ins = all[i];
        std::vector<std::string> operands;
        switch (ins.kind) {
            // The operand lists give each kind the addressing modes it accepts; a form the
            // assembler refuses would stop the test at the ASSERT below.
            case asm6809::Kind::Inherent:
                operands = {""};
                break;
            case asm6809::Kind::Immediate:
                operands = {"#$FF"};
                break;
            case asm6809::Kind::Branch:
            case asm6809::Kind::LongBranch:
                // A target ten bytes on from the instruction fits both the one-byte and the
                // two-byte offset.
                operands = {"*+10"};
                break;
            case asm6809::Kind::Memory:
            case asm6809::Kind::Store:
                operands = {"<$10", "3,x", "[,y++]", ">$1234", "300,pcr"};
                break;
            case asm6809::Kind::Alu:
                // Besides the immediate form, the list takes in an offset too large for one byte
                // (-1000), an accumulator offset and an extended indirect address.
                operands = {"#1", "<$10", "3,x", "[,y++]", ">$1234", "-1000,u", "a,s", "[$2000]"};
                break;
            case asm6809::Kind::Lea:
                operands = {"3,x", "[,y++]", ",u+", "d,s"};
                break;
            case asm6809::Kind::Stack:
                // A stack's own pointer cannot be in its register list: pshs and puls ($34, $35)
                // name u, pshu and pulu ($36, $37) name s.
                operands = {ins.Op >= 0x36 ? "a,b,s" : "a,b,u"};
                break;
            case asm6809::Kind::Transfer:
                // One pair of 16-bit registers and one of 8-bit registers, as the two sizes cannot
                // be mixed.
                operands = {"x,y", "a,b"};
                break;
        }
        for (const auto& operand : operands) {
            const std::string line = " org $1000\n " + std::string(ins.Name) + " " + operand + "\n";
            const auto out = Asm(line);
            ASSERT_TRUE(out.OK()) << line << Errors(out);
            const auto bytes = BytesAt(out, 0x1000);
            m6809test::RecordingBus bus;
            bus.mem = out.Image;
            bus.mem[0x2000] = 0x30;  // [$2000] and [,y++] point at $3000
            bus.mem[0x3000] = 0x30;
            bool illegal = false;
            m6809::CPU cpu;
            cpu.Bus = &bus;
            // Only a flag is set here, so that the failure below can print the source line.
            cpu.Illegal = [&](m6809::CPU&, uint16_t, uint8_t) { illegal = true; };
            cpu.Reset();
            // The one-line source sets no reset vector, so PC is placed by hand, and only after
            // Reset, which would overwrite it.
            cpu.PC = 0x1000;
            cpu.S = 0x8000;
            cpu.U = 0x7000;
            cpu.X = 0x5000;
            cpu.Y = 0x3000;
            cpu.CC = 0;
            cpu.Step();
            EXPECT_FALSE(illegal) << line;
            // After these PC need not be at the next instruction, or the CPU waits for an
            // interrupt, so only the illegal opcode check applies to them. The register lists
            // above leave out pc, so pulls and transfers do run on to the next instruction.
            const bool jumps = ins.kind == asm6809::Kind::Branch || ins.kind == asm6809::Kind::LongBranch ||
                               ins.Name == "jmp" || ins.Name == "jsr" || ins.Name == "rts" ||
                               ins.Name == "rti" || ins.Name.starts_with("swi") || ins.Name == "cwai";
            if (!jumps) {
                EXPECT_EQ(cpu.PC - 0x1000, static_cast<int>(bytes.size())) << line << Hex(bytes);
            }
            checked++;
        }
    }
    // Without this floor an empty instruction table, or kinds that yield no operands, would let
    // the test pass with little or nothing checked.
    EXPECT_GT(checked, 300);
}

}  // namespace
}  // namespace asmtest
