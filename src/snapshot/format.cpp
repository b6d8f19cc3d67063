/*
 * Builds, checks and loads the byte image of a snapshot. Encode appends header, state and extra
 * block in one pass, then patches in the two lengths it could not know beforehand and closes with
 * a checksum. Decode walks the same layout with bounds checks and returns views into the caller's
 * bytes, which must outlive them. Load hands the board a state only after Decode has accepted the
 * whole file.
 */
#include "snapshot/format.h"

#include <zlib.h>

#include <algorithm>

#include "board/board_state.h"
#include "state/stream.h"

namespace snapshot {

namespace {

constexpr size_t versionAt = 8;
constexpr size_t payloadLengthAt = 20;
constexpr size_t headerBytes = 24;
constexpr size_t crcBytes = 4;

uint32_t crc(std::span<const uint8_t> bytes) {
    // Snapshots are far below zlib's 4 GB length limit.
    return static_cast<uint32_t>(crc32(0L, bytes.data(), static_cast<uInt>(bytes.size())));
}

// Overwrites four bytes in place, so out must already reach at + 4.
void put32(std::vector<uint8_t>& out, size_t at, uint32_t v) {
    for (size_t i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

// The caller must have checked that at + 4 bytes exist, since subspan does not.
uint32_t get32(std::span<const uint8_t> bytes, size_t at) {
    uint32_t v = 0;
    state::Reader r(bytes.subspan(at, 4));
    r.Field(v);
    return v;
}

}  // namespace

std::expected<void, Reason> Encode(const board::Board& b, uint64_t fingerprint,
                                   std::span<const uint8_t> extra, std::vector<uint8_t>& out) {
    return Encode(b.State(), fingerprint, extra, out);
}

std::expected<void, Reason> Encode(const board::State& s, uint64_t fingerprint,
                                   std::span<const uint8_t> extra, std::vector<uint8_t>& out) {
    out.clear();
    state::Writer w(out);
    w.Bytes(Magic);
    w.Field(Version);
    w.Field(fingerprint);
    w.Field(uint32_t{0});  // payload length, filled in below
    // An offset, not a pointer, because the appends below may move the buffer.
    const size_t stateLengthAt = out.size();
    w.Field(uint32_t{0});
    board::SaveState(s, w);
    const size_t stateBytes = out.size() - stateLengthAt - 4;
    // The 8 is for the two length fields inside the payload. A total of exactly MaxBytes passes,
    // as it does in Decode.
    if (stateBytes + extra.size() + headerBytes + 8 + crcBytes > MaxBytes) {
        out.clear();
        return std::unexpected(Reason::TooLarge);
    }
    w.Field(static_cast<uint32_t>(extra.size()));
    w.Bytes(extra);
    put32(out, stateLengthAt, static_cast<uint32_t>(stateBytes));
    // With a 4400-byte state and 10 extra bytes, out holds 4442 bytes here and the payload length
    // is 4418.
    put32(out, payloadLengthAt, static_cast<uint32_t>(out.size() - headerBytes));
    // Must come last, since the checksum covers the patched lengths too.
    w.Field(crc(out));
    return {};
}

std::expected<Decoded, Reason> Decode(std::span<const uint8_t> bytes, uint64_t fingerprint) {
    if (bytes.size() > MaxBytes) return std::unexpected(Reason::TooLarge);
    // A file cut short inside the magic is a truncated snapshot; any other
    // start is something else.
    const size_t magicSeen = std::min(bytes.size(), Magic.size());
    if (!std::equal(bytes.begin(), bytes.begin() + static_cast<ptrdiff_t>(magicSeen), Magic.begin()))
        return std::unexpected(Reason::NotSnapshot);
    // Empty input ends here as well, because comparing zero bytes of the magic succeeds.
    if (bytes.size() < versionAt + 4) return std::unexpected(Reason::Truncated);
    const uint32_t version = get32(bytes, versionAt);
    // Tested before the full header length, so a newer format with a shorter header is still
    // reported as newer.
    if (version > Version) return std::unexpected(Reason::NewerVersion);
    if (version != Version) return std::unexpected(Reason::Damaged);
    if (bytes.size() < headerBytes) return std::unexpected(Reason::Truncated);

    state::Reader header(bytes.subspan(versionAt + 4, headerBytes - versionAt - 4));
    uint64_t theirs = 0;
    uint32_t payloadBytes = 0;
    header.Field(theirs);
    header.Field(payloadBytes);
    const size_t whole = headerBytes + size_t{payloadBytes} + crcBytes;
    if (bytes.size() < whole) return std::unexpected(Reason::Truncated);
    if (bytes.size() > whole) return std::unexpected(Reason::Damaged);
    if (crc(bytes.first(whole - crcBytes)) != get32(bytes, whole - crcBytes))
        return std::unexpected(Reason::Damaged);
    // Only an intact file can say which ROM set it belongs to.
    if (theirs != fingerprint) return std::unexpected(Reason::OtherROMSet);

    // One Ok test at the end is enough: after a failed read the reader yields zeroes and empty
    // spans. Left catches payload bytes that the two inner lengths do not account for.
    state::Reader payload(bytes.subspan(headerBytes, payloadBytes));
    uint32_t stateBytes = 0, extraBytes = 0;
    payload.Field(stateBytes);
    Decoded d;
    d.State = payload.Bytes(stateBytes);
    payload.Field(extraBytes);
    d.Extra = payload.Bytes(extraBytes);
    if (!payload.Ok() || payload.Left() != 0 || !board::CheckState(d.State))
        return std::unexpected(Reason::Damaged);
    return d;
}

std::expected<std::span<const uint8_t>, Reason> Load(board::Board& b, std::span<const uint8_t> bytes,
                                                     uint64_t fingerprint) {
    const std::expected<Decoded, Reason> d = Decode(bytes, fingerprint);
    if (!d) return std::unexpected(d.error());
    if (!board::LoadState(b, d->State)) return std::unexpected(Reason::Damaged);
    return d->Extra;
}

}  // namespace snapshot
