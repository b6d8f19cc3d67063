#pragma once
// The cartridge on a board, with its pictures and the program's symbols.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "board/board.h"
#include "board/gfx.h"
#include "board/machine.h"
#include "canvas/canvas.h"
#include "cartridge/cartridge.h"
#include "support/reference_draw.h"

namespace carttest {

// Inputs as the cabinet writes them: active low.
inline constexpr uint8_t kCoin = 0x01, kStart1 = 0x08, kStart2 = 0x10;
inline constexpr uint8_t kLeft = 0x01, kRight = 0x02, kUp = 0x04, kDown = 0x08, kKick = 0x10, kJump = 0x20;

// The program's symbols, as torvik-asm listed them.
inline const std::map<std::string, int>& Symbols() {
    static const std::map<std::string, int> symbols = [] {
        std::map<std::string, int> m;
        std::ifstream in(TORVIK_CART_SYMBOLS);
        std::string name, equ, value;
        while (in >> name >> equ >> value)
            if (value.starts_with("$")) m[name] = std::stoi(value.substr(1), nullptr, 16);
        return m;
    }();
    return symbols;
}

inline int Sym(const std::string& name) {
    auto it = Symbols().find(name);
    if (it == Symbols().end()) {
        ADD_FAILURE() << "no symbol " << name;
        return 0;
    }
    return it->second;
}

struct Cart {
    std::unique_ptr<assets::ROMs> roms = cartridge::ROMs();
    std::unique_ptr<board::Board> b = board::Board::New(*roms);
    std::unique_ptr<board::Gfx> gfx = board::NewGfx(roms->Tiles, roms->Sprites, roms->PROM);
    canvas::Canvas up{224, 256}, land{384, 216};
    uint8_t System = 0xFF, Player = 0xFF;
    std::vector<float> samples;  // the last frame's sound

    // Past the start-up, which takes a few frames before the first pass of
    // the program's frame loop.
    void Boot() { Frames(10); }

    // Runs n frames with the inputs as they are, draining the sound as the cabinet does.
    void Frames(int n) {
        for (int i = 0; i < n; i++) {
            b->SetSystem(System);
            b->SetP1(Player);
            b->SetP2(Player);
            b->RunFrame();
            b->DrainSamples(samples);
        }
    }
    // Holds the bits low for n frames, then lets them go.
    void Press(uint8_t systemBits, uint8_t playerBits, int n) {
        System = static_cast<uint8_t>(0xFF & ~systemBits);
        Player = static_cast<uint8_t>(0xFF & ~playerBits);
        Frames(n);
        System = Player = 0xFF;
    }

    // A byte of the machine's RAM (sprite RAM, colour RAM or video RAM).
    uint8_t Ram(int addr) const {
        if (addr >= 0x2800 && addr < 0x2C00)
            return b->State().SpriteRAM[0][static_cast<size_t>(addr - 0x2800)];
        if (addr >= 0x3000 && addr < 0x3400)
            return b->State().SpriteRAM[1][static_cast<size_t>(addr - 0x3000)];
        if (addr >= 0x3800 && addr < 0x3C00) return b->State().ColorRAM[static_cast<size_t>(addr - 0x3800)];
        if (addr >= 0x3C00 && addr < 0x4000) return b->State().VideoRAM[static_cast<size_t>(addr - 0x3C00)];
        ADD_FAILURE() << "no RAM at " << addr;
        return 0;
    }
    uint8_t Var(const std::string& name, int offset = 0) const { return Ram(Sym(name) + offset); }
    int Word(const std::string& name) const { return Var(name) << 8 | Var(name, 1); }

    // The tile code at upright column c, line l of the picture (unscrolled).
    uint8_t Tile(int c, int l) const { return b->State().VideoRAM[static_cast<size_t>(32 * (29 - c) + l)]; }
    std::string Text(int c, int l, int n) const {
        std::string s;
        for (int i = 0; i < n; i++) s += static_cast<char>(Tile(c + i, l));
        return s;
    }

    const canvas::Canvas& Upright() {
        up = reference::Upright(*b, *gfx);
        return up;
    }
    const canvas::Canvas& Landscape() {
        reference::LandscapeTheLongWay(*b, *gfx, land);
        return land;
    }
};

}  // namespace carttest
