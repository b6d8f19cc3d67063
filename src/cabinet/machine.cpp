/*
 * Owns the ROM set and the board running over it, and passes input, frames, banks and RAM access
 * through to that board. Open comes first, since the other methods dereference the board it
 * creates. Saved states carry the set's fingerprint and go back in two steps: Check decodes the
 * bytes, then Load puts the result into the board.
 */
#include "cabinet/machine.h"

#include <algorithm>

#include "board/board_state.h"
#include "snapshot/fingerprint.h"

namespace cabinet {

bool Machine::Open(std::unique_ptr<assets::ROMs> set, int soundRate) {
    roms = std::move(set);
    b = board::Board::New(*roms);
    // A refused rate returns before the graphics exist, so a machine whose Open failed must not be
    // drawn.
    if (!b->SetRate(soundRate)) return false;
    romSet = snapshot::Fingerprint(*roms);
    gfx = board::NewGfx(roms->Tiles, roms->Sprites, roms->PROM);
    return true;
}

void Machine::SetInput(machineInput in) {
    b->SetSystem(in.System);
    b->SetP1(in.Player);
    b->SetP2(in.Player);
}

std::span<const float> Machine::RunFrame() {
    b->RunFrame();
    b->DrainSamples(samples);
    return samples;
}

void Machine::SetBanks(std::array<uint8_t, 3> banks) {
    for (int i = 0; i < 3; ++i) SetBank(i, banks[static_cast<std::size_t>(i)]);
}

uint8_t Machine::Bank(int i) const {
    // Read from the board each time; no copy is kept here that could fall out of step.
    const board::State& s = b->State();
    switch (i) {
        case 0:
            return s.DSW1;
        case 1:
            return s.DSW2;
        case 2:
            return s.DSW3;
        default:
            return 0xFF;
    }
}

void Machine::SetBank(int i, uint8_t v) {
    switch (i) {
        case 0:
            b->SetDSW1(v);
            break;
        case 1:
            b->SetDSW2(v);
            break;
        case 2:
            b->SetDSW3(v);
            break;
        default:
            break;
    }
}

void Machine::CopyRAM(std::span<uint8_t, ramSize> out) const {
    const board::State& s = b->State();
    auto to = out.begin();
    for (const auto* area : {&s.SpriteRAM[0], &s.SpriteRAM[1], &s.ColorRAM, &s.VideoRAM})
        to = std::copy(area->begin(), area->end(), to);
}

void Machine::SetRAM(std::size_t index, uint8_t v) {
    if (index >= ramSize) return;
    // As the CPU would store it: the areas start at 0x2800, 0x3000, 0x3800, 0x3C00.
    constexpr uint16_t areas[] = {0x2800, 0x3000, 0x3800, 0x3C00};
    // Uses the same area order as CopyRAM: index 2050 is area 2, offset 2, so address 0x3802.
    b->Bus().Write(static_cast<uint16_t>(areas[index / 1024] + index % 1024), v);
}

std::expected<void, snapshot::Reason> Machine::Encode(std::span<const uint8_t> extra,
                                                      std::vector<uint8_t>& out) const {
    return snapshot::Encode(*b, romSet, extra, out);
}

std::expected<snapshot::Decoded, snapshot::Reason> Machine::Check(std::span<const uint8_t> bytes) const {
    return snapshot::Decode(bytes, romSet);
}

bool Machine::Load(const snapshot::Decoded& d) {
    // Taken before the load, which overwrites the board's state; read afterwards, it could be the
    // rate of the machine that saved.
    const int rate = b->State().snd.rate;
    if (!board::LoadState(*b, d.State)) return false;
    b->SetRate(rate);
    return true;
}

}  // namespace cabinet
