// The board's address decoding, latches, reset and power-on, driven through
// the bus adapter directly.
#include "board/board.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "machine.h"

namespace {

using boardtest::Machine;
using boardtest::Program;

// A board whose every readable place holds a value that tells it apart.
Machine patterned() {
    Program p;
    // Each byte is the low half of its address XORed with the high half, so 0x6001 holds 0x61. The
    // counter is an int because a 16-bit one could never pass 0xFFFF and end the loop. The reset
    // vector is set afterwards, or this fill would overwrite it.
    for (int a = 0x6000; a <= 0xFFFF; ++a) p.ROMs().Main[a] = static_cast<uint8_t>(a ^ (a >> 8));
    p.Vector(boardtest::resetVector, 0x6000);
    Machine m(std::move(p));
    board::Board& b = *m.board;
    // The four areas start from different values (1, 2, 3, 4) and climb by different odd steps. An
    // odd step gives 256 neighbouring cells 256 different values, so a read that is off by one
    // cell shows up.
    for (int i = 0; i < 1024; ++i) {
        b.Bus().Write(0x2800 + i, static_cast<uint8_t>(i * 3 + 1));
        b.Bus().Write(0x3000 + i, static_cast<uint8_t>(i * 5 + 2));
        b.Bus().Write(0x3800 + i, static_cast<uint8_t>(i * 7 + 3));
        b.Bus().Write(0x3C00 + i, static_cast<uint8_t>(i * 11 + 4));
    }
    // None of these is 0xFF, the value expected from addresses that answer nothing, so a port that
    // fails to decode can't pass for one that does.
    b.SetSystem(0x11);
    b.SetP1(0x22);
    b.SetP2(0x33);
    b.SetDSW1(0x44);
    b.SetDSW2(0x55);
    b.SetDSW3(0x66);
    return m;
}

TEST(BoardBus, ReadsDecodeExactly) {
    Machine m = patterned();
    board::Board& b = *m.board;
    const auto& main = m.program.ROMs().Main;
    // A known line makes the counter's reading predictable, and 100 matches none of the port
    // values set by patterned().
    ASSERT_TRUE(boardtest::Change(b, [](board::State& s) { s.line = 100; }));
    struct Case {
        uint16_t addr;
        int want;
    };
    // The addresses sit on both sides of the area borders. The line counter answers throughout
    // 0x0200-0x02FF, but the switch ports answer at one address each: 0x0500 gives 0x55 and 0x0501
    // gives 0xFF. Latches and sound chips can't be read back. 0x4000 and 0x5FFF give 0x00 because
    // patterned() fills the ROM only from 0x6000.
    const std::vector<Case> cases{
        {0x0000, 0xFF},
        {0x0001, 0xFF},
        {0x01FF, 0xFF},
        {0x0200, 100},
        {0x02FF, 100},
        {0x0300, 0xFF},
        {0x0301, 0xFF},
        {0x03FF, 0xFF},
        {0x0400, 0xFF},
        {0x0401, 0xFF},
        {0x04FF, 0xFF},
        {0x0500, 0x55},
        {0x0501, 0xFF},
        {0x05FF, 0xFF},
        {0x0600, 0x66},
        {0x0601, 0xFF},
        {0x06FF, 0xFF},
        {0x0700, 0x11},
        {0x0701, 0x22},
        {0x0702, 0x33},
        {0x0703, 0x44},
        {0x0704, 0xFF},
        {0x07FF, 0xFF},
        {0x0800, 0xFF},
        {0x17FF, 0xFF},
        {0x1800, 0xFF},
        {0x1801, 0xFF},
        {0x1FFF, 0xFF},
        {0x2000, 0xFF},
        {0x2001, 0xFF},
        {0x27FF, 0xFF},
        {0x2800, b.State().SpriteRAM[0][0]},
        {0x2A55, b.State().SpriteRAM[0][0x255]},
        {0x2BFF, b.State().SpriteRAM[0][0x3FF]},
        {0x2C00, 0xFF},
        {0x2FFF, 0xFF},
        {0x3000, b.State().SpriteRAM[1][0]},
        {0x33FF, b.State().SpriteRAM[1][0x3FF]},
        {0x3400, 0xFF},
        {0x37FF, 0xFF},
        {0x3800, b.State().ColorRAM[0]},
        {0x3BFF, b.State().ColorRAM[0x3FF]},
        {0x3C00, b.State().VideoRAM[0]},
        {0x3FFF, b.State().VideoRAM[0x3FF]},
        {0x4000, 0x00},
        {0x5FFF, 0x00},
        {0x6000, main[0x6000]},
        {0xA5A5, main[0xA5A5]},
        {0xFFFF, main[0xFFFF]},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(b.Bus().Read(c.addr), c.want) << std::hex << "address 0x" << c.addr;
    }
}

// Every address, the top one wrapping to 0x0000 and those whose second byte
// lies in another area or a port included.
TEST(BoardBus, WordReadsAreTwoByteReads) {
    Machine m = patterned();
    board::bus& bus = m.board->Bus();
    for (int a = 0; a <= 0xFFFF; ++a) {
        const auto addr = static_cast<uint16_t>(a);
        // The high byte comes first: at 0x04FF the bytes are 0xFF and then 0x55 from the port at
        // 0x0500, giving 0xFF55. The cast brings 0xFFFF + 1 back to 0x0000. Comparing separate
        // reads this way relies on a read changing nothing.
        const int want = bus.Read(addr) << 8 | bus.Read(static_cast<uint16_t>(addr + 1));
        ASSERT_EQ(bus.Read16(addr), want) << std::hex << "address 0x" << a;
    }
}

TEST(BoardBus, LineCounterReadsItsLowByte) {
    Machine m = patterned();
    // Lines run to 263, more than a byte holds, so 255 reads as 255, 256 as 0 and 263 as 7.
    for (int line : {0, 16, 240, 255, 256, 259, 263}) {
        ASSERT_TRUE(boardtest::Change(*m.board, [line](board::State& s) { s.line = line; }));
        EXPECT_EQ(m.board->Bus().Read(0x0280), line & 0xFF) << "line " << line;
    }
}

TEST(BoardBus, FreshBoardPorts) {
    // An empty program is enough, since the CPU never runs here. The ports are read before any
    // setter is called, so these are the values the board starts with.
    Program p;
    Machine m(std::move(p));
    board::Board& b = *m.board;
    EXPECT_EQ(b.Bus().Read(0x0500), 0x5A);
    for (uint16_t port : {0x0600, 0x0700, 0x0701, 0x0702, 0x0703}) {
        EXPECT_EQ(b.Bus().Read(port), 0xFF) << std::hex << port;
    }
}

// Everything a write could touch, to show that each write touches only its own.
struct snapshot {
    std::array<std::array<uint8_t, 1024>, 2> sprite;
    std::array<uint8_t, 1024> color, video;
    uint8_t nmiEnable, palBank, scroll;
    bool flip;
    // Only the chips' registers are compared, not their running counters.
    std::array<uint16_t, 8> sn0, sn1;
    std::array<uint8_t, 6> ports;
    bool operator==(const snapshot&) const = default;
};

snapshot take(const board::Board& b) {
    const board::State& s = b.State();
    // The values must follow the order of the members in snapshot; neighbours of the same type
    // could be swapped without an error. They are copies, so a snapshot keeps its values while the
    // board changes.
    return {
        s.SpriteRAM, s.ColorRAM, s.VideoRAM,  s.nmiEnable, s.PalBank,
        s.Scroll,    s.Flip,     s.SN[0].reg, s.SN[1].reg, {s.System, s.P1, s.P2, s.DSW1, s.DSW2, s.DSW3}};
}

// A 16-bit write is the two byte writes at every address, also with a
// watcher, which must see them in order.
TEST(BoardBus, WordWritesAreTwoByteWrites) {
    for (const bool watched : {false, true}) {
        // Both boards live through the whole sweep, so each address is tried on top of all earlier
        // writes.
        Machine word = patterned(), bytes = patterned();
        std::vector<std::pair<uint16_t, uint8_t>> seenWord, seenBytes;
        if (watched) {
            word.board->SetOnWrite([&](uint16_t a, uint8_t v) { seenWord.emplace_back(a, v); });
            bytes.board->SetOnWrite([&](uint16_t a, uint8_t v) { seenBytes.emplace_back(a, v); });
        }
        for (int a = 0; a <= 0xFFFF; ++a) {
            const auto addr = static_cast<uint16_t>(a);
            // The odd multiplier gives each address a different 16-bit value; address 1 gets
            // 0x9E48, split into 0x9E and 0x48. The product is taken unsigned because it would
            // overflow an int near the top of the range.
            const auto v = static_cast<uint16_t>(static_cast<unsigned>(a) * 40503u + 17u);
            word.board->Bus().Write16(addr, v);
            bytes.board->Bus().Write(addr, static_cast<uint8_t>(v >> 8));
            bytes.board->Bus().Write(static_cast<uint16_t>(addr + 1), static_cast<uint8_t>(v));
            // Checked after every address, so a failure names the first one where the boards part.
            // At 0x27FF, for example, the high byte is dropped and only the low byte lands, at
            // 0x2800.
            ASSERT_TRUE(take(*word.board) == take(*bytes.board)) << std::hex << "address 0x" << a;
            ASSERT_EQ(seenWord, seenBytes) << std::hex << "address 0x" << a;
        }
    }
}

TEST(BoardBus, WritesDecodeExactly) {
    struct Case {
        uint16_t addr;
        uint8_t value;
        std::function<void(snapshot&)> effect;  // empty: nothing changes
        bool onWrite = false;
    };
    // The control latch at 0x0000 keeps the whole byte while flip follows bit 0 alone, so 0xFE
    // leaves flip false. The palette bank keeps three bits: 0x0D becomes 5. For the sound chips,
    // 0x85 selects register 0 and puts 5 in its low four bits. The watcher hears of sprite RAM
    // writes only, not of colour or video RAM.
    const std::vector<Case> cases{
        {0x0000, 0x02, [](snapshot& s) { s.nmiEnable = 0x02, s.flip = false; }},
        {0x0000, 0x01, [](snapshot& s) { s.nmiEnable = 0x01, s.flip = true; }},
        {0x0000, 0xFE, [](snapshot& s) { s.nmiEnable = 0xFE, s.flip = false; }},
        {0x0001, 0x02, {}},
        {0x0200, 0x12, {}},
        {0x0300, 0x85, [](snapshot& s) { s.sn0[0] = 0x05; }},
        {0x0301, 0x85, {}},
        {0x0400, 0x85, [](snapshot& s) { s.sn1[0] = 0x05; }},
        {0x0401, 0x85, {}},
        {0x0500, 0x00, {}},
        {0x0600, 0x00, {}},
        {0x0700, 0x00, {}},
        {0x0701, 0x00, {}},
        {0x0702, 0x00, {}},
        {0x0703, 0x00, {}},
        {0x1800, 0xFF, [](snapshot& s) { s.palBank = 7; }},
        {0x1800, 0x0D, [](snapshot& s) { s.palBank = 5; }},
        {0x1801, 0x03, {}},
        {0x2000, 0x9C, [](snapshot& s) { s.scroll = 0x9C; }},
        {0x2001, 0x9C, {}},
        {0x27FF, 0xEE, {}},
        {0x2800, 0xEE, [](snapshot& s) { s.sprite[0][0] = 0xEE; }, true},
        {0x2BFF, 0xEE, [](snapshot& s) { s.sprite[0][0x3FF] = 0xEE; }, true},
        {0x2C00, 0xEE, {}},
        {0x2FFF, 0xEE, {}},
        {0x3000, 0xEE, [](snapshot& s) { s.sprite[1][0] = 0xEE; }, true},
        {0x33FF, 0xEE, [](snapshot& s) { s.sprite[1][0x3FF] = 0xEE; }, true},
        {0x3400, 0xEE, {}},
        {0x37FF, 0xEE, {}},
        {0x3800, 0xEE, [](snapshot& s) { s.color[0] = 0xEE; }},
        {0x3BFF, 0xEE, [](snapshot& s) { s.color[0x3FF] = 0xEE; }},
        {0x3C00, 0xEE, [](snapshot& s) { s.video[0] = 0xEE; }},
        {0x3FFF, 0xEE, [](snapshot& s) { s.video[0x3FF] = 0xEE; }},
        {0x4000, 0xEE, {}},
        {0x6000, 0xEE, {}},
        {0xFFFF, 0xEE, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "write 0x" << int(c.value) << " at 0x" << c.addr);
        // A new board for each case keeps one case's latches out of the next.
        Machine m = patterned();
        board::Board& b = *m.board;
        const auto mainBefore = m.program.ROMs().Main;
        std::vector<std::pair<uint16_t, uint8_t>> seen;
        // Set after patterned() has filled the RAM, so those writes are not recorded.
        b.SetOnWrite([&seen](uint16_t a, uint8_t v) { seen.emplace_back(a, v); });
        snapshot want = take(b);
        if (c.effect) c.effect(want);
        b.Bus().Write(c.addr, c.value);
        EXPECT_TRUE(take(b) == want);
        EXPECT_TRUE(m.program.ROMs().Main == mainBefore);
        std::vector<std::pair<uint16_t, uint8_t>> wantSeen;
        if (c.onWrite) wantSeen.emplace_back(c.addr, c.value);
        EXPECT_EQ(seen, wantSeen);
    }
}

TEST(BoardBus, WritesWithoutOnWriteStillStore) {
    Machine m = patterned();
    // Offset 0x200 held 0x01 from the pattern, so finding 0x77 proves the store.
    m.board->Bus().Write(0x2A00, 0x77);
    EXPECT_EQ(m.board->State().SpriteRAM[0][0x200], 0x77);
}

TEST(Board, NewReadsVectors) {
    Program p;
    p.Vector(boardtest::resetVector, 0x6123).Vector(boardtest::irqVector, 0x7456);
    Machine m(std::move(p));
    EXPECT_EQ(m.board->State().CPU.PC, 0x6123);
    EXPECT_EQ(m.board->State().irqVec, 0x7456);
    EXPECT_EQ(m.board->State().CPU.CC, 0x50);
    EXPECT_EQ(m.board->State().CPU.Bus, &m.board->Bus());
    EXPECT_EQ(m.board->State().snd.rate, 48000);
    // Chip ticks per output sample: 192000 / 48000.
    EXPECT_EQ(m.board->State().snd.step, 4.0);
    EXPECT_EQ(m.board->State().Frames, 0u);
}

TEST(Board, ResetKeepsMemoryAndLatches) {
    Machine m = patterned();
    board::Board& b = *m.board;
    // Sets the NMI enable and flip together; the reset below clears the first and must leave the
    // second.
    b.Bus().Write(0x0000, 0x03);
    b.Bus().Write(0x1800, 0x05);
    b.Bus().Write(0x2000, 0x40);
    b.Bus().Write(0x0400, 0x90);
    ASSERT_TRUE(boardtest::Change(b, [](board::State& s) {
        s.irq = true;
        s.CPU.IRQ = true;
        s.CPU.PC = 0x1234;
        s.CPU.CC = 0x00;
        s.CPU.A = 0x42;
        // Reset doesn't rewind the cycle count. It moves the frame start up to it, which is why
        // frame is expected to be 5000.
        s.CPU.Cycles = 5000;
        s.snd.cyc = 5;
    }));
    const snapshot before = take(b);

    b.Reset();

    EXPECT_EQ(b.State().nmiEnable, 0);
    EXPECT_FALSE(b.State().irq);
    EXPECT_FALSE(b.State().CPU.IRQ);
    EXPECT_EQ(b.State().CPU.PC, 0x6000);
    EXPECT_EQ(b.State().CPU.CC, 0x50);
    EXPECT_EQ(b.State().CPU.A, 0x42);
    EXPECT_EQ(b.State().frame, 5000u);
    EXPECT_EQ(b.State().snd.cyc, 5);
    // The NMI enable is the one thing in the snapshot that a reset may change; RAM, sound
    // registers and the other latches must match.
    snapshot want = before;
    want.nmiEnable = 0;
    EXPECT_TRUE(take(b) == want);
    EXPECT_TRUE(b.State().Flip);
}

TEST(Board, PowerOnClearsMemoryAndChips) {
    Machine m = patterned();
    board::Board& b = *m.board;
    b.Bus().Write(0x0300, 0x90);
    b.Bus().Write(0x0400, 0xE4);
    b.Bus().Write(0x1800, 0x05);
    b.Bus().Write(0x0000, 0x02);
    b.PowerOn();
    for (const auto& bank : b.State().SpriteRAM) EXPECT_EQ(bank, (std::array<uint8_t, 1024>{}));
    EXPECT_EQ(b.State().ColorRAM, (std::array<uint8_t, 1024>{}));
    EXPECT_EQ(b.State().VideoRAM, (std::array<uint8_t, 1024>{}));
    // A newly built chip is the reference, so the test needs no copy of its starting values.
    const sn76489::Chip fresh;
    for (const auto& chip : b.State().SN) {
        EXPECT_EQ(chip.reg, fresh.reg);
        EXPECT_EQ(chip.volume, fresh.volume);
        EXPECT_EQ(chip.rng, fresh.rng);
    }
    EXPECT_EQ(b.State().nmiEnable, 0);
    // The palette bank and the switches outlast a power-on; memory and the sound chips do not.
    EXPECT_EQ(b.State().PalBank, 5);
    EXPECT_EQ(b.State().DSW2, 0x55);
}

}  // namespace
