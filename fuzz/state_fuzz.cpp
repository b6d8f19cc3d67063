// Save states into a running cabinet: the bytes as they are, or (when the
// first byte is odd) as the payload of a state whose header, lengths and
// checksum are made right, so that the board state's own decoder is
// reached. A refused state leaves the machine as it was; either way the
// machine then runs a few updates.
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <vector>

#include "machine.h"
#include "snapshot/format.h"

namespace {

void put32(std::vector<uint8_t>& out, uint32_t v) {
    for (int i = 0; i < 4; i++) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// A snapshot around payload, which the decoder reads as state and extra blocks.
std::vector<uint8_t> wrapped(const uint8_t* payload, size_t size, uint64_t fingerprint) {
    std::vector<uint8_t> out(snapshot::Magic.begin(), snapshot::Magic.end());
    put32(out, snapshot::Version);
    put32(out, static_cast<uint32_t>(fingerprint));
    put32(out, static_cast<uint32_t>(fingerprint >> 32));
    put32(out, static_cast<uint32_t>(size));
    out.insert(out.end(), payload, payload + size);
    put32(out, static_cast<uint32_t>(::crc32(0, out.data(), static_cast<uInt>(out.size()))));
    return out;
}

std::vector<uint8_t> machineState(const cabinet::Cabinet& cab) {
    std::vector<uint8_t> out;
    if (!cab.SaveState(out)) __builtin_trap();
    return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzing::Machine m;
    if (!m.win.Step(*m.cab, 2).IsOk()) __builtin_trap();
    const std::vector<uint8_t> bytes = size > 0 && data[0] % 2 ? wrapped(data + 1, size - 1, m.cab->Fingerprint())
                                                               : std::vector<uint8_t>(data, data + size);
    const std::vector<uint8_t> before = machineState(*m.cab);
    if (!m.cab->LoadState(bytes) && machineState(*m.cab) != before) __builtin_trap();
    m.win.Step(*m.cab, 3);
    return 0;
}
