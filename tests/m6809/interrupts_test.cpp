// Reset, the NMI latch, interrupt priority and stacking, and the SYNC and
// CWAI waits.
#include <gtest/gtest.h>

#include <vector>

#include "test_bus.h"

namespace m6809test {
namespace {

using m6809::ccE;
using m6809::ccF;
using m6809::ccI;

// One byte and 2 cycles, with no effect on the registers checked here; used to let the CPU
// complete a step before an interrupt is raised.
constexpr uint8_t NOP = 0x12;

struct Interrupts : Machine {
    // Each vector leads to a different address, so PC alone tells which interrupt was taken. The
    // register values are the ones FullStack expects on the stack, so the two must be changed
    // together.
    void SetUp() override {
        Machine::SetUp();
        bus.SetWord(0xFFFC, 0x3000);  // NMI
        bus.SetWord(0xFFF8, 0x4000);  // IRQ
        bus.SetWord(0xFFF6, 0x5000);  // FIRQ
        cpu.A = 0xA1;
        cpu.B = 0xB2;
        cpu.DP = 0xD3;
        cpu.X = 0x1122;
        cpu.Y = 0x3344;
        cpu.U = 0x5566;
    }
    // The writes of pushAll from kStack with the given PC and CC.
    std::vector<Access> FullStack(uint16_t pc, uint8_t cc) const {
        // Valid only while S starts at kStack and the registers still hold the values from SetUp;
        // PC and CC are passed in because they differ between tests.
        return {W(0x7FFF, pc & 0xFF), W(0x7FFE, pc >> 8), W(0x7FFD, 0x66), W(0x7FFC, 0x55),
                W(0x7FFB, 0x44),      W(0x7FFA, 0x33),    W(0x7FF9, 0x22), W(0x7FF8, 0x11),
                W(0x7FF7, 0xD3),      W(0x7FF6, 0xB2),    W(0x7FF5, 0xA1), W(0x7FF4, cc)};
    }
    // The two reads that fetch an interrupt vector, high byte first.
    static std::vector<Access> Vector(uint16_t at, uint16_t to) {
        return {R(at, to >> 8), R(static_cast<uint16_t>(at + 1), to & 0xFF)};
    }
    // a is taken by value, so appending changes only the local copy.
    static std::vector<Access> Join(std::vector<Access> a, const std::vector<Access>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    }
};

// An NMI edge is not latched until the CPU has executed a step. The other NMI tests therefore step
// at least once before they raise the line.
TEST_F(Interrupts, NmiEdgeBeforeFirstStepIsLost) {
    Program({NOP, NOP, NOP});
    cpu.SetNMI(true);
    EXPECT_FALSE(cpu.nmiPending);
    cpu.SetNMI(false);
    EXPECT_EQ(cpu.Step(), 2);
    EXPECT_EQ(cpu.PC, kOrigin + 1);
}

TEST_F(Interrupts, NmiStacksEverythingAndMasksBoth) {
    Program({NOP, NOP});
    cpu.CC = 0x00;
    cpu.Step();
    cpu.SetNMI(true);
    EXPECT_EQ(StepLogged(), 19);
    // The log begins with the pushes, so no opcode is fetched first: the entry takes a step of its
    // own and the second NOP is the return address. The stacked CC has E but not F and I, which
    // are set only afterwards.
    EXPECT_EQ(bus.log, Join(FullStack(kOrigin + 1, ccE), Vector(0xFFFC, 0x3000)));
    EXPECT_EQ(cpu.PC, 0x3000);
    EXPECT_EQ(cpu.S, kStack - 12);
    EXPECT_EQ(cpu.CC, ccE | ccF | ccI);
}

// The latch is a single flag, not a counter: two edges before the interrupt is taken give one NMI.
// Once it is taken a new edge counts again, even inside the handler, and the two full frames leave
// S 24 bytes down.
TEST_F(Interrupts, NmiLatchHoldsOneEdge) {
    bus.Load(0x3000, {NOP, NOP, NOP, NOP});
    Program({NOP, NOP, NOP});
    cpu.Step();
    cpu.SetNMI(true);
    cpu.SetNMI(true);  // held: no second edge
    cpu.SetNMI(false);
    cpu.SetNMI(true);  // a second edge before the first is taken: still one
    EXPECT_EQ(cpu.Step(), 19);
    EXPECT_EQ(cpu.Step(), 2);  // the handler's NOP, no second NMI
    cpu.SetNMI(false);
    cpu.SetNMI(true);
    EXPECT_EQ(cpu.Step(), 19);  // an edge after the first was taken
    EXPECT_EQ(cpu.S, kStack - 24);
}

TEST_F(Interrupts, MaskedIrqWaitsUntilTheProgramClearsI) {
    Program({NOP, 0x1C, 0xAF, NOP});  // NOP; ANDCC #$AF
    cpu.CC = ccF | ccI;
    cpu.IRQ = true;
    EXPECT_EQ(cpu.Step(), 2);
    EXPECT_EQ(cpu.Step(), 3);
    EXPECT_EQ(StepLogged(), 19);
    EXPECT_EQ(bus.log, Join(FullStack(kOrigin + 3, ccE), Vector(0xFFF8, 0x4000)));
    EXPECT_EQ(cpu.CC, ccE | ccI);  // F left clear, I set
}

TEST_F(Interrupts, FirqBeatsIrqAndStacksThreeBytes) {
    Program({NOP});
    cpu.CC = ccE | 0x0F;
    cpu.IRQ = cpu.FIRQ = true;
    EXPECT_EQ(StepLogged(), 10);
    // Only PC and CC are stacked. E was set beforehand and must be clear in the stacked 0x0F,
    // since RTI reads it to know that the frame is short.
    EXPECT_EQ(bus.log, Join({W(0x7FFF, 0x00), W(0x7FFE, 0x10), W(0x7FFD, 0x0F)}, Vector(0xFFF6, 0x5000)));
    EXPECT_EQ(cpu.CC, ccF | ccI | 0x0F);
    EXPECT_EQ(cpu.PC, 0x5000);
}

// Both lines are up when the step begins, and NMI wins. Its entry sets I, so the IRQ stays held
// off until the handler's ANDCC #$EF clears that bit.
TEST_F(Interrupts, NmiBeatsIrqAndIrqFollowsOnlyOnceUnmasked) {
    bus.Load(0x3000, {NOP, 0x1C, 0xEF, NOP});  // handler: NOP; ANDCC #$EF
    Program({NOP, NOP});
    cpu.CC = 0;
    cpu.Step();
    cpu.IRQ = true;
    cpu.SetNMI(true);
    EXPECT_EQ(cpu.Step(), 19);
    EXPECT_EQ(cpu.PC, 0x3000);
    EXPECT_EQ(cpu.Step(), 2);  // I set by the NMI entry: the IRQ waits
    EXPECT_EQ(cpu.Step(), 3);
    EXPECT_EQ(cpu.Step(), 19);
    EXPECT_EQ(cpu.PC, 0x4000);
}

// A masked interrupt ends SYNC without being taken: nothing is stacked and S stays put. The waking
// step costs just the 2 cycles of the LDA, with no idle cycle added.
TEST_F(Interrupts, SyncEndedByMaskedIrqRunsTheNextInstructionInTheSameStep) {
    Program({0x13, 0x86, 0x42});  // SYNC; LDA #$42
    cpu.CC = ccI | ccF;
    EXPECT_EQ(cpu.Step(), 4);
    EXPECT_TRUE(cpu.Waiting);
    EXPECT_EQ(cpu.Step(), 1);
    EXPECT_EQ(cpu.Step(), 1);
    cpu.IRQ = true;
    EXPECT_EQ(cpu.Step(), 2);
    EXPECT_FALSE(cpu.Waiting);
    EXPECT_EQ(cpu.A, 0x42);
    EXPECT_EQ(cpu.S, kStack);
}

TEST_F(Interrupts, SyncEndedByNmiStacksAsUsual) {
    Program({NOP, 0x13, NOP});
    cpu.Step();
    cpu.Step();
    EXPECT_EQ(cpu.Step(), 1);
    cpu.SetNMI(true);
    EXPECT_EQ(StepLogged(), 19);
    // 12 pushes and 2 vector reads. SYNC stacks nothing in advance, unlike CWAI, so the whole
    // frame is written now, with the address after the SYNC as PC.
    EXPECT_EQ(bus.log.size(), 14u);
    EXPECT_EQ(bus.Word(0x7FFE), kOrigin + 2);
    EXPECT_FALSE(cpu.Waiting);
}

TEST_F(Interrupts, CwaiIdlesWhileEveryInputIsMaskedOrLow) {
    Program({0x3C, 0xFF});  // CWAI #$FF keeps both masks
    cpu.CC = ccF | ccI;
    EXPECT_EQ(cpu.Step(), 20);
    const uint64_t before = cpu.Cycles;
    // The lines rise one after the other: both low, then IRQ alone, then IRQ and FIRQ. Every pass
    // must cost one cycle, touch no memory and leave PC alone.
    for (int i = 0; i < 5; i++) {
        cpu.IRQ = i >= 2;  // masked inputs do not end a CWAI wait
        cpu.FIRQ = i >= 3;
        EXPECT_EQ(StepLogged(), 1);
        EXPECT_TRUE(bus.log.empty());
        EXPECT_EQ(cpu.PC, kOrigin + 2);
    }
    EXPECT_EQ(cpu.Cycles, before + 5);
    EXPECT_TRUE(cpu.Waiting && cpu.cwai);
}

TEST_F(Interrupts, CwaiStacksOnceThenIrqAndRtiRestoreEverything) {
    Program({0x3C, 0xEF});
    // The handler overwrites A and X, so the checks after RTI show that they were restored.
    bus.Load(0x4000, {0x86, 0x00, 0x8E, 0x00, 0x00, 0x3B});  // LDA #0; LDX #0; RTI
    cpu.CC = ccF | ccI | 0x0F;
    EXPECT_EQ(StepLogged(), 20);
    EXPECT_EQ(bus.log, Join({R(kOrigin, 0x3C), R(kOrigin + 1, 0xEF)}, FullStack(kOrigin + 2, ccE | ccF | 0x0F)));
    cpu.IRQ = true;
    EXPECT_EQ(StepLogged(), 19);
    EXPECT_EQ(bus.log, Vector(0xFFF8, 0x4000));  // nothing stacked again
    cpu.IRQ = false;
    EXPECT_FALSE(cpu.Waiting || cpu.cwai);
    cpu.Step();
    cpu.Step();
    EXPECT_EQ(cpu.Step(), 15);
    EXPECT_EQ(cpu.PC, kOrigin + 2);
    EXPECT_EQ(cpu.A, 0xA1);
    EXPECT_EQ(cpu.X, 0x1122);
    EXPECT_EQ(cpu.CC, ccE | ccF | 0x0F);
    EXPECT_EQ(cpu.S, kStack);
}

// An ordinary FIRQ clears E and stacks three bytes. After CWAI the full frame is already there, so
// E stays set and RTI pulls all 12 bytes, in 15 cycles. The entry still costs 10 cycles although
// it pushes nothing.
TEST_F(Interrupts, FirqOutOfCwaiKeepsEAndRtiPullsTheWholeState) {
    Program({0x3C, 0xAF});  // CWAI clearing F and I
    bus.Load(0x5000, {0x3B});
    cpu.CC = ccF | ccI;
    cpu.Step();
    cpu.FIRQ = true;
    EXPECT_EQ(StepLogged(), 10);
    EXPECT_EQ(bus.log, Vector(0xFFF6, 0x5000));
    EXPECT_EQ(cpu.CC & ccE, ccE);
    cpu.FIRQ = false;
    EXPECT_EQ(cpu.Step(), 15);
    EXPECT_EQ(cpu.PC, kOrigin + 2);
    EXPECT_EQ(cpu.S, kStack);
}

TEST_F(Interrupts, ResetRestartsAndKeepsTheRest) {
    Program({0x3C, 0x00});
    cpu.Step();
    cpu.Step();
    const uint64_t cycles = cpu.Cycles;
    cpu.CC = 0x0F;
    cpu.Reset();
    EXPECT_EQ(cpu.DP, 0);
    EXPECT_EQ(cpu.CC, ccF | ccI);
    EXPECT_EQ(cpu.PC, kOrigin);
    EXPECT_FALSE(cpu.Waiting || cpu.cwai);
    EXPECT_EQ(cpu.A, 0xA1);
    EXPECT_EQ(cpu.B, 0xB2);
    EXPECT_EQ(cpu.X, 0x1122);
    EXPECT_EQ(cpu.Y, 0x3344);
    EXPECT_EQ(cpu.U, 0x5566);
    EXPECT_EQ(cpu.S, kStack - 12);
    EXPECT_EQ(cpu.Cycles, cycles);
}

TEST_F(Interrupts, PushWrapsAroundTheAddressSpace) {
    Program({0x34, 0x06});  // PSHS A,B
    // B goes to 0x0000 and A, after S wraps, to 0xFFFF. Log entries 0 and 1 are the opcode and
    // postbyte.
    cpu.S = 0x0001;
    StepLogged();
    EXPECT_EQ(bus.log[2], W(0x0000, 0xB2));
    EXPECT_EQ(bus.log[3], W(0xFFFF, 0xA1));
    EXPECT_EQ(cpu.S, 0xFFFF);
}

TEST_F(Interrupts, DecryptSeesOpcodeBytesOnly) {
    // The stored bytes are the real ones XOR 0xFF: 0x10 0x8E (LDY #) after decryption.
    Program({0x10 ^ 0xFF, 0x8E ^ 0xFF, 0x12, 0x34});
    std::vector<std::pair<uint16_t, uint8_t>> seen;
    // Records the byte as stored, before decoding it. The list must end up with the prefix and the
    // opcode, 0xEF and 0x71; the operand bytes 0x12 and 0x34 are stored plain and must not pass
    // through here.
    cpu.Decrypt = [&](uint16_t addr, uint8_t b) {
        seen.emplace_back(addr, b);
        return static_cast<uint8_t>(b ^ 0xFF);
    };
    EXPECT_EQ(cpu.Step(), 4);
    EXPECT_EQ(cpu.Y, 0x1234);
    using Seen = std::vector<std::pair<uint16_t, uint8_t>>;
    EXPECT_EQ(seen, (Seen{{kOrigin, 0xEF}, {kOrigin + 1, 0x71}}));
}

}  // namespace
}  // namespace m6809test
