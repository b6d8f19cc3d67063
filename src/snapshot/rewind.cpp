/*
 * Keeps recent board states in a ring of reusable buffers. Push fills the slot at next_ and moves
 * on, overwriting the oldest once the ring is full; Pop steps next_ back and loads that slot, so
 * the next Push reuses it.
 */
#include "snapshot/rewind.h"

#include "board/board_state.h"
#include "state/stream.h"

namespace snapshot {

Rewind::Rewind(size_t updates, size_t slotBytes) : slots_(updates) {
    for (slot& s : slots_) s.bytes.reserve(slotBytes);
}

void Rewind::Push(const board::Board& b, std::span<const uint8_t> extra) {
    if (slots_.empty()) return;
    slot& s = slots_[next_];
    s.bytes.clear();
    state::Writer w(s.bytes);
    board::SaveState(b, w);
    // Taken before the extra bytes go in, as it marks where Pop splits the buffer.
    s.stateBytes = s.bytes.size();
    w.Bytes(extra);
    next_ = (next_ + 1) % slots_.size();
    if (size_ < slots_.size()) ++size_;
}

std::optional<std::span<const uint8_t>> Rewind::Pop(board::Board& b) {
    if (size_ == 0) return std::nullopt;
    // Adding the size first keeps the unsigned sum from wrapping: with 600 slots, 0 becomes 599.
    next_ = (next_ + slots_.size() - 1) % slots_.size();
    --size_;
    const std::span<const uint8_t> bytes = slots_[next_].bytes;
    const size_t stateBytes = slots_[next_].stateBytes;
    // A state this board saved always loads; the check costs little.
    if (!board::LoadState(b, bytes.first(stateBytes))) return std::nullopt;
    return bytes.subspan(stateBytes);
}

size_t Rewind::Bytes() const {
    size_t total = slots_.capacity() * sizeof(slot);
    for (const slot& s : slots_) total += s.bytes.capacity();
    return total;
}

}  // namespace snapshot
