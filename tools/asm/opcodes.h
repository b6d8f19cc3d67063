#pragma once
// The MC6809 instruction set as the assembler needs it: for each mnemonic,
// its operand kind, its prefix byte and the opcode its modes derive from.
#include <cstdint>
#include <string_view>

namespace asm6809 {

enum class Kind {
    Inherent,    // no operand: Op
    Immediate,   // ANDCC, ORCC, CWAI: # and a byte
    Branch,      // 8-bit relative: Op
    LongBranch,  // 16-bit relative: Op
    Memory,      // read-modify-write and JMP: direct Op, indexed 0x60 + Op, extended 0x70 + Op
    Alu,         // immediate Op, direct Op + 0x10, indexed Op + 0x20, extended Op + 0x30
    Store,       // as Alu without the immediate form (stores and JSR)
    Lea,         // indexed only: Op
    Stack,       // PSHS/PULS/PSHU/PULU and a register list: Op
    Transfer,    // TFR/EXG and two registers: Op
};

struct Instruction {
    std::string_view Name;  // lower case
    Kind kind;
    uint8_t Prefix;  // 0, or the page byte 0x10 or 0x11
    uint8_t Op;
    bool Wide;  // 16-bit immediate operand (Alu)
};

// The instruction of a mnemonic in any letter case, or null.
const Instruction* FindInstruction(std::string_view name);

// Every instruction, for tests and listings.
const Instruction* Instructions(size_t& count);

// Whether a word in any letter case names a directive (org, fcb, equ, ...).
bool IsDirective(std::string_view name);

// A directive or an instruction: such a word at the start of a line is not a label.
bool IsKeyword(std::string_view name);

}  // namespace asm6809
