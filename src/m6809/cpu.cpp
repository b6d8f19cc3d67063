#include "m6809/cpu.h"

namespace m6809 {

template int CPU::StepOn<m6809::Bus>(m6809::Bus& bus);

void CPU::Reset() {
    DP = 0;
    CC = ccF | ccI;
    PC = rd16(*Bus, 0xFFFE);
    Waiting = cwai = false;
}

// Rising edges latch one NMI, but only once the core has stepped.
void CPU::SetNMI(bool level) {
    if (level && !NMI && nmiArmed) nmiPending = true;
    NMI = level;
}

int CPU::Step() { return StepOn(*Bus); }

// Out of line: illegal opcodes are rare and the hook is a std::function.
int CPU::illegal(uint16_t addr, uint8_t op) {
    if (Illegal) Illegal(*this, addr, op);
    return 2;
}

}  // namespace m6809
