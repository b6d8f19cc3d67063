#pragma once
// MC6809 interpreter, counted in machine cycles. It reaches memory only
// through Bus and is driven from outside one Step at a time.
#include <cstdint>
#include <functional>

namespace m6809 {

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
    int Step();

    uint16_t D() const { return static_cast<uint16_t>(A << 8 | B); }
    void SetD(uint16_t v) {
        A = static_cast<uint8_t>(v >> 8);
        B = static_cast<uint8_t>(v);
    }
};

}  // namespace m6809
