// The byte stream under every state: little-endian fixed sizes, and a reader
// that notices a short or wrong input and stays failed.
#include "state/stream.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Bytes = std::vector<uint8_t>;

TEST(Stream, FieldsAreLittleEndianOfFixedSize) {
    Bytes out;
    state::Writer w(out);
    w.Field(uint16_t{0x1234});
    w.Field(int32_t{-2});
    w.Field(uint64_t{0x0102030405060708});
    w.Field(true);
    w.Field(1.0f);
    w.Field(std::array<uint8_t, 2>{0xAA, 0xBB});
    w.Field(std::vector<float>{-0.0f});
    // In order: 0x1234, then -2 in two's complement, the 64-bit value, one byte for true, and 1.0f
    // as 0x3F800000. The array follows bare, as its size is fixed, while the vector puts a
    // four-byte count of 1 before its float.
    EXPECT_EQ(out, (Bytes{0x34, 0x12, 0xFE, 0xFF, 0xFF, 0xFF, 8, 7, 6, 5, 4, 3, 2, 1,   1,
                          0,    0,    0x80, 0x3F, 0xAA, 0xBB, 1, 0, 0, 0, 0, 0, 0, 0x80}));

    state::Reader r(out);
    // Nothing in the bytes names a field, so the reads must repeat the types and order of the
    // writes.
    uint16_t a = 0;
    int32_t b = 0;
    uint64_t c = 0;
    bool d = false;
    float e = 0;
    std::array<uint8_t, 2> f{};
    std::vector<float> g;
    r.Field(a);
    r.Field(b);
    r.Field(c);
    r.Field(d);
    r.Field(e);
    r.Field(f);
    r.Field(g);
    ASSERT_TRUE(r.Ok());
    EXPECT_EQ(r.Left(), 0u);
    EXPECT_EQ(a, 0x1234);
    EXPECT_EQ(b, -2);
    EXPECT_EQ(c, 0x0102030405060708u);
    EXPECT_TRUE(d);
    EXPECT_EQ(e, 1.0f);
    EXPECT_EQ(f, (std::array<uint8_t, 2>{0xAA, 0xBB}));
    ASSERT_EQ(g.size(), 1u);
    // An equality check would not do, because -0.0f == 0.0f holds.
    EXPECT_TRUE(std::signbit(g[0]));
}

TEST(Stream, AShortInputFailsForGoodAndReadsAsZero) {
    const Bytes in{0x11, 0x22, 0x33};
    state::Reader r(in);
    // Starts as 99, so that a zero afterwards can only come from the reader.
    uint32_t v = 99;
    r.Field(v);
    EXPECT_FALSE(r.Ok());
    EXPECT_EQ(v, 0u);
    uint8_t small = 99;
    r.Field(small);  // a byte is there, but the reader has failed
    EXPECT_EQ(small, 0);
    EXPECT_FALSE(r.Ok());
}

TEST(Stream, OnlyZeroAndOneAreBooleans) {
    const Bytes in{2};
    state::Reader r(in);
    bool v = false;
    r.Field(v);
    EXPECT_FALSE(r.Ok());
}

TEST(Stream, ACountBeyondTheInputAllocatesNothing) {
    // The count reads as 0x7FFFFFFF, over two billion floats, but only four bytes follow, enough
    // for one. The count must be checked against the bytes left before the vector is sized, or a
    // damaged file could demand about 8 GB.
    const Bytes in{0xFF, 0xFF, 0xFF, 0x7F, 0, 0, 0x80, 0x3F};
    state::Reader r(in);
    std::vector<float> v;
    r.Field(v);
    EXPECT_FALSE(r.Ok());
    EXPECT_TRUE(v.empty());
    EXPECT_EQ(v.capacity(), 0u);
}

TEST(Stream, AWriterWithRoomDoesNotAllocate) {
    Bytes out;
    out.reserve(64);
    const uint8_t* data = out.data();
    state::Writer w(out);
    // Eight fields of eight bytes fill the 64 reserved bytes exactly.
    for (int i = 0; i < 8; ++i) w.Field(uint64_t{0xFFFF} * static_cast<uint64_t>(i));
    EXPECT_EQ(out.size(), 64u);
    EXPECT_EQ(out.data(), data);
}

}  // namespace
