#pragma once
// The last seconds of the machine, one state per update, for stepping back
// through them: a fixed ring of buffers, reserved once, so that keeping a
// state each update allocates nothing.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "board/board.h"

namespace snapshot {

class Rewind {
public:
    // Ten seconds at 60 updates per second.
    static constexpr size_t DefaultUpdates = 600;
    // A board state after its samples were drained (about 4.4 KB) with room
    // for the cabinet's extra bytes; a larger state grows its buffer once.
    static constexpr size_t DefaultSlotBytes = 4608;

    explicit Rewind(size_t updates = DefaultUpdates, size_t slotBytes = DefaultSlotBytes);

    // Keeps the board's state and the extra bytes as the newest, dropping
    // the oldest when full.
    void Push(const board::Board& b, std::span<const uint8_t> extra = {});

    // Puts the newest kept state back into the board and forgets it. Returns
    // its extra bytes (valid until the next Push), or nothing, with the
    // board untouched, when no state is kept (or when the kept one does not
    // load, which a state saved from a board never causes).
    std::optional<std::span<const uint8_t>> Pop(board::Board& b);

    size_t Size() const { return size_; }
    size_t Capacity() const { return slots_.size(); }
    void Clear() { size_ = 0; }
    // Memory held by the kept states' buffers.
    size_t Bytes() const;

private:
    struct slot {
        std::vector<uint8_t> bytes;  // the board state, then the extra bytes
        size_t stateBytes = 0;
    };
    std::vector<slot> slots_;
    size_t next_ = 0;  // the slot the next Push fills
    size_t size_ = 0;
};

}  // namespace snapshot
