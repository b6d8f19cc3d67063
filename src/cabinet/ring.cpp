#include "cabinet/ring.h"

#include <algorithm>

namespace cabinet {

ring::ring(int limit) : max(static_cast<size_t>(std::max(limit, 0))) { buf.resize(max + 1); }

void ring::write(std::span<const float> samples) {
    std::lock_guard lock(mu);
    const size_t n = samples.size();
    const size_t total = count + n;
    // The excess is dropped from the front in pairs, so left and right stay
    // paired; at most one float above max can remain.
    const size_t keep = total > max ? total - ((total - max) & ~size_t{1}) : total;
    if (keep <= n) {
        head = 0;
        count = keep;
        std::copy(samples.end() - static_cast<std::ptrdiff_t>(keep), samples.end(), buf.begin());
        return;
    }
    const size_t dropOld = total - keep;  // all from the queued floats
    head = (head + dropOld) % buf.size();
    count -= dropOld;
    // At most two runs: up to the end of the storage, then from its start.
    const size_t tail = (head + count) % buf.size();
    const size_t first = std::min(n, buf.size() - tail);
    std::copy(samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(first),
              buf.begin() + static_cast<std::ptrdiff_t>(tail));
    std::copy(samples.begin() + static_cast<std::ptrdiff_t>(first), samples.end(), buf.begin());
    count += n;
}

float ring::pop() {
    const float v = buf[head];
    if (++head == buf.size()) head = 0;
    --count;
    return v;
}

int16_t sample16(float v) {
    const float p = v * 30000.0f;
    if (p >= 32767.0f) return 32767;
    if (p <= -32768.0f) return -32768;
    if (!(p == p)) return 0;  // NaN: silence rather than an undefined conversion
    return static_cast<int16_t>(static_cast<int32_t>(p));
}

size_t ring::Read(std::span<uint8_t> out) {
    std::lock_guard lock(mu);
    const size_t frames = out.size() / 4;
    for (size_t f = 0; f < frames; ++f) {
        float left = 0, right = 0;
        if (count >= 2) {
            left = pop();
            right = pop();
        }
        uint8_t* p = out.data() + 4 * f;
        const auto l = static_cast<uint16_t>(sample16(left));
        const auto r = static_cast<uint16_t>(sample16(right));
        p[0] = static_cast<uint8_t>(l);
        p[1] = static_cast<uint8_t>(l >> 8);
        p[2] = static_cast<uint8_t>(r);
        p[3] = static_cast<uint8_t>(r >> 8);
    }
    return frames * 4;
}

size_t ring::Frames() const {
    std::lock_guard lock(mu);
    return count / 2;
}

}  // namespace cabinet
