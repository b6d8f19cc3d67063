#pragma once
// One SN76489 programmable sound generator: three square-wave tones and a
// noise channel, ticked by the mixer at a rate of its choosing.
#include <array>
#include <cstdint>

namespace sn76489 {

struct Chip {
    std::array<uint16_t, 8> reg{};
    int last = 0;
    std::array<int32_t, 4> period{};
    std::array<int32_t, 4> count{};
    std::array<uint8_t, 4> output{};
    std::array<int32_t, 4> volume{};
    std::array<int32_t, 4> level{};
    uint32_t rng = 0;

    Chip() { Reset(); }
    void Reset();
    void Write(uint8_t b);
    int32_t Tick();
};

}  // namespace sn76489
