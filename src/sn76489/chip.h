#pragma once
// One SN76489 programmable sound generator: three square-wave tones and a
// noise channel, ticked by the mixer at a rate of its choosing.
#include <array>
#include <cstdint>
#include <span>

namespace sn76489 {

// Amplitude of each attenuation value, 2 dB apart, from 8191 down to 0 (off).
const std::array<int32_t, 16>& Volumes();

struct Chip {
    std::array<uint16_t, 8> reg{};    // 0/2/4 tone periods, 1/3/5/7 attenuations, 6 noise control
    int last = 0;                     // register picked by the last latch byte
    std::array<int32_t, 4> period{};  // ticks between counter expiries; 3 is the noise
    std::array<int32_t, 4> count{};
    std::array<uint8_t, 4> output{};  // each channel's output bit
    std::array<int32_t, 4> volume{};  // target amplitude
    std::array<int32_t, 4> level{};   // present amplitude, gliding towards volume
    uint32_t rng = 0;                 // noise shift register: input at bit 16, output at bit 0

    Chip() { Reset(); }
    void Reset();
    // One byte from the CPU: a latch byte (bit 7 set) or a data byte.
    void Write(uint8_t b);
    // Advances one tick; returns the sum of the four signed channel amplitudes.
    int32_t Tick();
    // Advances out.size() ticks, each one's value into out: what as many
    // Tick calls return, worked out channel by channel a stretch at a time
    // between its counter's expiries.
    void Run(std::span<int32_t> out);
    // Advances out.size() / 2 ticks (out.size() even), adding each one's
    // value into two neighbouring entries of out: a chip clocked at half the
    // rate of the values it is mixed into.
    void RunAddingTwice(std::span<int32_t> out);
    // The channels' signed levels summed: right after a tick or a run, the
    // value of its last tick (a write since may change it).
    int32_t Value() const;

    bool operator==(const Chip&) const = default;

    // Ticks from now over which Tick would keep returning the present value:
    // no audible channel's counter runs out and no level glides.
    int Quiet() const;

private:
    void shiftNoise();
    void shiftNoise(int times);
    bool audible(int ch) const { return level[ch] != 0 || volume[ch] != 0; }
    // Channel ch's counter and output after that many ticks.
    void advance(int ch, int ticks);
    // Adds into out, width entries per tick.
    template <int width>
    void run(std::span<int32_t> out);
    // Channel ch's level over ticks on which its counter does not run out,
    // gliding as it goes, added into out (width entries per tick).
    template <int width>
    void add(int ch, std::span<int32_t> out);
};

}  // namespace sn76489
