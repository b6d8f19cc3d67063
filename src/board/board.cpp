#include "board/board.h"

#include <algorithm>

namespace board {

namespace {

constexpr int cyclesPerLine = 96;
constexpr int linesPerFrame = 264;
constexpr uint64_t cyclesPerFrame = uint64_t{cyclesPerLine} * linesPerFrame;
constexpr int irqLine = 240;
constexpr uint8_t nmiEnableBit = 0x02;
// The sound chips are caught up in batches of at least this many cycles.
constexpr int64_t soundBatch = 64;
constexpr int64_t cyclesPerTick = 8;  // one sound tick

// The cycles a batch takes out of a count of cyc since the last one: their
// whole ticks once there are soundBatch or more, else none. Without a
// branch, as it runs at every step's end.
constexpr uint64_t batchOf(uint64_t cyc) {
    return cyc >= uint64_t{soundBatch} ? cyc & ~uint64_t{cyclesPerTick - 1} : 0;
}

}  // namespace

std::unique_ptr<Board> Board::New(const assets::ROMs& roms) {
    std::unique_ptr<Board> b(new Board());
    b->ROM = &roms;
    b->busAdapter.rom_ = roms.Main.data();
    b->CPU.Bus = &b->busAdapter;
    b->irqVec = static_cast<uint16_t>(roms.Main[0xFFF8] << 8 | roms.Main[0xFFF9]);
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

void Board::PowerOn() {
    for (auto& bank : SpriteRAM) bank.fill(0);
    ColorRAM.fill(0);
    VideoRAM.fill(0);
    SN[0].Reset();
    SN[1].Reset();
    Reset();
}

void Board::RunFrame() {
    // With a callback installed, outside code may look at the board between
    // any two instructions, so the sound is caught up as it falls due.
    if (Hook || OnWrite || CPU.Illegal || CPU.Decrypt) {
        runFrame<true>();
    } else {
        runFrame<false>();
    }
}

template <bool watched>
void Board::runFrame() {
    const uint64_t start = frame;
    for (int l = 0; l < linesPerFrame; ++l) {
        line = l;
        if (l == irqLine) irq = true;
        if (l % 32 == 16 && (nmiEnable & nmiEnableBit) != 0) {
            CPU.SetNMI(true);
            CPU.SetNMI(false);
        }
        // Each line's end counts from the frame's start, so an instruction
        // that runs past one line shortens the next.
        const uint64_t end = start + uint64_t{cyclesPerLine} * static_cast<uint64_t>(l + 1);
        if constexpr (watched) {
            while (CPU.Cycles < end) {
                if (Hook) Hook(CPU.PC);
                CPU.IRQ = irq;
                const int took = CPU.StepOn(busAdapter);
                // Step returns right after entering a handler: that is the moment
                // the IRQ is taken and the request can drop.
                if (irq && CPU.PC == irqVec && (CPU.CC & m6809::ccI) != 0) {
                    irq = false;
                    CPU.IRQ = false;
                }
                snd.cyc += took;
                if (snd.cyc >= soundBatch) sync();
            }
        } else {
            if (CPU.Cycles >= end) continue;
            // The batch falls due as in the watched loop, but only owed:
            // chip writes and the frame's end run what is owed. owe moves
            // a batch, whole ticks, from cyc into owed.
            const auto owe = [this](int64_t batch) {
                snd.owed += batch / cyclesPerTick;
                snd.cyc -= batch;
            };
            // Only the line start and the acknowledge change irq, so one copy
            // per line keeps the CPU's input equal to it before every step.
            CPU.IRQ = irq;
            if (!(CPU.IRQ || CPU.FIRQ || CPU.nmiPending)) {
                // Nothing asserts an interrupt before the next line starts,
                // so no step can be the IRQ's entry either: one run to the
                // line's end. The steps only leave their count (a chip
                // write takes it in mid-run), and the run keeps the batches
                // in a count of its own, mark, where cyc would be 0: a
                // batch only moves whole ticks from cyc into owed, so it
                // changes nothing a chip write catches up, and the run
                // hands them over at its end.
                snd.runFrom = snd.runAt = CPU.Cycles;
                uint64_t mark = CPU.Cycles - static_cast<uint64_t>(snd.cyc);
                uint64_t catchUps = snd.catchUps;
                CPU.RunQuietOn(busAdapter, end, [this, &mark, &catchUps](int, uint64_t now) {
                    snd.runAt = now;
                    // A chip write in this step caught the sound up to the
                    // step's start, leaving cyc below a tick.
                    if (snd.catchUps != catchUps) [[unlikely]] {
                        catchUps = snd.catchUps;
                        mark = snd.runFrom - static_cast<uint64_t>(snd.cyc);
                    }
                    mark += batchOf(now - mark);  // the batch, as at every step's end
                });
                snd.level();
                owe(snd.cyc - static_cast<int64_t>(CPU.Cycles - mark));
                continue;
            }
            do {
                const int took = CPU.StepOn(busAdapter);
                if (irq && CPU.PC == irqVec && (CPU.CC & m6809::ccI) != 0) {
                    irq = false;
                    CPU.IRQ = false;
                }
                snd.cyc += took;
                owe(static_cast<int64_t>(batchOf(static_cast<uint64_t>(snd.cyc))));
            } while (CPU.Cycles < end);
        }
    }
    runOwed();
    frame = start + cyclesPerFrame;
    Frames++;
}

bus::bus(Board& b) : b_(b) {
    ram_[0x2800 >> 10] = b.SpriteRAM[0].data();
    ram_[0x3000 >> 10] = b.SpriteRAM[1].data();
    ram_[0x3800 >> 10] = b.ColorRAM.data();
    ram_[0x3C00 >> 10] = b.VideoRAM.data();
    std::copy(ram_.begin(), ram_.end(), stores_.begin());
}

void bus::watchSprites(bool watched) {
    for (const int bank : {0x2800, 0x3000}) stores_[bank >> 10] = watched ? nullptr : ram_[bank >> 10];
}

// ROM, the ports, and the sprite banks while watched.
void bus::writeSlow(uint16_t addr, uint8_t v) {
    if (addr >= 0x4000) return;  // ROM
    if (uint8_t* area = ram_[addr >> 10]) {
        area[addr & 0x3FF] = v;
        // Writes into either sprite bank are reported.
        if (addr < 0x3800 && b_.OnWrite) b_.OnWrite(addr, v);
        return;
    }
    writePort(addr, v);
}

void bus::writePort(uint16_t addr, uint8_t v) {
    Board& b = b_;
    switch (addr) {
        case 0x0000:
            b.nmiEnable = v;
            b.Flip = (v & 1) != 0;
            return;
        case 0x0300:
            // The chips must first hear every tick due before this instruction.
            b.sync();
            b.SN[0].Write(v);
            return;
        case 0x0400:
            b.sync();
            b.SN[1].Write(v);
            return;
        case 0x1800:
            b.PalBank = v & 7;
            return;
        case 0x2000:
            b.Scroll = v;
            return;
        default:
            return;
    }
}

}  // namespace board
