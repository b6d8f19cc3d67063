// A sound chip's state as bytes: all of it comes back, and values the chip
// can never reach are refused.
#include "sn76489/chip_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

using sn76489::Chip;

std::vector<uint8_t> save(const Chip& c) {
    std::vector<uint8_t> out;
    state::Writer w(out);
    sn76489::SaveState(c, w);
    return out;
}

bool load(Chip& c, const std::vector<uint8_t>& bytes) {
    state::Reader r(bytes);
    sn76489::LoadState(c, r);
    return r.Ok() && r.Left() == 0;
}

// A chip with every field away from its reset value and no two alike.
Chip busy() {
    Chip c;
    for (uint8_t b : {0x8A, 0x21, 0x93, 0xA5, 0x0C, 0xB7, 0xC9, 0x3F, 0xD4, 0xE6, 0xF2}) c.Write(b);
    for (int i = 0; i < 1500; ++i) c.Tick();
    c.Write(0xA0);  // leaves last at 2
    return c;
}

TEST(ChipState, EveryFieldComesBack) {
    const Chip a = busy();
    const Chip reset;
    // A field left out of the list would keep its reset value in b.
    ASSERT_NE(a.reg, reset.reg);
    ASSERT_NE(a.last, reset.last);
    ASSERT_NE(a.period, reset.period);
    ASSERT_NE(a.count, reset.count);
    ASSERT_NE(a.output, reset.output);
    ASSERT_NE(a.volume, reset.volume);
    ASSERT_NE(a.level, reset.level);
    ASSERT_NE(a.rng, reset.rng);
    Chip b;
    ASSERT_TRUE(load(b, save(a)));
    EXPECT_EQ(b, a);  // Chip compares every field
    // And the future with it.
    Chip a2 = a;
    for (int i = 0; i < 5000; ++i) ASSERT_EQ(b.Tick(), a2.Tick()) << "tick " << i;
}

TEST(ChipState, ValuesTheChipNeverReachesAreRefused) {
    struct Case {
        std::string name;
        std::function<void(Chip&)> spoil;
    };
    const Case cases[] = {
        {"register picked past 7", [](Chip& c) { c.last = 8; }},
        {"register picked below 0", [](Chip& c) { c.last = -1; }},
        {"register wider than 10 bits", [](Chip& c) { c.reg[4] = 0x400; }},
        {"tone period 0", [](Chip& c) { c.period[1] = 0; }},
        {"tone period above 1024", [](Chip& c) { c.period[0] = 1025; }},
        {"noise period above 2048", [](Chip& c) { c.period[3] = 2049; }},
        {"negative counter", [](Chip& c) { c.count[2] = -5; }},
        {"huge counter", [](Chip& c) { c.count[0] = 0x7FFFFFFF; }},
        {"output bit 2", [](Chip& c) { c.output[1] = 2; }},
        {"volume above the table", [](Chip& c) { c.volume[0] = 8192; }},
        {"negative level", [](Chip& c) { c.level[3] = -1; }},
        {"shift register past 17 bits", [](Chip& c) { c.rng = 1u << 17; }},
    };
    for (const Case& k : cases) {
        Chip bad = busy();
        k.spoil(bad);
        Chip c;
        EXPECT_FALSE(load(c, save(bad))) << k.name;
    }
}

TEST(ChipState, AShortStateIsRefused) {
    std::vector<uint8_t> bytes = save(busy());
    bytes.pop_back();
    Chip c;
    EXPECT_FALSE(load(c, bytes));
}

}  // namespace
