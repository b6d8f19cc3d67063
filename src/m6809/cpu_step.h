#pragma once
// Step, interrupt entry, bus access and stack helpers of the CPU.
// Include "m6809/cpu.h" rather than this file.
#include "m6809/cpu.h"

namespace m6809 {

template <class BusT>
[[gnu::always_inline]] inline uint8_t CPU::fetchOp(BusT& bus) {
    const uint16_t addr = PC;
    uint8_t op = bus.Read(addr);
    PC = static_cast<uint16_t>(addr + 1);
    if (Decrypt) [[unlikely]]
        op = Decrypt(addr, op);
    return op;
}

// The opcode at addr, where an instruction starts. PC is left for the
// handler, which moves it past the opcode first; a Decrypt hook finds it
// moved already, as after fetchOp.
template <class BusT>
[[gnu::always_inline]] inline uint8_t CPU::opcodeAt(BusT& bus, uint16_t addr) {
    const uint8_t op = bus.Read(addr);
    if (Decrypt) [[unlikely]] {
        PC = static_cast<uint16_t>(addr + 1);
        return Decrypt(addr, op);
    }
    return op;
}

template <class BusT>
[[gnu::always_inline]] inline uint8_t CPU::fetch(BusT& bus) {
    const uint8_t v = bus.Read(PC);
    PC = static_cast<uint16_t>(PC + 1);
    return v;
}

template <class BusT>
[[gnu::always_inline]] inline uint16_t CPU::fetch16(BusT& bus) {
    const uint16_t v = rd16(bus, PC);
    PC = static_cast<uint16_t>(PC + 2);
    return v;
}

template <class BusT>
[[gnu::always_inline]] inline uint8_t CPU::rd(BusT& bus, uint16_t addr) {
    return bus.Read(addr);
}

template <class BusT>
[[gnu::always_inline]] inline void CPU::wr(BusT& bus, uint16_t addr, uint8_t v) {
    bus.Write(addr, v);
}

// A bus may offer Read16, the two reads in one, high byte first, where it
// can find both bytes with one look-up.
template <class BusT>
[[gnu::always_inline]] inline uint16_t CPU::rd16(BusT& bus, uint16_t addr) {
    if constexpr (requires { bus.Read16(addr); }) {
        return bus.Read16(addr);
    } else {
        const uint8_t hi = bus.Read(addr);
        return static_cast<uint16_t>(hi << 8 | bus.Read(static_cast<uint16_t>(addr + 1)));
    }
}

// Likewise Write16 for the two writes, high byte first.
template <class BusT>
[[gnu::always_inline]] inline void CPU::wr16(BusT& bus, uint16_t addr, uint16_t v) {
    if constexpr (requires { bus.Write16(addr, v); }) {
        bus.Write16(addr, v);
    } else {
        bus.Write(addr, static_cast<uint8_t>(v >> 8));
        bus.Write(static_cast<uint16_t>(addr + 1), static_cast<uint8_t>(v));
    }
}

template <class BusT>
[[gnu::always_inline]] inline void CPU::push8(BusT& bus, uint16_t& sp, uint8_t v) {
    sp = static_cast<uint16_t>(sp - 1);
    bus.Write(sp, v);
}

// Low byte first, so the high byte ends at the lower address.
template <class BusT>
[[gnu::always_inline]] inline void CPU::push16(BusT& bus, uint16_t& sp, uint16_t v) {
    push8(bus, sp, static_cast<uint8_t>(v));
    push8(bus, sp, static_cast<uint8_t>(v >> 8));
}

template <class BusT>
[[gnu::always_inline]] inline uint8_t CPU::pull8(BusT& bus, uint16_t& sp) {
    const uint8_t v = bus.Read(sp);
    sp = static_cast<uint16_t>(sp + 1);
    return v;
}

template <class BusT>
[[gnu::always_inline]] inline uint16_t CPU::pull16(BusT& bus, uint16_t& sp) {
    const uint16_t v = rd16(bus, sp);
    sp = static_cast<uint16_t>(sp + 2);
    return v;
}

template <class BusT>
void CPU::pushAll(BusT& bus) {
    pushS16(bus, PC);
    pushS16(bus, U);
    pushS16(bus, Y);
    pushS16(bus, X);
    pushS8(bus, DP);
    pushS8(bus, B);
    pushS8(bus, A);
    pushS8(bus, CC);
}

template <class BusT>
int CPU::serviceInterrupts(BusT& bus) {
    if (nmiPending) {
        nmiPending = false;
        if (!cwai) {
            CC |= ccE;
            pushAll(bus);
        }
        CC |= ccF | ccI;
        PC = rd16(bus, 0xFFFC);
        Waiting = cwai = false;
        return 19;
    }
    if (FIRQ && !(CC & ccF)) {
        // Out of a CWAI wait the whole state is already stacked and E stays
        // set, so the handler's RTI restores all of it.
        if (!cwai) {
            CC &= static_cast<uint8_t>(~ccE);
            pushS16(bus, PC);
            pushS8(bus, CC);
        }
        CC |= ccF | ccI;
        PC = rd16(bus, 0xFFF6);
        Waiting = cwai = false;
        return 10;
    }
    if (IRQ && !(CC & ccI)) {
        if (!cwai) {
            CC |= ccE;
            pushAll(bus);
        }
        CC |= ccI;
        PC = rd16(bus, 0xFFF8);
        Waiting = cwai = false;
        return 19;
    }
    return 0;
}

// Cycles of a wait or an interrupt entry, or 0 when the next instruction
// runs now.
template <class BusT>
int CPU::waitOrInterrupt(BusT& bus) {
    if (!Waiting) return serviceInterrupts(bus);
    const bool asserted = nmiPending || FIRQ || IRQ;
    if (const int n = serviceInterrupts(bus); n > 0) return n;
    if (cwai || !asserted) return 1;
    // A masked input ends a SYNC wait; the next instruction runs now.
    Waiting = false;
    return 0;
}

// The next instruction, run now.
template <class BusT>
[[gnu::always_inline]] inline int CPU::execNext(BusT& bus) {
    const uint16_t addr = PC;
    const int n = exec(bus, opcodeAt(bus, addr), addr);
    Cycles += static_cast<uint64_t>(n);
    return n;
}

// A step that waits, takes an interrupt or runs the next instruction.
template <class BusT>
int CPU::stepWaitingOrAsserted(BusT& bus) {
    if (const int n = waitOrInterrupt(bus); n > 0) {
        Cycles += static_cast<uint64_t>(n);
        return n;
    }
    return execNext(bus);
}

template <class BusT>
int CPU::StepOn(BusT& bus) {
    nmiArmed = true;
    // One test on the common path, where nothing waits or is asserted: the
    // bitwise ors read all four flags without a branch for each.
    if (Waiting | nmiPending | FIRQ | IRQ) [[unlikely]]
        return stepWaitingOrAsserted(bus);
    return execNext(bus);
}

// Inline, so that the owner's loop of steps takes no call beyond the
// instruction's own.
template <class BusT>
[[gnu::always_inline]] inline int CPU::StepQuietOn(BusT& bus) {
    nmiArmed = true;
    if (Waiting) [[unlikely]]
        return stepWaitingOrAsserted(bus);
    return execNext(bus);
}

// Inline, as StepQuietOn. The cycle count lives in a local between steps,
// nothing in the run arms the NMI latch more than once, and the Decrypt
// hook is tested once for the run.
template <class BusT, class AfterStep>
[[gnu::always_inline]] inline void CPU::RunQuietOn(BusT& bus, uint64_t end, AfterStep afterStep) {
    nmiArmed = true;
    if (Decrypt) {
        runQuiet<true>(bus, end, afterStep);
    } else {
        runQuiet<false>(bus, end, afterStep);
    }
}

template <bool decrypt, class BusT, class AfterStep>
[[gnu::always_inline]] inline void CPU::runQuiet(BusT& bus, uint64_t end, AfterStep& afterStep) {
    uint64_t cycles = Cycles;
    do {
        int n = 0;
        if (Waiting) [[unlikely]]
            n = waitOrInterrupt(bus);
        if (n == 0) {
            const uint16_t addr = PC;
            n = exec(bus, decrypt ? opcodeAt(bus, addr) : rd(bus, addr), addr);
        }
        cycles += static_cast<uint64_t>(n);
        afterStep(n, cycles);
    } while (cycles < end);
    Cycles = cycles;
}

}  // namespace m6809
