#pragma once
// The arcade board: the 6809 wired to ROM, RAM, latches, input ports, DIP
// banks and two SN76489s, run one video frame at a time.
#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <utility>
#include <vector>

#include "assets/roms.h"
#include "canvas/canvas.h"
#include "m6809/cpu.h"
#include "sn76489/chip.h"

namespace board {

class Board;
struct Gfx;
class TileLayer;

// The picture turned upright, as the cabinet stands.
inline constexpr int UprightW = 224;
inline constexpr int UprightH = 256;

// A rectangle of the upright picture (sx, sy, w x h) and where it goes in a
// canvas (dx, dy); tilesOnly draws it without the sprites.
struct UprightArea {
    int sx = 0, sy = 0, w = 0, h = 0, dx = 0, dy = 0;
    bool tilesOnly = false;
};

// The CPU's view of the board's address space. Final, so the board's own
// calls through it can be devirtualized.
class bus final : public m6809::Bus {
public:
    explicit bus(Board& b);
    // Always inline: the CPU's handlers with several reads would otherwise
    // call it, and the call costs more than the read.
    [[gnu::always_inline]] uint8_t Read(uint16_t addr) override;
    // Read(addr) << 8 | Read(addr + 1), with one look-up where both bytes
    // lie in the ROM or in one RAM area: the CPU's 16-bit reads.
    [[gnu::always_inline]] uint16_t Read16(uint16_t addr);
    void Write(uint16_t addr, uint8_t v) override;
    // Write(addr, v >> 8) then Write(addr + 1, v), with one look-up where
    // both bytes go straight to one RAM area: the CPU's 16-bit stores.
    [[gnu::always_inline]] void Write16(uint16_t addr, uint16_t v);

private:
    friend class Board;
    [[gnu::always_inline]] uint8_t readPort(uint16_t addr);
    // Out of line: the CPU's stores inline only the common path.
    [[gnu::noinline]] void writeSlow(uint16_t addr, uint8_t v);
    void writePort(uint16_t addr, uint8_t v);
    // Whether stores into the sprite banks take the slow path, which
    // reports them to the board's watcher.
    void watchSprites(bool watched);
    Board& b_;
    // The main ROM image, the CPU's program fetches, one load away; set
    // once the board has its ROM set, which outlives it.
    const uint8_t* rom_ = nullptr;
    // The board's 1 KB RAM area at each 1 KB of addresses below the ROM, or
    // null: RAM, the CPU's most frequent data, is one look-up away. Set once,
    // as the areas never move.
    std::array<uint8_t*, 16> ram_{};
    // Where a store into each 1 KB of the whole address space goes without
    // further checks, or null for the slow path: the RAM areas, but not the
    // sprite banks while their writes are watched.
    std::array<uint8_t*, 64> stores_{};
};

// Sound catch-up and resampling state.
struct sound {
    int rate = 0;
    int64_t cyc = 0;
    bool odd = false;
    double acc = 0, step = 0, sum = 0;
    int n = 0;
    int32_t s1 = 0;  // SN[0]'s value at its latest tick
    double hp = 0, hpX = 0;
    std::vector<float> out;
    // Ticks ahead over which each chip was known to keep its value, from
    // when the catch-up skipped such stretches. The chips now work out
    // their quiet stretches themselves, so the catch-up leaves these 0; the
    // field stays for the save state's layout.
    std::array<int, 2> quiet{};
    int32_t v1 = 0;  // SN[1]'s value at its latest tick
    // Ticks already due but not yet run: a frame with no callback installed,
    // where nothing can look at the chips mid-frame, runs them at its chip
    // writes and its end instead of every 64 cycles. Always 0 between frames.
    int64_t owed = 0;
    // In such a frame's runs cyc lags: each step leaves the CPU's count in
    // runAt, and cyc counts up to runFrom. A plain store per step, where
    // adding to cyc made every step wait on the last one's store. Equal, so
    // no lag, outside the runs; not part of the state.
    uint64_t runFrom = 0, runAt = 0;
    // How many catch-ups (sync) there have been: a run that keeps the
    // batches in its own count sees from it that a chip write took them in.
    // Only compared for change; not part of the state.
    uint64_t catchUps = 0;
    // Takes the lag into cyc.
    void level() {
        cyc += static_cast<int64_t>(runAt - runFrom);
        runFrom = runAt;
    }
};

// The board's machine state: everything a save state holds. The board keeps
// it private; the outside reads it whole and changes it only as the hardware
// would (the bus, the input ports, the DIP banks) or by loading a state.
struct State {
    m6809::CPU CPU;
    std::array<sn76489::Chip, 2> SN;
    std::array<std::array<uint8_t, 1024>, 2> SpriteRAM{};
    std::array<uint8_t, 1024> ColorRAM{};
    std::array<uint8_t, 1024> VideoRAM{};
    uint8_t System = 0xFF, P1 = 0xFF, P2 = 0xFF;
    uint8_t DSW1 = 0xFF, DSW2 = 0x5A, DSW3 = 0xFF;
    uint8_t nmiEnable = 0;
    bool irq = false;
    uint8_t PalBank = 0;
    uint8_t Scroll = 0;
    bool Flip = false;
    int line = 0;
    sound snd;
    uint64_t Frames = 0;
    uint64_t frame = 0;
    uint16_t irqVec = 0;
};

// Private inheritance: the board's own code uses the state by its field
// names, and nothing else can write it.
class Board : private State {
public:
    // A board built from the ROM set (which must outlive it), already reset.
    static std::unique_ptr<Board> New(const assets::ROMs& roms);
    Board(const Board&) = delete;
    Board& operator=(const Board&) = delete;

    void Reset();
    void PowerOn();
    void RunFrame();

    // The whole state, read-only: what the pictures, the statistics and the
    // save states look at.
    const board::State& State() const { return *this; }
    // The CPU's view of the address space; writes through it are the CPU's.
    board::bus& Bus() { return busAdapter; }

    // The input ports (active low) and the DIP banks: what the cabinet drives.
    void SetSystem(uint8_t v) { System = v; }
    void SetP1(uint8_t v) { P1 = v; }
    void SetP2(uint8_t v) { P2 = v; }
    void SetDSW1(uint8_t v) { DSW1 = v; }
    void SetDSW2(uint8_t v) { DSW2 = v; }
    void SetDSW3(uint8_t v) { DSW3 = v; }

    // Optional watchers: Hook sees the PC before each instruction, OnWrite
    // each write into either sprite bank. Either one slows the frame.
    void SetHook(std::function<void(uint16_t)> hook) { Hook = std::move(hook); }
    void SetOnWrite(std::function<void(uint16_t, uint8_t)> onWrite) {
        OnWrite = std::move(onWrite);
        busAdapter.watchSprites(static_cast<bool>(OnWrite));
    }

    // Output samples per second of machine time; refused (false) unless
    // positive. The mixer makes at most one sample per sound tick, so any
    // rate above the tick rate (192000) gives 192000 samples per second.
    bool SetRate(int rate);
    // The samples made since the last drain (left and right alternating)
    // into out, replacing what it held. Out's old buffer becomes the board's
    // next one, so a caller that keeps its buffer allocates nothing once
    // both have grown to a frame's samples.
    void DrainSamples(std::vector<float>& out);

    // The full picture drawn upright, as the cabinet stands: upright pixel
    // (x, y) is the pixel the hardware scans at (y, 223 - x). Into a canvas
    // covering 224 x 256 (a smaller one is left alone); writes nothing else.
    void RenderUpright(const Gfx& gfx, canvas::Canvas& up) const;
    // The same with the tile layer kept by the caller between draws.
    void RenderUpright(const Gfx& gfx, canvas::Canvas& up, TileLayer& layer) const;
    // Rectangles of the upright picture (full, or tiles-only where marked)
    // into dst, in order, sharing one set of colour tables: what a composed
    // picture needs without whole upright pictures. An area with w or h of
    // 0, or not wholly inside both pictures, is skipped; a canvas whose
    // buffer is short of its size is left alone. The tile layer is the
    // caller's, kept between draws; no allocation after its first.
    void DrawUpright(const Gfx& gfx, canvas::Canvas& dst, std::span<const UprightArea> areas,
                     TileLayer& layer) const;

private:
    Board() = default;
    friend class bus;
    // The save state's loader puts a whole checked state back.
    friend bool LoadState(Board& b, std::span<const uint8_t> bytes);
    void sync();
    void runOwed();
    void runTicks(int64_t ticks);
    template <bool watched>
    void runFrame();

    // Wiring, not state.
    const assets::ROMs* ROM = nullptr;
    std::function<void(uint16_t)> Hook;
    std::function<void(uint16_t, uint8_t)> OnWrite;
    board::bus busAdapter{*this};
};

// Inline as well: with no call on any read, the CPU's handlers that only
// read need not save registers on entry.
[[gnu::always_inline]] inline uint8_t bus::readPort(uint16_t addr) {
    const Board& b = b_;
    if ((addr & 0xFF00) == 0x0200) return static_cast<uint8_t>(b.line);
    switch (addr) {
        case 0x0500:
            return b.DSW2;
        case 0x0600:
            return b.DSW3;
        case 0x0700:
            return b.System;
        case 0x0701:
            return b.P1;
        case 0x0702:
            return b.P2;
        case 0x0703:
            return b.DSW1;
        default:
            return 0xFF;
    }
}

// Inline so the CPU's program fetches and RAM accesses take no call.
[[gnu::always_inline]] inline uint8_t bus::Read(uint16_t addr) {
    if (addr >= 0x4000) return rom_[addr];
    if (const uint8_t* area = ram_[addr >> 10]) return area[addr & 0x3FF];
    return readPort(addr);
}

[[gnu::always_inline]] inline uint16_t bus::Read16(uint16_t addr) {
    const uint8_t* at = nullptr;
    if (addr >= 0x4000) {
        if (addr != 0xFFFF) at = rom_ + addr;
    } else if ((addr & 0x3FF) != 0x3FF) {
        if (const uint8_t* area = ram_[addr >> 10]) at = area + (addr & 0x3FF);
    }
    if (at) return static_cast<uint16_t>(at[0] << 8 | at[1]);
    const uint8_t hi = Read(addr);
    return static_cast<uint16_t>(hi << 8 | Read(static_cast<uint16_t>(addr + 1)));
}

inline void bus::Write(uint16_t addr, uint8_t v) {
    if (uint8_t* area = stores_[addr >> 10]) {
        area[addr & 0x3FF] = v;
        return;
    }
    writeSlow(addr, v);
}

[[gnu::always_inline]] inline void bus::Write16(uint16_t addr, uint16_t v) {
    if ((addr & 0x3FF) != 0x3FF) {
        if (uint8_t* area = stores_[addr >> 10]) {
            area[addr & 0x3FF] = static_cast<uint8_t>(v >> 8);
            area[(addr & 0x3FF) + 1] = static_cast<uint8_t>(v);
            return;
        }
    }
    Write(addr, static_cast<uint8_t>(v >> 8));
    Write(static_cast<uint16_t>(addr + 1), static_cast<uint8_t>(v));
}

}  // namespace board
