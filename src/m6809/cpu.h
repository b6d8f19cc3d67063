#pragma once
// MC6809 interpreter, counted in machine cycles. It reaches memory only
// through Bus and is driven from outside one Step at a time.
#include <cstdint>
#include <functional>

namespace m6809 {

// Condition-code bits.
inline constexpr uint8_t ccE = 0x80;  // entire state stacked
inline constexpr uint8_t ccF = 0x40;  // FIRQ mask
inline constexpr uint8_t ccH = 0x20;  // half carry
inline constexpr uint8_t ccI = 0x10;  // IRQ mask
inline constexpr uint8_t ccN = 0x08;
inline constexpr uint8_t ccZ = 0x04;
inline constexpr uint8_t ccV = 0x02;
inline constexpr uint8_t ccC = 0x01;

struct Bus {
    virtual uint8_t Read(uint16_t addr) = 0;
    virtual void Write(uint16_t addr, uint8_t v) = 0;

protected:
    ~Bus() = default;
};

struct CPU {
    uint8_t A = 0, B = 0, DP = 0, CC = 0;
    uint16_t X = 0, Y = 0, U = 0, S = 0, PC = 0;
    m6809::Bus* Bus = nullptr;  // set by the owner before Reset or Step
    uint64_t Cycles = 0;
    bool IRQ = false, FIRQ = false, NMI = false;
    bool nmiPending = false, nmiArmed = false;
    bool Waiting = false, cwai = false, Halted = false;
    std::function<void(CPU&, uint16_t, uint8_t)> Illegal;  // optional
    std::function<uint8_t(uint16_t, uint8_t)> Decrypt;     // optional

    void Reset();
    void SetNMI(bool level);
    // One unit of work: take an interrupt, idle a cycle in a wait, or run one
    // instruction. Returns its cycles (at least 1), already added to Cycles.
    int Step();
    // Step with every memory access made through bus, which must be the bus
    // that Bus points at; a final bus type lets the compiler inline them.
    template <class BusT>
    int StepOn(BusT& bus);
    // StepOn for an owner that knows no interrupt is asserted or latched
    // (IRQ, FIRQ and nmiPending all false): only a wait is left to test
    // before the next instruction.
    template <class BusT>
    int StepQuietOn(BusT& bus);
    // StepQuietOn over and over until Cycles reaches end, handing each
    // step's cycles and the count after it to afterStep(n, cycles). Cycles
    // is brought up to date only when the run ends, so neither the bus nor
    // afterStep may read it meanwhile, and neither may change Decrypt.
    template <class BusT, class AfterStep>
    void RunQuietOn(BusT& bus, uint64_t end, AfterStep afterStep);

    uint16_t D() const { return static_cast<uint16_t>(A << 8 | B); }
    void SetD(uint16_t v) {
        A = static_cast<uint8_t>(v >> 8);
        B = static_cast<uint8_t>(v);
    }

private:
    struct effective {
        uint16_t addr;
        int extra;  // cycles the indexed mode adds
    };

    // Bus access and stacks.
    template <class BusT> uint8_t fetchOp(BusT& bus);
    template <class BusT> uint8_t opcodeAt(BusT& bus, uint16_t addr);
    template <class BusT> uint8_t fetch(BusT& bus);
    template <class BusT> uint16_t fetch16(BusT& bus);
    template <class BusT> static uint8_t rd(BusT& bus, uint16_t addr);
    template <class BusT> static void wr(BusT& bus, uint16_t addr, uint8_t v);
    template <class BusT> static uint16_t rd16(BusT& bus, uint16_t addr);
    template <class BusT> static void wr16(BusT& bus, uint16_t addr, uint16_t v);
    template <class BusT> static void push8(BusT& bus, uint16_t& sp, uint8_t v);
    template <class BusT> static void push16(BusT& bus, uint16_t& sp, uint16_t v);
    template <class BusT> static uint8_t pull8(BusT& bus, uint16_t& sp);
    template <class BusT> static uint16_t pull16(BusT& bus, uint16_t& sp);
    template <class BusT> void pushS8(BusT& bus, uint8_t v) { push8(bus, S, v); }
    template <class BusT> void pushS16(BusT& bus, uint16_t v) { push16(bus, S, v); }
    template <class BusT> uint8_t pullS8(BusT& bus) { return pull8(bus, S); }
    template <class BusT> uint16_t pullS16(BusT& bus) { return pull16(bus, S); }
    template <class BusT> void pushU8(BusT& bus, uint8_t v) { push8(bus, U, v); }
    template <class BusT> void pushU16(BusT& bus, uint16_t v) { push16(bus, U, v); }
    template <class BusT> uint8_t pullU8(BusT& bus) { return pull8(bus, U); }
    template <class BusT> uint16_t pullU16(BusT& bus) { return pull16(bus, U); }
    template <class BusT> void pushAll(BusT& bus);
    template <class BusT> int pushList(BusT& bus, uint16_t& sp, uint16_t& other);
    template <class BusT> int pullList(BusT& bus, uint16_t& sp, uint16_t& other);
    template <class BusT> int serviceInterrupts(BusT& bus);
    template <class BusT> int waitOrInterrupt(BusT& bus);
    template <class BusT> int execNext(BusT& bus);
    template <bool decrypt, class BusT, class AfterStep>
    void runQuiet(BusT& bus, uint64_t end, AfterStep& afterStep);
    template <class BusT> int stepWaitingOrAsserted(BusT& bus);

    // Decoding and addressing. exec dispatches to one handler per opcode,
    // execOne, in which decode folds to that opcode's own code.
    template <class BusT> int exec(BusT& bus, uint8_t op, uint16_t addr);
    template <uint8_t op, class BusT> static int execOne(CPU& cpu, BusT& bus, uint16_t addr);
    template <class BusT> int decode(BusT& bus, uint8_t op, int page, uint16_t addr);
    template <class BusT> effective indexed(BusT& bus);
    template <class BusT> int branch(BusT& bus, uint8_t op, int page);
    bool branchCond(uint8_t op) const;
    int inherentAB(uint8_t op, uint16_t addr);
    template <class BusT> int misc1x(BusT& bus, uint8_t op, int page, uint16_t addr);
    template <class BusT> int misc3x(BusT& bus, uint8_t op, int page, uint16_t addr);
    uint16_t regRead(int code) const;
    void regWrite(int code, uint16_t v);
    int illegal(uint16_t addr, uint8_t op);

    // Arithmetic, logic and read-modify-write.
    // One instantiation per addressing mode and side, so that the operand
    // fetch and the register choice are settled at compile time.
    template <int mode, bool sideB, class BusT> int alu(BusT& bus, uint8_t op, int page, uint16_t addr);
    template <class BusT> int bsrJsr(BusT& bus, int mode);
    static constexpr int aluCycles(bool sideB, int operation, int mode, int page, int extra);
    uint8_t add8(uint8_t a, uint8_t b, uint8_t carry);
    uint8_t sub8(uint8_t a, uint8_t b, uint8_t carry);
    uint16_t add16(uint16_t a, uint16_t b);
    uint16_t sub16(uint16_t a, uint16_t b);
    void logic(uint8_t v);
    void nz8(uint8_t v);
    void nz16(uint16_t v);
    void daa();
    uint8_t rmw(int kind, uint8_t v);
    template <class BusT> void rmwMem(BusT& bus, uint16_t addr, int kind);
};

}  // namespace m6809

#include "m6809/cpu_step.h"
#include "m6809/cpu_decode.h"
#include "m6809/cpu_alu.h"

namespace m6809 {
// Step's own instantiation lives in cpu.cpp.
extern template int CPU::StepOn<m6809::Bus>(m6809::Bus& bus);
}  // namespace m6809
