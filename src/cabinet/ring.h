#pragma once
// The audio hand-off between the update (which appends each frame's samples)
// and the audio thread (which pulls 16-bit stereo bytes). The one lock of the
// system lives here.
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace cabinet {

// A first-in first-out queue of interleaved stereo floats over storage
// allocated once, so neither side allocates while the other waits.
class ring final : public platform::ByteReader {
public:
    // Keeps at most limit floats after an append (one more when the floats
    // would otherwise lose their pairing); a negative limit counts as 0.
    explicit ring(int limit);
    // Appends interleaved stereo floats; drops the oldest pairs beyond max.
    void write(std::span<const float> samples);
    // Fills whole 4-byte frames, silence where nothing is queued; never ends.
    size_t Read(std::span<uint8_t> buf) override;
    // Whole stereo frames queued now.
    size_t Frames() const;

private:
    mutable std::mutex mu;
    std::vector<float> buf;  // circular; its size is the capacity
    size_t head = 0;         // index of the oldest queued float
    size_t count = 0;        // floats queued
    size_t max;

    float pop();
};

// One sample as the player takes it: x 30000 in single precision, truncated
// toward zero, held within the 16-bit range.
int16_t sample16(float v);

}  // namespace cabinet
