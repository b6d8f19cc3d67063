#pragma once
// The audio hand-off between the update (which appends each frame's samples)
// and the audio thread (which pulls 16-bit stereo bytes). The one lock of the
// system lives here.
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>

#include "platform/platform.h"

namespace cabinet {

class ring final : public platform::ByteReader {
public:
    // Keeps at most max floats (rounded as the trim rule says) after an append.
    explicit ring(int max);
    // Appends interleaved stereo floats; drops the oldest pairs beyond max.
    void write(std::span<const float> samples);
    // Fills whole 4-byte frames, silence where nothing is queued; never ends.
    size_t Read(std::span<uint8_t> buf) override;
    // Whole stereo frames queued now.
    size_t Frames() const;

private:
    mutable std::mutex mu;
    std::vector<float> buf;
    size_t head = 0;  // floats before head have been read
    int max;
};

}  // namespace cabinet
