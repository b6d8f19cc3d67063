#pragma once
// Machine programs for board tests: 6809 bytes placed in a zeroed Main,
// with the vectors pointing into them, and a board built over them.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "assets/roms.h"
#include "board/board.h"
#include "board/board_state.h"
#include "files/read.h"

namespace boardtest {

inline constexpr uint16_t resetVector = 0xFFFE;
inline constexpr uint16_t nmiVector = 0xFFFC;
inline constexpr uint16_t irqVector = 0xFFF8;

// Writes code into a ROM image from an origin on, one instruction per call.
class Program {
public:
    Program() : roms_(std::make_unique<assets::ROMs>()) {}

    // Continues at addr and returns it, so a label can be kept.
    uint16_t At(uint16_t addr) {
        pc_ = addr;
        return addr;
    }
    uint16_t Here() const { return pc_; }

    Program& Op(std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) roms_->Main[pc_++] = b;
        return *this;
    }
    // An instruction with a 16-bit operand, such as STA $0300.
    Program& Op16(std::initializer_list<uint8_t> opcode, uint16_t operand) {
        Op(opcode);
        return Op({static_cast<uint8_t>(operand >> 8), static_cast<uint8_t>(operand)});
    }
    // A short branch (BRA, BNE, ...) to target, from the current address.
    Program& Branch(uint8_t opcode, uint16_t target) {
        const int offset = target - (pc_ + 2);
        return Op({opcode, static_cast<uint8_t>(offset)});
    }
    Program& Bra(uint16_t target) { return Branch(0x20, target); }
    Program& Vector(uint16_t vector, uint16_t target) {
        roms_->Main[vector] = static_cast<uint8_t>(target >> 8);
        roms_->Main[vector + 1] = static_cast<uint8_t>(target);
        return *this;
    }

    assets::ROMs& ROMs() { return *roms_; }

private:
    std::unique_ptr<assets::ROMs> roms_;
    uint16_t pc_ = 0x6000;
};

// A board over a program; the program's ROM image lives as long as it does.
struct Machine {
    explicit Machine(Program p) : program(std::move(p)), board(board::Board::New(program.ROMs())) {}
    Program program;
    std::unique_ptr<board::Board> board;
};

// A program assembled at build time (test-programs/<name>.bin) in a zeroed
// Main. A missing image is a fault of the build, not of a test: the run
// stops with a message.
inline Program BuiltProgram(const std::string& name) {
    Program p;
    const std::string path = std::string(TORVIK_TEST_PROGRAMS "/") + name + ".bin";
    const std::optional<std::string> image = files::ReadFile(path);
    assets::ROMs& roms = p.ROMs();
    if (!image || image->size() != roms.Main.size() - 0x6000) {
        std::fprintf(stderr, "the program image %s is missing\n", path.c_str());
        std::abort();
    }
    std::memcpy(roms.Main.data() + 0x6000, image->data(), image->size());
    return p;
}

// The program in tests/programs/busy.asm: it keeps the CPU, colour and
// video RAM, the ports, both interrupts and both sound chips busy, forever.
inline Program BusyProgram() { return BuiltProgram("busy"); }

inline Machine Busy() { return Machine(BusyProgram()); }

// The samples the board made since the last drain, in a buffer of their own.
inline std::vector<float> Drain(board::Board& b) {
    std::vector<float> out;
    b.DrainSamples(out);
    return out;
}

// Stores v in the 1 KiB memory area starting at area (0x2800, 0x3000,
// 0x3800 or 0x3C00), as the CPU's stores would.
inline void Fill(board::Board& b, uint16_t area, uint8_t v) {
    for (uint16_t a = area; a < area + 0x400; ++a) b.Bus().Write(a, v);
}

// Puts the board's state back with change made to it, as a save state is
// loaded: the way in for what only the board itself writes (its line
// counter, interrupt latch, CPU registers, sound catch-up). False, with the
// board untouched, when the board refuses the changed state.
inline bool Change(board::Board& b, const std::function<void(board::State&)>& change) {
    board::State s = b.State();
    change(s);
    std::vector<uint8_t> bytes;
    state::Writer w(bytes);
    board::SaveState(s, w);
    return board::LoadState(b, bytes);
}

// Opcodes used by the test programs, with their cycle counts.
namespace op {
inline constexpr uint8_t NOP = 0x12;      // 2
inline constexpr uint8_t ORCC = 0x1A;     // 3
inline constexpr uint8_t ANDCC = 0x1C;    // 3
inline constexpr uint8_t BRA = 0x20;      // 3
inline constexpr uint8_t BNE = 0x26;      // 3
inline constexpr uint8_t LEAX = 0x30;     // 4 + index
inline constexpr uint8_t RTI = 0x3B;      // 6, or 15 with the whole state
inline constexpr uint8_t MUL = 0x3D;      // 11
inline constexpr uint8_t INCext = 0x7C;   // 7
inline constexpr uint8_t JMPext = 0x7E;   // 4
inline constexpr uint8_t LDAimm = 0x86;   // 2
inline constexpr uint8_t LDXimm = 0x8E;   // 3
inline constexpr uint8_t CMPXimm = 0x8C;  // 4
inline constexpr uint8_t STAidx = 0xA7;   // 4 + index
inline constexpr uint8_t LDAext = 0xB6;   // 5
inline constexpr uint8_t STAext = 0xB7;   // 5
inline constexpr uint8_t LDBimm = 0xC6;   // 2
inline constexpr uint8_t LDBext = 0xF6;   // 5
inline constexpr uint8_t STBext = 0xF7;   // 5
inline constexpr uint8_t page2 = 0x10;
inline constexpr uint8_t LDSimm = 0xCE;       // after page2: 4
inline constexpr uint8_t postXInc = 0x80;     // ,X+ (2 more cycles)
inline constexpr uint8_t postBX = 0x85;       // B,X (1 more cycle)
inline constexpr uint8_t postXMinus1 = 0x1F;  // -1,X (1 more cycle)
inline constexpr uint8_t INCB = 0x5C;         // 2
}  // namespace op

}  // namespace boardtest
