#pragma once
// The snapshot format: a board's state plus the cabinet's own bytes, with
// what is needed to refuse a file that does not fit the running machine.
//
//   offset  size  field (integers little-endian)
//   0       8     magic "TORVIKST"
//   8       4     format version (1)
//   12      8     ROM set fingerprint
//   20      4     payload length N
//   24      N     payload: state length L (4), board state (L),
//                 extra length E (4), extra bytes (E); N = 8 + L + E
//   24 + N  4     CRC-32 of bytes 0 to 24 + N - 1
//
// The magic and the version keep their places in every version, so that a
// later format is recognised as such.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <span>
#include <vector>

#include "board/board.h"
#include "snapshot/reason.h"

namespace snapshot {

inline constexpr std::array<uint8_t, 8> Magic{'T', 'O', 'R', 'V', 'I', 'K', 'S', 'T'};
inline constexpr uint32_t Version = 1;
// Far above a real snapshot (about 4.5 KB), far below a worry to read.
inline constexpr size_t MaxBytes = size_t{1} << 20;

// Writes the board's snapshot into out (replacing its contents; no
// allocation once out has the capacity). TooLarge, with out cleared, when it
// would exceed MaxBytes, which only a huge extra block or a board whose
// samples were never drained can cause.
std::expected<void, Reason> Encode(const board::Board& b, uint64_t fingerprint,
                                   std::span<const uint8_t> extra, std::vector<uint8_t>& out);
// The same for a state that no board need be in: for tools and tests that
// make states of their own.
std::expected<void, Reason> Encode(const board::State& s, uint64_t fingerprint,
                                   std::span<const uint8_t> extra, std::vector<uint8_t>& out);

// The parts of a snapshot that checked out, as views into its bytes.
struct Decoded {
    std::span<const uint8_t> State;  // a board state that board::LoadState takes
    std::span<const uint8_t> Extra;
};

// Checks everything about a snapshot for a machine with this ROM set
// fingerprint: magic, version, lengths, checksum, fingerprint and the board
// state itself.
std::expected<Decoded, Reason> Decode(std::span<const uint8_t> bytes, uint64_t fingerprint);

// Decode, then the board takes the state. On any refusal the board is left
// exactly as it was. Returns the extra bytes, a view into bytes.
std::expected<std::span<const uint8_t>, Reason> Load(board::Board& b, std::span<const uint8_t> bytes,
                                                     uint64_t fingerprint);

}  // namespace snapshot
