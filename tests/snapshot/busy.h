#pragma once
// A machine for snapshot tests whose state keeps moving everywhere: its
// program fills colour, video and sprite RAM from counters that the NMI and
// IRQ handlers advance, writes both sound chips (tones and noise) from them,
// and copies an input port and the scan line into the latches. Its tile,
// sprite and colour images are noise, so every RAM change shows.
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "board/board.h"
#include "board/board_state.h"
#include "board/gfx.h"
#include "board/machine.h"
#include "canvas/png.h"

namespace snapshottest {

inline boardtest::Program busyProgram() {
    using boardtest::Program;
    Program p;
    p.Vector(boardtest::resetVector, p.At(0x6000));
    p.Op16({0x10, 0xCE}, 0x3400);             // LDS #$3400
    p.Op({0x86, 0x02}).Op16({0xB7}, 0x0000);  // NMI train on
    p.Op({0x1C, 0xEF});                       // ANDCC: IRQ on
    const uint16_t outer = p.Here();
    p.Op16({0x8E}, 0x3800);  // LDX #$3800: colour, then video RAM
    const uint16_t fill = p.Here();
    p.Op16({0xB6}, 0x3000).Op16({0xBB}, 0x3001);  // LDA NMIs  ADDA IRQs
    p.Op({0xAB, 0x84, 0xA7, 0x80});               // ADDA ,X  STA ,X+
    p.Op16({0x8C}, 0x4000).Branch(0x26, fill);    // CMPX #$4000  BNE fill
    // Tone 0 from the counters, at full volume.
    p.Op16({0xB6}, 0x3001).Op({0x84, 0x0F, 0x8A, 0x80}).Op16({0xB7}, 0x0300);
    p.Op16({0xB6}, 0x3000).Op({0x84, 0x3F}).Op16({0xB7}, 0x0300);
    p.Op({0x86, 0x90}).Op16({0xB7}, 0x0300);
    // White noise at a rate from the counters, tone 2 at a volume from them.
    p.Op16({0xB6}, 0x3001).Op({0x84, 0x03, 0x8A, 0xE4}).Op16({0xB7}, 0x0400);
    p.Op({0x86, 0xF3}).Op16({0xB7}, 0x0400);
    p.Op({0x86, 0xC5}).Op16({0xB7}, 0x0400).Op({0x86, 0x07}).Op16({0xB7}, 0x0400);
    p.Op16({0xB6}, 0x3000).Op({0x84, 0x0F, 0x8A, 0xD0}).Op16({0xB7}, 0x0400);
    // The sprite list.
    p.Op16({0x8E}, 0x2800);
    const uint16_t sprites = p.Here();
    p.Op16({0xB6}, 0x3001).Op({0xAB, 0x84, 0x8B, 0x0B, 0xA7, 0x80});  // LDA  ADDA ,X  ADDA #11  STA ,X+
    p.Op16({0x8C}, 0x2830).Branch(0x26, sprites);
    p.Op16({0x7E}, outer);
    p.Vector(boardtest::nmiVector, p.Here());
    p.Op16({0x7C}, 0x3000).Op({0x3B});  // INC NMIs  RTI
    p.Vector(boardtest::irqVector, p.Here());
    p.Op16({0x7C}, 0x3001);                       // INC IRQs
    p.Op16({0xB6}, 0x0701).Op16({0xB7}, 0x2000);  // P1 to the scroll
    p.Op16({0xB6}, 0x0200).Op16({0xB7}, 0x1800);  // the line to the palette bank
    p.Op({0x3B});
    // Noise for the graphics.
    uint32_t seed = 12345;
    auto next = [&seed] {
        seed = seed * 1103515245u + 12345u;
        return static_cast<uint8_t>(seed >> 16);
    };
    for (uint8_t& b : p.ROMs().Tiles) b = next();
    for (uint8_t& b : p.ROMs().Sprites) b = next();
    for (uint8_t& b : p.ROMs().PROM) b = next();
    return p;
}

struct Busy {
    boardtest::Machine m{busyProgram()};
    std::unique_ptr<board::Gfx> gfx =
        board::NewGfx(m.program.ROMs().Tiles, m.program.ROMs().Sprites, m.program.ROMs().PROM);
    board::Board& b = *m.board;

    Busy() { b.SetRate(48484); }
};

// The inputs of frame f, so that two runs over the same frames agree.
inline uint8_t inputFor(uint64_t f) { return static_cast<uint8_t>(~(f * 37 >> 2)); }

inline std::vector<uint8_t> stateOf(const board::Board& b) {
    std::vector<uint8_t> out;
    state::Writer w(out);
    board::SaveState(b, w);
    return out;
}

// What a run of frames shows, plays and leaves in RAM, frame by frame.
struct Recording {
    std::vector<uint64_t> pictures;
    std::vector<float> samples;
    std::vector<uint8_t> ram;
    std::vector<uint8_t> end;  // the state after the last frame
    bool operator==(const Recording&) const = default;
};

inline Recording play(board::Board& b, const board::Gfx& gfx, int frames) {
    Recording r;
    canvas::Canvas c(board::UprightW, board::UprightH);
    for (int i = 0; i < frames; ++i) {
        b.SetP1(inputFor(b.State().Frames));
        b.RunFrame();
        const std::vector<float> s = boardtest::Drain(b);
        r.samples.insert(r.samples.end(), s.begin(), s.end());
        b.RenderUpright(gfx, c);
        r.pictures.push_back(canvas::Hash(c));
        for (const auto& bank : b.State().SpriteRAM) r.ram.insert(r.ram.end(), bank.begin(), bank.end());
        r.ram.insert(r.ram.end(), b.State().ColorRAM.begin(), b.State().ColorRAM.end());
        r.ram.insert(r.ram.end(), b.State().VideoRAM.begin(), b.State().VideoRAM.end());
    }
    r.end = stateOf(b);
    return r;
}

}  // namespace snapshottest
