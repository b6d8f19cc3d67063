#include "board/board.h"

namespace board {

namespace {

constexpr double ticksPerSecond = 192000.0;
constexpr int64_t cyclesPerTick = 8;
constexpr double dcPole = 0.9986;
constexpr double gain = 1.8;
constexpr double ticksPerFrame = 3168.0;
// Past one sample per CPU cycle a rate is no longer sound but a memory hog.
constexpr int maxRate = 1536000;

}  // namespace

bool Board::SetRate(int rate) {
    if (rate <= 0 || rate > maxRate) return false;
    snd.rate = rate;
    snd.step = ticksPerSecond / rate;
    return true;
}

std::vector<float> Board::DrainSamples() {
    sync();
    std::vector<float> drained = std::move(snd.out);
    // Room for one more frame, so the frame loop itself does not reallocate.
    snd.out = std::vector<float>();
    snd.out.reserve(2 * static_cast<size_t>(ticksPerFrame / snd.step + 4));
    return drained;
}

void Board::sync() {
    sound& s = snd;
    while (s.cyc >= cyclesPerTick) {
        s.cyc -= cyclesPerTick;
        // SN[0] runs at half the tick rate: an octave below SN[1].
        if (!s.odd) s.s1 = SN[0].Tick();
        s.odd = !s.odd;
        const int32_t v = SN[1].Tick() + s.s1;
        const double x = v * (1.0 / 65536.0) + s.sum;
        s.sum = x;
        s.n++;
        s.acc += 1;
        if (s.acc < s.step) continue;
        const double avg = x / s.n;
        s.sum = 0;
        s.n = 0;
        // Above 192000 samples per second a tick yields more than one sample.
        while (s.acc >= s.step) {
            s.acc -= s.step;
            const double y = avg - s.hpX + dcPole * s.hp;
            s.hpX = avg;
            s.hp = y;
            const float out = static_cast<float>(y * gain);
            s.out.push_back(out);
            s.out.push_back(out);
        }
    }
}

}  // namespace board
