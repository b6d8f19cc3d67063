#include <algorithm>
#include <array>
#include <cstddef>
#include <span>
#include <utility>

#include "board/board.h"

namespace board {

namespace {

constexpr double ticksPerSecond = 192000.0;
constexpr int64_t cyclesPerTick = 8;
constexpr double dcPole = 0.9986;
constexpr double gain = 1.8;
constexpr double ticksPerFrame = 3168.0;

// Ticks worked out at a time by the chips, before the mixer sums them.
constexpr int chunkTicks = 256;

}  // namespace

bool Board::SetRate(int rate) {
    if (rate <= 0) return false;  // no sample clock to divide by
    snd.rate = rate;
    snd.step = ticksPerSecond / rate;
    return true;
}

void Board::DrainSamples(std::vector<float>& out) {
    sync();
    out.swap(snd.out);
    snd.out.clear();
    // Room for one more frame, so the frame loop itself does not reallocate.
    // At most one sample per tick, whatever the rate.
    snd.out.reserve(2 * static_cast<size_t>(std::min(ticksPerFrame, ticksPerFrame / snd.step) + 4));
}

void Board::sync() {
    ++snd.catchUps;
    snd.level();  // a chip write in mid-run counts the run's steps so far
    int64_t ticks = std::exchange(snd.owed, 0);
    if (snd.cyc >= cyclesPerTick) {
        const int64_t whole = snd.cyc / cyclesPerTick;
        snd.cyc -= whole * cyclesPerTick;
        ticks += whole;
    }
    runTicks(ticks);
}

void Board::runOwed() { runTicks(std::exchange(snd.owed, 0)); }

void Board::runTicks(int64_t ticks) {
    if (ticks <= 0) return;
    sound& s = snd;
    // Working copies, so the loop keeps them in registers while out grows.
    bool odd = s.odd;
    double acc = s.acc;
    const double step = s.step;
    // The tick values are multiples of 2^-16 of modest size, so an integer
    // sum scaled once per sample is exactly the sum of the scaled values.
    int64_t sum = static_cast<int64_t>(s.sum * 65536.0);
    int n = s.n;
    double hp = s.hp, hpX = s.hpX;
    int32_t last0 = s.s1, last1 = s.v1;
    // One entry past the chunk: SN[0]'s last tick may fall on the chunk's
    // last entry and fill the one after it, which nothing reads.
    std::array<int32_t, chunkTicks + 1> values;
    std::array<float, 2 * chunkTicks> samples;  // a stereo pair per tick at most
    while (ticks > 0) {
        const int k = static_cast<int>(std::min<int64_t>(ticks, chunkTicks));
        ticks -= k;
        SN[1].Run(std::span(values).first(static_cast<size_t>(k)));
        last1 = values[static_cast<size_t>(k - 1)];
        // SN[0] ticks on the even ticks only (an octave below SN[1]), and
        // each of its values also serves the odd tick after it.
        if (odd) values[0] += last0;
        const int first = odd ? 1 : 0;
        const int evenTicks = (k - first + 1) / 2;
        values[static_cast<size_t>(k)] = 0;
        if (evenTicks > 0) {
            SN[0].RunAddingTwice(std::span(values).subspan(static_cast<size_t>(first), 2 * static_cast<size_t>(evenTicks)));
            last0 = SN[0].Value();
        }
        odd = odd != (k % 2 != 0);
        // The chunk's samples go out together, not one push_back at a time.
        size_t made = 0;
        int from = 0;  // the chunk's first tick not yet counted in n
        for (int i = 0; i < k; ++i) {
            sum += values[static_cast<size_t>(i)];
            // A sample when the ticks reach the next one, counted with one
            // addition per tick. At most one sample per tick: a rate above
            // the tick rate gets 192000 samples per machine second, and a
            // raised rate drains acc gradually.
            acc += 1;
            if (acc < step) continue;
            n += i + 1 - from;
            from = i + 1;
            const double avg = static_cast<double>(sum) * (1.0 / 65536.0) / n;
            sum = 0;
            n = 0;
            acc -= step;
            const double y = avg - hpX + dcPole * hp;
            hpX = avg;
            hp = y;
            const float out = static_cast<float>(y * gain);
            samples[made++] = out;
            samples[made++] = out;
        }
        n += k - from;
        s.out.insert(s.out.end(), samples.begin(), samples.begin() + static_cast<std::ptrdiff_t>(made));
    }
    s.odd = odd;
    s.s1 = last0;
    s.v1 = last1;
    s.quiet = {};
    s.acc = acc;
    s.hp = hp;
    s.hpX = hpX;
    s.sum = static_cast<double>(sum) * (1.0 / 65536.0);
    s.n = n;
}

}  // namespace board
