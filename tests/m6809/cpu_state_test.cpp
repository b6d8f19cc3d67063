// The CPU's state as bytes: every field that determines the future comes
// back, the owner's wiring stays as it was.
#include "m6809/cpu_state.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "test_bus.h"

namespace {

using m6809::CPU;

std::vector<uint8_t> save(const CPU& c) {
    std::vector<uint8_t> out;
    state::Writer w(out);
    m6809::SaveState(c, w);
    return out;
}

// The eight flags, so that each can be set alone.
constexpr bool CPU::*flags[] = {&CPU::IRQ,      &CPU::FIRQ,    &CPU::NMI,  &CPU::nmiPending,
                                &CPU::nmiArmed, &CPU::Waiting, &CPU::cwai, &CPU::Halted};

TEST(CPUState, EveryFieldComesBackAndTheWiringStays) {
    // One flag set at a time, so two flags swapped in the list would show.
    for (size_t set = 0; set < std::size(flags); ++set) {
        CPU a;
        a.A = 0x12;
        a.B = 0x34;
        a.DP = 0x56;
        a.CC = 0x78;
        a.X = 0x9ABC;
        a.Y = 0xDEF1;
        a.U = 0x1357;
        a.S = 0x2468;
        a.PC = 0xFEDC;
        a.Cycles = 0x0123456789ABCDEFULL;
        a.*flags[set] = true;

        m6809test::RecordingBus bus;
        int illegal = 0;
        CPU b;
        b.Bus = &bus;
        b.Illegal = [&illegal](CPU&, uint16_t, uint8_t) { ++illegal; };
        const std::vector<uint8_t> bytes = save(a);
        state::Reader r(bytes);
        m6809::LoadState(b, r);
        ASSERT_TRUE(r.Ok());
        EXPECT_EQ(r.Left(), 0u);

        EXPECT_EQ(b.A, 0x12);
        EXPECT_EQ(b.B, 0x34);
        EXPECT_EQ(b.DP, 0x56);
        EXPECT_EQ(b.CC, 0x78);
        EXPECT_EQ(b.X, 0x9ABC);
        EXPECT_EQ(b.Y, 0xDEF1);
        EXPECT_EQ(b.U, 0x1357);
        EXPECT_EQ(b.S, 0x2468);
        EXPECT_EQ(b.PC, 0xFEDC);
        EXPECT_EQ(b.Cycles, 0x0123456789ABCDEFULL);
        for (size_t f = 0; f < std::size(flags); ++f) EXPECT_EQ(b.*flags[f], f == set) << "flag " << f;
        EXPECT_EQ(b.Bus, &bus);
        ASSERT_TRUE(b.Illegal);
        EXPECT_FALSE(b.Decrypt);
    }
}

TEST(CPUState, AFlagByteOtherThanZeroOrOneIsRefused) {
    CPU a;
    std::vector<uint8_t> bytes = save(a);
    bytes.back() = 2;  // Halted, the last field
    CPU b;
    state::Reader r(bytes);
    m6809::LoadState(b, r);
    EXPECT_FALSE(r.Ok());
}

}  // namespace
