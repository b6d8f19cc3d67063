#include "board/board.h"

// Placeholder until the board lands: enough for dependants to build a board
// and write its RAM.
namespace board {

std::unique_ptr<Board> Board::New(const assets::ROMs& roms) {
    std::unique_ptr<Board> b(new Board());
    b->ROM = &roms;
    b->CPU.Bus = &b->busAdapter;
    b->SetRate(48000);
    b->Reset();
    return b;
}

void Board::Reset() {
    nmiEnable = 0;
    irq = false;
    CPU.IRQ = false;
    CPU.Reset();
    frame = CPU.Cycles;
}

void Board::PowerOn() {}
void Board::RunFrame() { Frames++; }

uint8_t bus::Read(uint16_t addr) { return addr >= 0x4000 ? b_.ROM->Main[addr] : 0xFF; }
void bus::Write(uint16_t, uint8_t) {}

}  // namespace board
