#include "m6809/cpu.h"

// Placeholder until the core lands: keeps every dependant linking.
namespace m6809 {
void CPU::Reset() {
    DP = 0;
    CC = 0x50;
    PC = static_cast<uint16_t>(Bus->Read(0xFFFE) << 8 | Bus->Read(0xFFFF));
    Waiting = cwai = false;
}
void CPU::SetNMI(bool level) {
    if (level && !NMI && nmiArmed) nmiPending = true;
    NMI = level;
}
int CPU::Step() {
    nmiArmed = true;
    Cycles += 1;
    return 1;
}
}  // namespace m6809
