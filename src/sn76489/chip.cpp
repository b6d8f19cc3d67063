#include "sn76489/chip.h"

#include <algorithm>
#include <array>
#include <limits>

namespace sn76489 {

namespace {

constexpr int noiseChannel = 3;
constexpr int noiseControl = 6;
constexpr uint32_t rngSeed = 0x10000;

// The rate bits of the noise control that tie the noise to tone 2.
constexpr bool tiedToTone2(uint16_t control) { return (control & 3) == 3; }

}  // namespace

const std::array<int32_t, 16>& Volumes() {
    static const std::array<int32_t, 16> table = [] {
        std::array<int32_t, 16> t{};
        double v = 8191.0;
        for (int i = 0; i < 15; ++i) {
            t[i] = static_cast<int32_t>(v);
            v /= 1.258925412;
        }
        t[15] = 0;
        return t;
    }();
    return table;
}

void Chip::Reset() {
    reg = {};
    last = 0;
    period = {};
    count = {};
    output = {};
    volume = {};
    level = {};
    for (int ch = 0; ch < 4; ++ch) {
        period[ch] = 1024;
        volume[ch] = Volumes()[15];
        reg[ch * 2 + 1] = 15;
    }
    period[noiseChannel] = 0;
    rng = rngSeed;
    output[noiseChannel] = 0;
}

void Chip::Write(uint8_t b) {
    const bool latch = (b & 0x80) != 0;
    if (latch) {
        last = (b >> 4) & 7;
        reg[last] = static_cast<uint16_t>((reg[last] & 0x3F0) | (b & 0x0F));
    }
    uint16_t& r = reg[last];
    switch (last) {
        case 0:
        case 2:
        case 4: {
            if (!latch) r = static_cast<uint16_t>(((b & 0x3F) << 4) | (r & 0x0F));
            const int ch = last / 2;
            period[ch] = r != 0 ? r : 1024;
            if (last == 4 && tiedToTone2(reg[noiseControl])) period[noiseChannel] = 2 * period[2];
            break;
        }
        case noiseControl:
            if (!latch) r = static_cast<uint16_t>((r & 0x3F0) | (b & 0x0F));
            period[noiseChannel] = tiedToTone2(r) ? 2 * period[2] : 1 << ((r & 3) + 5);
            rng = rngSeed;
            output[noiseChannel] = 0;
            break;
        default:  // attenuations 1, 3, 5, 7
            volume[last / 2] = Volumes()[b & 0x0F];
            if (!latch) r = static_cast<uint16_t>((r & 0x3F0) | (b & 0x0F));
            break;
    }
}

namespace {

// One shift of the noise register; white noise also taps bit 3.
constexpr uint32_t shifted(uint32_t r, uint32_t white) {
    const uint32_t feedback = ((r >> 2) ^ ((r >> 3) & white)) & 1;
    return (r >> 1) | (feedback << 16);
}

// Within its 17 bits a shift is linear, so eight shifts of a register are the
// exclusive or of eight shifts of each of its parts: tables by byte (the
// third holds bit 16 alone), for periodic and for white noise.
struct eightShifts {
    std::array<std::array<uint32_t, 256>, 3> part{};
    explicit constexpr eightShifts(uint32_t white) {
        for (uint32_t k = 0; k < 3; ++k)
            for (uint32_t b = 0; b < (k < 2 ? 256u : 2u); ++b) {
                uint32_t r = b << (8 * k);
                for (int i = 0; i < 8; ++i) r = shifted(r, white);
                part[k][b] = r;
            }
    }
    uint32_t operator()(uint32_t r) const {
        return part[0][r & 0xFF] ^ part[1][(r >> 8) & 0xFF] ^ part[2][r >> 16];
    }
};

}  // namespace

void Chip::shiftNoise() {
    rng = shifted(rng, (reg[noiseControl] >> 2) & 1);
    output[noiseChannel] = static_cast<uint8_t>(rng & 1);
}

void Chip::shiftNoise(int times) {
    static constexpr std::array<eightShifts, 2> eight{eightShifts(0), eightShifts(1)};
    const uint32_t white = (reg[noiseControl] >> 2) & 1;
    // Bits above the 17 (a register set from outside) first shift out one by one.
    for (; times > 0 && rng >= (1u << 17); --times) rng = shifted(rng, white);
    for (; times >= 8; times -= 8) rng = eight[white](rng);
    for (; times > 0; --times) rng = shifted(rng, white);
    output[noiseChannel] = static_cast<uint8_t>(rng & 1);
}

namespace {

// A level's step towards its target: a 64th of the way, landing on it once
// within 63.
void glide(int32_t& l, int32_t v) {
    l += (v - l) >> 6;
    if (v - l >= -63 && v - l <= 63) l = v;
}

}  // namespace

int32_t Chip::Tick() {
    for (int ch = 0; ch < 3; ++ch) {
        if (--count[ch] <= 0) {
            output[ch] ^= 1;
            count[ch] = period[ch];
        }
    }
    if (--count[noiseChannel] <= 0) {
        shiftNoise();
        count[noiseChannel] = period[noiseChannel];
    }
    for (int ch = 0; ch < 4; ++ch)
        if (level[ch] != volume[ch]) glide(level[ch], volume[ch]);  // mostly settled: skip the glide
    return Value();
}

void Chip::Run(std::span<int32_t> out) {
    std::fill(out.begin(), out.end(), 0);
    run<1>(out);
}

void Chip::RunAddingTwice(std::span<int32_t> out) { run<2>(out); }

int32_t Chip::Value() const {
    int32_t sum = 0;
    for (int ch = 0; ch < 4; ++ch) sum += level[ch] * (2 * output[ch] - 1);  // +level or -level, without a branch
    return sum;
}

template <int width>
void Chip::run(std::span<int32_t> out) {
    // The value is the channels' sum, so each channel adds its own share
    // over all the ticks, from one counter expiry to the next.
    const int ticks = static_cast<int>(out.size()) / width;
    const auto stretch = [&](int from, int length) {
        return out.subspan(static_cast<size_t>(width * from), static_cast<size_t>(width * length));
    };
    for (int ch = 0; ch < 4; ++ch) {
        if (!audible(ch)) {  // adds nothing, whatever its output bit
            advance(ch, ticks);
            continue;
        }
        // Up to the counter's first expiry the output stays; from each
        // expiry on the new output holds for max(period, 1) ticks, the
        // expiry's own included: one stretch per output.
        const int before = std::max(count[ch], 1) - 1;
        if (before >= ticks) {
            add<width>(ch, out);
            count[ch] -= ticks;
            continue;
        }
        add<width>(ch, stretch(0, before));
        const int every = std::max(period[ch], 1);
        for (int t = before;;) {
            if (ch == noiseChannel) {
                shiftNoise();
            } else {
                output[ch] ^= 1;
            }
            const int held = std::min(every, ticks - t);
            add<width>(ch, stretch(t, held));
            t += held;
            if (t == ticks) {
                count[ch] = period[ch] - (held - 1);  // reset at the expiry, then counted down
                break;
            }
        }
    }
}

template <int width>
void Chip::add(int ch, std::span<int32_t> out) {
    // A local level: out might alias the member as far as the compiler
    // knows, which would store it on every tick.
    int32_t l = level[ch];
    const int32_t v = volume[ch];
    const int32_t sign = 2 * output[ch] - 1;
    size_t i = 0;
    for (; i < out.size() && l != v; i += width) {
        glide(l, v);
        for (int w = 0; w < width; ++w) out[i + static_cast<size_t>(w)] += sign * l;
    }
    level[ch] = l;
    // Once settled, every entry gets the same, whatever the width.
    const int32_t settled = sign * l;
    for (; i < out.size(); ++i) out[i] += settled;
}

int Chip::Quiet() const {
    int quiet = std::numeric_limits<int>::max();
    for (int ch = 0; ch < 4; ++ch) {
        if (!audible(ch)) continue;  // whatever its output bit
        if (level[ch] != volume[ch]) return 0;
        // The tick that brings the counter to 0 flips the output.
        quiet = std::min(quiet, count[ch] - 1);
    }
    return std::max(quiet, 0);
}

void Chip::advance(int ch, int ticks) {
    // A counter runs out after max(count, 1) ticks, then every max(period, 1).
    const int first = std::max(count[ch], 1);
    if (ticks < first) {
        count[ch] -= ticks;
        return;
    }
    const int every = std::max(period[ch], 1);
    const int expiries = 1 + (ticks - first) / every;
    count[ch] = period[ch] - (ticks - first) % every;
    if (ch == noiseChannel) {
        shiftNoise(expiries);
    } else {
        output[ch] ^= static_cast<uint8_t>(expiries & 1);
    }
}

}  // namespace sn76489
