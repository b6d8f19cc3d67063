#include "sn76489/chip_state.h"

namespace sn76489 {

namespace {

// Chip's fields, in order. Chip has no padding, so a field added to it
// changes its size and stops the build here until fields() saves it.
struct layout {
    std::array<uint16_t, 8> reg;
    int last;
    std::array<int32_t, 4> period, count;
    std::array<uint8_t, 4> output;
    std::array<int32_t, 4> volume, level;
    uint32_t rng;
};
static_assert(sizeof(Chip) == sizeof(layout), "a new Chip field: add it to fields() below and to layout");

template <class IO, class C>
void fields(IO& io, C& c) {
    io.Field(c.reg);
    io.Field(c.last);
    io.Field(c.period);
    io.Field(c.count);
    io.Field(c.output);
    io.Field(c.volume);
    io.Field(c.level);
    io.Field(c.rng);
}

constexpr int noiseChannel = 3;
constexpr int32_t loudest = 8191;

bool within(int64_t v, int64_t lo, int64_t hi) { return v >= lo && v <= hi; }

// The ranges the chip's own operations keep to: registers of 10 bits, tone
// periods 1-1024, the noise period 0 (after a reset) up to twice tone 2's,
// counters never above a period, levels between silence and the loudest
// volume, output bits, and a 17-bit shift register.
bool reachable(const Chip& c) {
    if (!within(c.last, 0, 7)) return false;
    for (uint16_t r : c.reg)
        if (r > 0x3FF) return false;
    for (int ch = 0; ch < 4; ++ch) {
        const int32_t lowest = ch == noiseChannel ? 0 : 1;
        const int32_t highest = ch == noiseChannel ? 2048 : 1024;
        if (!within(c.period[ch], lowest, highest) || !within(c.count[ch], 0, 2048)) return false;
        if (c.output[ch] > 1) return false;
        if (!within(c.volume[ch], 0, loudest) || !within(c.level[ch], 0, loudest)) return false;
    }
    return c.rng < (1u << 17);
}

}  // namespace

void SaveState(const Chip& c, state::Writer& w) { fields(w, c); }

void LoadState(Chip& c, state::Reader& r) {
    fields(r, c);
    if (!reachable(c)) r.Fail();
}

}  // namespace sn76489
