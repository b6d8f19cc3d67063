// Snapshots that do not fit the running machine are refused with the reason,
// before anything of the machine is touched.
#include "snapshot/format.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "busy.h"
#include "snapshot/fingerprint.h"

namespace {

using snapshot::Reason;
using snapshottest::Busy;
using snapshottest::stateOf;
using Bytes = std::vector<uint8_t>;

// Overwrites size bytes at offset at with the low bytes of v, lowest first: put(b, 8, 2, 4) writes
// 2, 0, 0, 0. It does not grow b, so at + size must lie within it.
void put(Bytes& b, size_t at, uint64_t v, int size) {
    for (int i = 0; i < size; ++i) b[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// Makes the checksum right again after a change, as a careless writer would.
void fixCRC(Bytes& b) {
    // The checksum fills the last four bytes and covers everything before them, header included. A
    // buffer under four bytes would make this subtraction wrap around.
    const size_t n = b.size() - 4;
    put(b, n, crc32(0L, b.data(), static_cast<uInt>(n)), 4);
}

// Encodes a good snapshot from one machine and keeps a second one to load into. They run 12 and 5
// frames, so their states differ and both an unwanted and a missing load would show.
class SnapshotFormat : public ::testing::Test {
protected:
    // Members are initialised in the order declared, so from must stay above fp, which reads its
    // ROMs. Both machines run the same program, so one fingerprint serves for both.
    Busy from, target;
    uint64_t fp = snapshot::Fingerprint(from.m.program.ROMs());
    Bytes good;

    void SetUp() override {
        snapshottest::play(from.b, *from.gfx, 12);
        const Bytes extra{9, 8, 7};
        ASSERT_TRUE(snapshot::Encode(from.b, fp, extra, good).has_value());
        snapshottest::play(target.b, *target.gfx, 5);
    }
};

TEST_F(SnapshotFormat, TheLayoutIsAsDocumented) {
    const Bytes state = stateOf(from.b);
    // A header of 24 bytes (8 magic, 4 version, 8 fingerprint, 4 payload length), then the state's
    // length and bytes, the extra's length and its 3 bytes, and a checksum of 4.
    ASSERT_EQ(good.size(), 24 + 4 + state.size() + 4 + 3 + 4);
    EXPECT_EQ(std::string(good.begin(), good.begin() + 8), "TORVIKST");
    EXPECT_EQ(Bytes(good.begin() + 8, good.begin() + 12), (Bytes{1, 0, 0, 0}));
    uint64_t theirs = 0;
    for (int i = 0; i < 8; ++i) theirs |= uint64_t{good[12 + i]} << (8 * i);
    EXPECT_EQ(theirs, fp);
    // The top byte is widened before the shift: as a promoted int, a value of 0x80 or more would
    // be shifted into the sign bit.
    const uint32_t payload = good[20] | good[21] << 8 | good[22] << 16 | uint32_t{good[23]} << 24;
    // The payload length counts both inner length fields but neither the header nor the checksum.
    EXPECT_EQ(payload, 4 + state.size() + 4 + 3);
    EXPECT_EQ(Bytes(good.begin() + 28, good.begin() + 28 + static_cast<ptrdiff_t>(state.size())), state);
    // Sealing the untouched file again must change nothing, which pins the checksum as zlib's
    // CRC-32 over all earlier bytes, stored lowest byte first.
    Bytes resealed = good;
    fixCRC(resealed);
    EXPECT_EQ(resealed, good);

    const auto d = snapshot::Decode(good, fp);
    ASSERT_TRUE(d.has_value());
    EXPECT_EQ(Bytes(d->State.begin(), d->State.end()), state);
    EXPECT_EQ(Bytes(d->Extra.begin(), d->Extra.end()), (Bytes{9, 8, 7}));
}

TEST_F(SnapshotFormat, EveryKindOfBadSnapshotIsRefusedWithItsReason) {
    const size_t payloadEnd = good.size() - 4;
    // Encode takes this state as it is, so the result is correctly sealed and only a check of the
    // state's own values can refuse it.
    Busy spoiled;
    board::State onNoLine = spoiled.b.State();
    onNoLine.line = 999;  // no board is ever on that line
    Bytes impossible;
    ASSERT_TRUE(snapshot::Encode(onNoLine, fp, {}, impossible).has_value());

    struct Case {
        std::string name;
        std::function<Bytes()> make;
        Reason want;
    };
    // The expected reasons also fix the order of the checks. A start that differs from the magic
    // is no snapshot, while a matching but short one is truncated. The version is judged before
    // the checksum, and the checksum before the ROM set. A new case should leave just one thing
    // wrong unless it is meant to test that order.
    const Case cases[] = {
        {"empty", [] { return Bytes(); }, Reason::Truncated},
        {"cut inside the magic", [&] { return Bytes(good.begin(), good.begin() + 5); }, Reason::Truncated},
        {"cut inside the version", [&] { return Bytes(good.begin(), good.begin() + 10); }, Reason::Truncated},
        {"cut inside the header", [&] { return Bytes(good.begin(), good.begin() + 20); }, Reason::Truncated},
        {"cut inside the payload", [&] { return Bytes(good.begin(), good.begin() + 1000); },
         Reason::Truncated},
        {"last byte missing", [&] { return Bytes(good.begin(), good.end() - 1); }, Reason::Truncated},
        {"a PNG file", [] { return Bytes{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n', 0, 0, 0, 13}; },
         Reason::NotSnapshot},
        {"a short text",
         [] {
             return Bytes{'h', 'i', '\n'};
         },
         Reason::NotSnapshot},
        {"magic changed",
         [&] {
             Bytes b = good;
             // Turns the V into a lower-case v. The checksum no longer fits either, yet the wrong
             // magic must be the reason given.
             b[3] ^= 0x20;
             return b;
         },
         Reason::NotSnapshot},
        {"a later version",
         [&] {
             Bytes b = good;
             put(b, 8, 2, 4);
             fixCRC(b);
             return b;
         },
         Reason::NewerVersion},
        // A later version may lay out the rest differently, checksum included.
        {"a later version, unsealed",
         [&] {
             Bytes b = good;
             // Stored as 0, 0, 0, 1, so a reader that looked only at the lowest byte would take it
             // for version 0.
             put(b, 8, 0x01000000, 4);
             return b;
         },
         Reason::NewerVersion},
        {"version 0",
         [&] {
             Bytes b = good;
             put(b, 8, 0, 4);
             fixCRC(b);
             return b;
         },
         Reason::Damaged},
        {"a RAM byte changed",
         [&] {
             Bytes b = good;
             // A single flipped bit, left unsealed, which a CRC-32 always detects.
             b[2000] ^= 1;
             return b;
         },
         Reason::Damaged},
        {"checksum changed",
         [&] {
             Bytes b = good;
             // Hits the second byte of the stored checksum while everything it covers stays
             // intact.
             b[payloadEnd + 1] ^= 0x80;
             return b;
         },
         Reason::Damaged},
        {"a byte appended",
         [&] {
             Bytes b = good;
             b.push_back(0);
             return b;
         },
         Reason::Damaged},
        {"payload said to be longer",
         [&] {
             Bytes b = good;
             // The true payload length is payloadEnd - 24. One more promises a byte that the file
             // lacks, and this must be noticed before the checksum, which the changed header has
             // also broken.
             put(b, 20, payloadEnd - 24 + 1, 4);
             return b;
         },
         Reason::Truncated},
        {"payload said to be shorter",
         [&] {
             Bytes b = good;
             // One less leaves a byte over, as with the appended byte above: too much data counts
             // as damage, too little as truncation.
             put(b, 20, payloadEnd - 24 - 1, 4);
             return b;
         },
         Reason::Damaged},
        {"another ROM set",
         [&] {
             Bytes b = good;
             // Flipping one bit is enough to name a different set, and sealing again leaves that
             // as the only fault.
             put(b, 12, fp ^ 1, 8);
             fixCRC(b);
             return b;
         },
         Reason::OtherROMSet},
        // Which ROM set a damaged file names cannot be trusted.
        {"another ROM set, damaged",
         [&] {
             Bytes b = good;
             put(b, 12, fp ^ 1, 8);
             return b;
         },
         Reason::Damaged},
        {"state length off by one, sealed",
         [&] {
             Bytes b = good;
             // The subtraction gives the true state length: the payload without its two length
             // fields and the 3 extra bytes. One more makes the state run into the length of the
             // extra, which the checksum cannot notice because the file is sealed again.
             put(b, 24, payloadEnd - 24 - 4 - 4 - 3 + 1, 4);
             fixCRC(b);
             return b;
         },
         Reason::Damaged},
        {"a sealed state no board can be in", [&] { return impossible; }, Reason::Damaged},
        {"larger than any snapshot",
         [&] {
             Bytes b = good;
             // The header is still the good one, so without the size bound this would look like
             // appended bytes and come out as Damaged.
             b.resize(snapshot::MaxBytes + 1);
             return b;
         },
         Reason::TooLarge},
    };
    // Taken once, because each refused Load has to leave the target exactly in this state.
    const Bytes before = stateOf(target.b);
    for (const Case& k : cases) {
        const Bytes bytes = k.make();
        const auto decoded = snapshot::Decode(bytes, fp);
        // Has to be an ASSERT: error() may only be called when there is no value.
        ASSERT_FALSE(decoded.has_value()) << k.name;
        EXPECT_EQ(decoded.error(), k.want) << k.name;
        const auto loaded = snapshot::Load(target.b, bytes, fp);
        ASSERT_FALSE(loaded.has_value()) << k.name;
        EXPECT_EQ(loaded.error(), k.want) << k.name;
        ASSERT_EQ(stateOf(target.b), before) << k.name;
    }
    // The intact file still loads.
    EXPECT_TRUE(snapshot::Load(target.b, good, fp).has_value());
    // The target had run 5 frames and now matches the machine that ran 12, so the refusals above
    // were not due to the target itself.
    EXPECT_EQ(stateOf(target.b), stateOf(from.b));
}

TEST_F(SnapshotFormat, ASnapshotThatCouldNotBeLoadedIsNotMade) {
    // The extra alone reaches the bound, so the header, the state and the checksum push the total
    // over it.
    const Bytes huge(snapshot::MaxBytes, 0);
    // Starts out holding a valid snapshot, to show that a failed Encode empties the buffer and
    // does not leave old bytes that a caller might save.
    Bytes out = good;
    const auto made = snapshot::Encode(from.b, fp, huge, out);
    ASSERT_FALSE(made.has_value());
    EXPECT_EQ(made.error(), Reason::TooLarge);
    EXPECT_TRUE(out.empty());
}

TEST_F(SnapshotFormat, EncodingIntoAReservedBufferDoesNotAllocate) {
    Bytes out;
    out.reserve(good.size());
    const uint8_t* data = out.data();
    const Bytes extra{9, 8, 7};
    // An unchanged data pointer means the buffer was never reallocated. Repeating the call also
    // shows that Encode replaces the content: appending would outgrow the reserved size on the
    // second round.
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(snapshot::Encode(from.b, fp, extra, out).has_value());
        EXPECT_EQ(out.data(), data);
    }
    EXPECT_EQ(out, good);
}

}  // namespace
