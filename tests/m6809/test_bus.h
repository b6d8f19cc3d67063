#pragma once
// A 64 KiB memory bus that logs every access, and a CPU wired to it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <initializer_list>
#include <vector>

#include "m6809/cpu.h"

namespace m6809test {

struct Access {
    uint16_t addr;
    bool write;
    uint8_t value;
    bool operator==(const Access&) const = default;
};

inline Access R(uint16_t addr, uint8_t value) { return {addr, false, value}; }
inline Access W(uint16_t addr, uint8_t value) { return {addr, true, value}; }

inline void PrintTo(const Access& a, std::ostream* os) {
    *os << (a.write ? "W(" : "R(") << std::hex << "0x" << a.addr << ", 0x" << int(a.value) << ")";
}

struct RecordingBus final : m6809::Bus {
    std::array<uint8_t, 65536> mem{};
    std::vector<Access> log;

    uint8_t Read(uint16_t addr) override {
        log.push_back(R(addr, mem[addr]));
        return mem[addr];
    }
    void Write(uint16_t addr, uint8_t v) override {
        log.push_back(W(addr, v));
        mem[addr] = v;
    }

    void Load(uint16_t addr, std::initializer_list<uint8_t> bytes) {
        for (uint8_t b : bytes) mem[addr++] = b;
    }
    void SetWord(uint16_t addr, uint16_t v) {
        mem[addr] = static_cast<uint8_t>(v >> 8);
        mem[static_cast<uint16_t>(addr + 1)] = static_cast<uint8_t>(v);
    }
    uint16_t Word(uint16_t addr) const {
        return static_cast<uint16_t>(mem[addr] << 8 | mem[static_cast<uint16_t>(addr + 1)]);
    }
};

// Program origin and the stack the fixture starts with.
inline constexpr uint16_t kOrigin = 0x1000;
inline constexpr uint16_t kStack = 0x8000;

// A CPU on a recording bus, reset to kOrigin with S = kStack, the log cleared.
struct Machine : ::testing::Test {
    RecordingBus bus;
    m6809::CPU cpu;

    void SetUp() override {
        bus.SetWord(0xFFFE, kOrigin);
        cpu.Bus = &bus;
        cpu.Reset();
        cpu.S = kStack;
        bus.log.clear();
    }
    // Places the program at kOrigin and points PC at it.
    void Program(std::initializer_list<uint8_t> bytes) {
        bus.Load(kOrigin, bytes);
        cpu.PC = kOrigin;
    }
    // Steps and clears the log first, so the log holds this step's accesses.
    int StepLogged() {
        bus.log.clear();
        return cpu.Step();
    }
};

}  // namespace m6809test
