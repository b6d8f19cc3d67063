/*
 * Checks the lookups on DIP switch banks and fields: a switch number to its bit, a raw bank value
 * to its label, and the list of default values, which a caller may change without touching the
 * spec.
 */
#include "dipui/spec.h"

#include <gtest/gtest.h>

#include "fixture_spec.h"

namespace {

TEST(Bank, BitForGivesTheLowestBitCarryingTheNumber) {
    const dipui::Bank b{"SW", "IN", 0xFF, {3, 1, 0, 3, 0, 0, 8, 0}};
    struct Case {
        int n, bit;
    };
    // 3 sits at indexes 0 and 3, so the lower one wins; 2 and 9 are not in the list and give -1.
    const Case cases[] = {{1, 1}, {3, 0}, {8, 6}, {2, -1}, {9, -1}, {-1, -1}};
    for (const auto& tc : cases) EXPECT_EQ(b.bitFor(tc.n), tc.bit) << tc.n;
}

TEST(Field, DescribeMatchesTheMaskedBitsOnly) {
    const auto spec = diptest::twoBanks();
    struct Case {
        int field;
        uint8_t v;
        std::string_view want;
    };
    // Bits of other fields must not matter: for field 1, 0xFD counts as 0x04 and 0xF9 as 0x00.
    const Case cases[] = {
        {0, 0xFF, "OFF"}, {0, 0x00, "ON"}, {0, 0xFE, "ON"},    {1, 0x06, "A"},
        {1, 0xFD, "B"},   {1, 0x02, "C"},  {1, 0xF9, "?"},  // 0x00 is not listed and Other is empty
        {2, 0xBF, "X"},   {2, 0x4F, "Y"},  {2, 0x10, "OTHER"},
    };
    for (const auto& tc : cases)
        EXPECT_EQ(spec.Fields[tc.field].Describe(tc.v), tc.want) << tc.field << " " << int(tc.v);
}

TEST(Spec, DefaultsIsAFreshListPerBank) {
    const auto spec = diptest::twoBanks();
    auto d = spec.Defaults();
    EXPECT_EQ(d, (std::vector<uint8_t>{0xFF, 0x0F}));
    d[0] = 0;
    EXPECT_EQ(spec.Defaults(), (std::vector<uint8_t>{0xFF, 0x0F}));
    EXPECT_EQ(spec.Banks[0].Default, 0xFF);
}

}  // namespace
