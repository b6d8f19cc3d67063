// Every opcode of the three pages in one plain form: the cycles it takes and
// how far PC moves.
//
// The plain form: the instruction sits at 0x0800 (after its prefix, if any);
// every operand byte is 0x08, except that indexed opcodes have the postbyte
// 0x84 (,X, no extra cycles). DP = 0x08 and X = 0x0808, so direct, extended
// and ,X addresses are all 0x0808; the stack holds 0x08 bytes and every
// vector is 0x0808, so returns, JMP, JSR and software interrupts move PC by
// +8. CC = 0: the even branch conditions are taken, the odd ones are not; a
// short branch taken moves 8 past its end, a long one 0x808 past its end.
#include <gtest/gtest.h>

#include <array>
#include <sstream>
#include <string>

#include "test_bus.h"

namespace m6809test {
namespace {

// "cycles,move" for low nibbles 0 to F; "-" where the first byte is a prefix.
struct Row {
    int page;  // 0, 1 after 0x10, 2 after 0x11
    int high;  // the opcode's high nibble
    const char* cells;
};

// clang-format off
constexpr Row kTable[] = {
    {0, 0x0, "6,2 2,1 2,1 6,2 6,2 2,1 6,2 6,2 6,2 6,2 6,2 2,1 6,2 6,2 3,8 6,2"},
    {0, 0x1, "- - 2,1 4,1 2,1 2,1 5,2059 9,2059 2,1 2,1 3,2 2,1 3,2 2,1 8,2 6,2"},
    {0, 0x2, "3,10 3,2 3,10 3,2 3,10 3,2 3,10 3,2 3,10 3,2 3,10 3,2 3,10 3,2 3,10 3,2"},
    {0, 0x3, "4,2 4,2 4,2 4,2 6,2 6,2 6,2 6,2 2,1 5,8 3,1 6,8 20,2 11,1 2,1 19,8"},
    {0, 0x4, "2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1"},
    {0, 0x5, "2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1 2,1"},
    {0, 0x6, "6,2 2,2 2,2 6,2 6,2 2,2 6,2 6,2 6,2 6,2 6,2 2,2 6,2 6,2 3,8 6,2"},
    {0, 0x7, "7,3 2,3 2,3 7,3 7,3 2,3 7,3 7,3 7,3 7,3 7,3 2,3 7,3 7,3 4,8 7,3"},
    {0, 0x8, "2,2 2,2 2,2 4,3 2,2 2,2 2,2 2,1 2,2 2,2 2,2 2,2 4,3 7,10 3,3 2,1"},
    {0, 0x9, "4,2 4,2 4,2 6,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 6,2 7,8 5,2 5,2"},
    {0, 0xA, "4,2 4,2 4,2 6,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 6,2 7,8 5,2 5,2"},
    {0, 0xB, "5,3 5,3 5,3 7,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 7,3 8,8 6,3 6,3"},
    {0, 0xC, "2,2 2,2 2,2 4,3 2,2 2,2 2,2 2,1 2,2 2,2 2,2 2,2 3,3 2,1 3,3 2,1"},
    {0, 0xD, "4,2 4,2 4,2 6,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 5,2 5,2 5,2 5,2"},
    {0, 0xE, "4,2 4,2 4,2 6,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 4,2 5,2 5,2 5,2 5,2"},
    {0, 0xF, "5,3 5,3 5,3 7,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 6,3 6,3 6,3 6,3"},

    {1, 0x0, "6,3 2,2 2,2 6,3 6,3 2,2 6,3 6,3 6,3 6,3 6,3 2,2 6,3 6,3 3,8 6,3"},
    {1, 0x1, "2,2 2,2 2,2 4,2 2,2 2,2 5,2060 9,2060 2,2 2,2 3,3 2,2 3,3 2,2 8,3 6,3"},
    {1, 0x2, "6,2060 5,4 6,2060 5,4 6,2060 5,4 6,2060 5,4 6,2060 5,4 6,2060 5,4 6,2060 5,4 6,2060 5,4"},
    {1, 0x3, "4,3 4,3 4,3 4,3 6,3 6,3 6,3 6,3 2,2 5,8 3,2 6,8 20,3 11,2 2,2 19,8"},
    {1, 0x4, "2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2"},
    {1, 0x5, "2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2"},
    {1, 0x6, "6,3 2,3 2,3 6,3 6,3 2,3 6,3 6,3 6,3 6,3 6,3 2,3 6,3 6,3 3,8 6,3"},
    {1, 0x7, "7,4 2,4 2,4 7,4 7,4 2,4 7,4 7,4 7,4 7,4 7,4 2,4 7,4 7,4 4,8 7,4"},
    {1, 0x8, "3,3 3,3 3,3 5,4 3,3 3,3 3,3 2,2 3,3 3,3 3,3 3,3 5,4 7,11 4,4 2,2"},
    {1, 0x9, "5,3 5,3 5,3 7,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 7,3 7,8 6,3 6,3"},
    {1, 0xA, "5,3 5,3 5,3 7,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 7,3 7,8 6,3 6,3"},
    {1, 0xB, "6,4 6,4 6,4 8,4 6,4 6,4 6,4 6,4 6,4 6,4 6,4 6,4 8,4 8,8 7,4 7,4"},
    {1, 0xC, "3,3 3,3 3,3 5,4 3,3 3,3 3,3 2,2 3,3 3,3 3,3 3,3 4,4 2,2 4,4 2,2"},
    {1, 0xD, "5,3 5,3 5,3 7,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 6,3 6,3 6,3 6,3"},
    {1, 0xE, "5,3 5,3 5,3 7,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 6,3 6,3 6,3 6,3"},
    {1, 0xF, "6,4 6,4 6,4 8,4 6,4 6,4 6,4 6,4 6,4 6,4 6,4 6,4 7,4 7,4 7,4 7,4"},

    {2, 0x0, "6,3 2,2 2,2 6,3 6,3 2,2 6,3 6,3 6,3 6,3 6,3 2,2 6,3 6,3 3,8 6,3"},
    {2, 0x1, "2,2 2,2 2,2 4,2 2,2 2,2 5,2060 9,2060 2,2 2,2 3,3 2,2 3,3 2,2 8,3 6,3"},
    {2, 0x2, "3,11 3,3 3,11 3,3 3,11 3,3 3,11 3,3 3,11 3,3 3,11 3,3 3,11 3,3 3,11 3,3"},
    {2, 0x3, "4,3 4,3 4,3 4,3 6,3 6,3 6,3 6,3 2,2 5,8 3,2 6,8 20,3 11,2 2,2 19,8"},
    {2, 0x4, "2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2"},
    {2, 0x5, "2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2 2,2"},
    {2, 0x6, "6,3 2,3 2,3 6,3 6,3 2,3 6,3 6,3 6,3 6,3 6,3 2,3 6,3 6,3 3,8 6,3"},
    {2, 0x7, "7,4 2,4 2,4 7,4 7,4 2,4 7,4 7,4 7,4 7,4 7,4 2,4 7,4 7,4 4,8 7,4"},
    {2, 0x8, "3,3 3,3 3,3 5,4 3,3 3,3 3,3 2,2 3,3 3,3 3,3 3,3 5,4 7,11 4,4 2,2"},
    {2, 0x9, "5,3 5,3 5,3 7,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 7,3 7,8 6,3 6,3"},
    {2, 0xA, "5,3 5,3 5,3 7,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 7,3 7,8 6,3 6,3"},
    {2, 0xB, "6,4 6,4 6,4 8,4 6,4 6,4 6,4 6,4 6,4 6,4 6,4 6,4 8,4 8,8 7,4 7,4"},
    {2, 0xC, "3,3 3,3 3,3 5,4 3,3 3,3 3,3 2,2 3,3 3,3 3,3 3,3 4,4 2,2 4,4 2,2"},
    {2, 0xD, "5,3 5,3 5,3 7,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 6,3 6,3 6,3 6,3"},
    {2, 0xE, "5,3 5,3 5,3 7,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 5,3 6,3 6,3 6,3 6,3"},
    {2, 0xF, "6,4 6,4 6,4 8,4 6,4 6,4 6,4 6,4 6,4 6,4 6,4 6,4 7,4 7,4 7,4 7,4"},
};
// clang-format on

// Opcodes whose one operand is an index postbyte.
bool Indexed(uint8_t op) { return (op >> 4) == 0x6 || (op >> 4) == 0xA || (op >> 4) == 0xE || (op >= 0x30 && op <= 0x33); }

TEST(OpcodeTable, CyclesAndPcMoveOfEveryOpcode) {
    constexpr uint16_t origin = 0x0800;
    int checked = 0;
    for (const Row& row : kTable) {
        std::istringstream cells(row.cells);
        for (int low = 0; low < 16; low++) {
            std::string cell;
            ASSERT_TRUE(cells >> cell) << "row " << row.page << ":" << row.high << " is short";
            if (cell == "-") continue;
            const int comma = static_cast<int>(cell.find(','));
            const int cycles = std::stoi(cell.substr(0, static_cast<size_t>(comma)));
            const int move = std::stoi(cell.substr(static_cast<size_t>(comma) + 1));
            const auto op = static_cast<uint8_t>(row.high << 4 | low);

            RecordingBus bus;
            bus.mem.fill(0x08);
            uint16_t pc = origin;
            if (row.page != 0) bus.mem[pc++] = row.page == 1 ? 0x10 : 0x11;
            bus.mem[pc++] = op;
            if (Indexed(op)) bus.mem[pc] = 0x84;
            m6809::CPU cpu;
            cpu.Bus = &bus;
            cpu.Reset();
            cpu.PC = origin;
            cpu.CC = 0;
            cpu.DP = 0x08;
            cpu.X = 0x0808;
            cpu.S = 0x8000;
            cpu.U = 0x9000;

            const int got = cpu.Step();
            const char* prefix = row.page == 0 ? "" : row.page == 1 ? "10 " : "11 ";
            EXPECT_EQ(got, cycles) << "cycles of " << prefix << std::hex << int(op);
            EXPECT_EQ(cpu.PC - origin, move) << "PC move of " << prefix << std::hex << int(op);
            EXPECT_EQ(cpu.Cycles, static_cast<uint64_t>(got));
            checked++;
        }
        std::string extra;
        EXPECT_FALSE(cells >> extra) << "row " << row.page << ":" << row.high << " is long";
    }
    EXPECT_EQ(checked, 3 * 256 - 2);
}

}  // namespace
}  // namespace m6809test
