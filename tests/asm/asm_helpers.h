#pragma once
// Small helpers of the assembler tests: assemble text, read bytes back.
#include <gtest/gtest.h>

#include <cstdint>
#include <sstream>
#include <string>
#include <vector>

#include "asm/asm.h"

namespace asmtest {

inline asm6809::Output Asm(const std::string& text, const asm6809::Options& options = {}) {
    return asm6809::AssembleText("t.asm", text, options);
}

// The bytes written from addr on, up to the first unwritten one.
inline std::vector<uint8_t> BytesAt(const asm6809::Output& out, int addr) {
    std::vector<uint8_t> b;
    for (int a = addr; a < 65536 && out.Written[static_cast<size_t>(a)]; a++)
        b.push_back(out.Image[static_cast<size_t>(a)]);
    return b;
}

inline std::string Hex(const std::vector<uint8_t>& bytes) {
    std::ostringstream s;
    for (size_t i = 0; i < bytes.size(); i++) {
        static const char digits[] = "0123456789ABCDEF";
        if (i) s << ' ';
        s << digits[bytes[i] >> 4] << digits[bytes[i] & 15];
    }
    return s.str();
}

inline std::string Errors(const asm6809::Output& out) {
    std::string s;
    for (const auto& e : out.Errors) s += e.Text() + "\n";
    return s;
}

}  // namespace asmtest
