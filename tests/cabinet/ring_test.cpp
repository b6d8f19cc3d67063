// The audio ring: trimming, silence, the byte format and the 16-bit
// conversion, against a plain model of the queue.
#include "cabinet/ring.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <vector>

namespace {

using cabinet::ring;
using Bytes = std::vector<uint8_t>;

// n bytes read from r, into a buffer prefilled with 0xEE.
Bytes read(ring& r, size_t n, size_t* got = nullptr) {
    Bytes b(n, 0xEE);
    const size_t g = r.Read(b);
    if (got) *got = g;
    return b;
}

// Floats numbered from first on, each i mod 1000 / 1000, so that neighbours
// convert to different samples.
std::vector<float> numbered(size_t count, int first = 1) {
    std::vector<float> v(count);
    for (size_t i = 0; i < count; ++i)
        v[i] = static_cast<float>((first + static_cast<int>(i)) % 1000) / 1000.0f;
    return v;
}

int16_t at(const Bytes& b, size_t i) { return static_cast<int16_t>(b[i] | b[i + 1] << 8); }

TEST(Ring, EmptyRingGivesSilenceForTheWholeBuffer) {
    ring r(24000);
    size_t got = 0;
    EXPECT_EQ(read(r, 4096, &got), Bytes(4096, 0));
    EXPECT_EQ(got, 4096u);
}

TEST(Ring, OnlyWholeFramesAreFilled) {
    ring r(24000);
    for (size_t n : {0, 1, 3, 10, 13}) {
        size_t got = 0;
        Bytes b = read(r, n, &got);
        EXPECT_EQ(got, n / 4 * 4) << n;
        for (size_t i = 0; i < n; ++i) EXPECT_EQ(b[i], i < n / 4 * 4 ? 0 : 0xEE) << n << " byte " << i;
    }
}

TEST(Ring, SoundThenSilenceWhenTheQueueRunsDry) {
    ring r(24000);
    r.write(std::vector<float>{0.5f, -0.5f, 1.0f, 0.0f});
    size_t got = 0;
    EXPECT_EQ(read(r, 12, &got), (Bytes{0x98, 0x3A, 0x68, 0xC5, 0x30, 0x75, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(got, 12u);
    EXPECT_EQ(r.Frames(), 0u);
}

TEST(Ring, AppendBeyondTheLimitDropsTheOldest) {
    ring r(24000);
    r.write(numbered(23000));
    r.write(numbered(1600, 23001));
    EXPECT_EQ(r.Frames(), 12000u);
    const Bytes b = read(r, 4);  // float 601 is the oldest kept
    EXPECT_EQ(at(b, 0), cabinet::sample16(601 / 1000.0f));
    EXPECT_EQ(at(b, 2), cabinet::sample16(602 / 1000.0f));
}

TEST(Ring, TrimKeepsPairsTogetherEvenWithAnOddLimit) {
    // 8 floats over a limit of 5: dropping 3 would split a pair, so 2 go and 6 stay.
    ring r(5);
    r.write(numbered(8));
    EXPECT_EQ(r.Frames(), 3u);
    const Bytes b = read(r, 4);
    EXPECT_EQ(at(b, 0), cabinet::sample16(3 / 1000.0f));
    EXPECT_EQ(at(b, 2), cabinet::sample16(4 / 1000.0f));
}

TEST(Ring, ConversionTruncatesAndHoldsAtTheRangeEnds) {
    struct Case {
        float in;
        int16_t want;
    };
    const float inf = std::numeric_limits<float>::infinity();
    // Truncation goes toward zero (2.7 gives 2, -2.7 gives -2), and 1.2,
    // which would wrap to -29536 in 16 bits, holds at 32767.
    const Case cases[] = {
        {0.5f, 15000},    {-0.5f, -15000},  {1.0f, 30000},  {2.7f / 30000, 2},  {-2.7f / 30000, -2},
        {1.0922f, 32766}, {1.0923f, 32767}, {1.2f, 32767},  {-1.0922f, -32766}, {-1.0923f, -32768},
        {-1.2f, -32768},  {1e30f, 32767},   {-inf, -32768}, {inf, 32767},       {std::nanf(""), 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(cabinet::sample16(c.in), c.want) << c.in;
        ring r(8);
        r.write(std::vector<float>{c.in, -c.in});
        const Bytes b = read(r, 4);
        EXPECT_EQ(at(b, 0), c.want) << c.in;
        EXPECT_EQ(b[0], static_cast<uint8_t>(c.want)) << "low byte first";
    }
}

// The queue the rules describe, kept plainly.
struct model {
    std::deque<float> q;
    size_t max;
    void write(const std::vector<float>& v) {
        q.insert(q.end(), v.begin(), v.end());
        if (q.size() > max) q.erase(q.begin(), q.begin() + static_cast<long>((q.size() - max) / 2 * 2));
    }
    Bytes read(size_t n) {
        Bytes b(n, 0xEE);
        for (size_t f = 0; f < n / 4; ++f) {
            float l = 0, r = 0;
            if (q.size() >= 2) {
                l = q[0];
                r = q[1];
                q.erase(q.begin(), q.begin() + 2);
            }
            const auto a = static_cast<uint16_t>(cabinet::sample16(l)),
                       c = static_cast<uint16_t>(cabinet::sample16(r));
            b[4 * f] = uint8_t(a);
            b[4 * f + 1] = uint8_t(a >> 8);
            b[4 * f + 2] = uint8_t(c);
            b[4 * f + 3] = uint8_t(c >> 8);
        }
        return b;
    }
};

TEST(Ring, LongMixedTrafficMatchesTheModel) {
    // Writes and reads of varied sizes wrap the storage many times over and
    // trim often; every byte must still come out as the rules say.
    for (int max : {0, 1, 7, 100, 24000}) {
        ring r(max);
        model m{{}, static_cast<size_t>(max)};
        uint32_t x = 12345;
        auto next = [&x](uint32_t n) {
            x = x * 1664525 + 1013904223;
            return (x >> 8) % n;
        };
        int serial = 1;
        for (int step = 0; step < 400; ++step) {
            if (next(3) != 0) {
                const size_t n = 2 * next(max + 40);
                const std::vector<float> v = numbered(n, serial);
                serial += static_cast<int>(n);
                r.write(v);
                m.write(v);
            } else {
                const size_t n = next(4 * static_cast<uint32_t>(max) + 64);
                ASSERT_EQ(read(r, n), m.read(n)) << "max " << max << " step " << step;
            }
            ASSERT_EQ(r.Frames(), m.q.size() / 2) << "max " << max << " step " << step;
        }
    }
}

TEST(Ring, NegativeLimitKeepsNothing) {
    ring r(-4);
    r.write(numbered(4));
    EXPECT_EQ(r.Frames(), 0u);
    EXPECT_EQ(read(r, 8), Bytes(8, 0));
}

}  // namespace
