#include <algorithm>
#include <utility>

#include "board/board.h"

namespace board {

namespace {

constexpr double ticksPerSecond = 192000.0;
constexpr int64_t cyclesPerTick = 8;
constexpr double dcPole = 0.9986;
constexpr double gain = 1.8;
constexpr double ticksPerFrame = 3168.0;

// A chip ticked in runs: most ticks change nothing audible, so the chip is
// ticked for real only when it may change, and otherwise skipped over in one
// go before its next real tick.
struct lazyChip {
    sn76489::Chip& chip;
    int32_t last;     // the value of its latest tick
    int quiet;        // ticks ahead that keep that value
    int skipped = 0;  // ticks owed to the chip

    // The sum of the values of the next ticks.
    int64_t Run(int ticks) {
        int64_t total = 0;
        while (ticks > 0) {
            if (quiet == 0) {
                Flush();
                last = chip.Tick();
                quiet = chip.Quiet();
                total += last;
                --ticks;
                continue;
            }
            const int m = std::min(quiet, ticks);
            total += int64_t{last} * m;
            quiet -= m;
            skipped += m;
            ticks -= m;
        }
        return total;
    }
    // The next ticks, known to be quiet.
    void Hold(int ticks) {
        quiet -= ticks;
        skipped += ticks;
    }
    void Flush() {
        if (skipped > 0) chip.Skip(std::exchange(skipped, 0));
    }
};

}  // namespace

bool Board::SetRate(int rate) {
    if (rate <= 0) return false;  // no sample clock to divide by
    snd.rate = rate;
    snd.step = ticksPerSecond / rate;
    return true;
}

std::vector<float> Board::DrainSamples() {
    sync();
    snd.quiet = {};  // let the next catch-up look at the chips afresh
    std::vector<float> drained = std::move(snd.out);
    // Room for one more frame, so the frame loop itself does not reallocate.
    snd.out = std::vector<float>();
    // At most one sample per tick, whatever the rate.
    snd.out.reserve(2 * static_cast<size_t>(std::min(ticksPerFrame, ticksPerFrame / snd.step) + 4));
    return drained;
}

void Board::sync() {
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
    lazyChip sn0{SN[0], s.s1, s.quiet[0]}, sn1{SN[1], s.v1, s.quiet[1]};
    while (ticks > 0) {
        // The ticks up to the next sample (or the end of the batch), counted
        // with the same additions as one tick at a time.
        int k = 0;
        do {
            acc += 1;
            ++k;
        } while (acc < step && k < ticks);
        ticks -= k;
        n += k;
        // SN[0] ticks on the even ticks only (an octave below SN[1]), and
        // each of its values also serves the odd tick after it.
        int even = k;
        if (odd) --even;
        if (sn0.quiet >= (even + 1) / 2 && sn1.quiet >= k) {
            // Mostly neither chip changes before the next sample.
            sum += int64_t{sn0.last + sn1.last} * k;
            sn0.Hold((even + 1) / 2);
            sn1.Hold(k);
        } else {
            if (odd) sum += sn0.last;
            sum += 2 * sn0.Run(even / 2);
            if (even % 2 != 0) sum += sn0.Run(1);
            sum += sn1.Run(k);
        }
        odd = odd != (k % 2 != 0);
        if (acc < step) break;  // the batch ends before the next sample

        const double avg = static_cast<double>(sum) * (1.0 / 65536.0) / n;
        sum = 0;
        n = 0;
        // At most one sample per tick: a rate above the tick rate gets 192000
        // samples per machine second, and a raised rate drains acc gradually.
        acc -= step;
        const double y = avg - hpX + dcPole * hp;
        hpX = avg;
        hp = y;
        const float out = static_cast<float>(y * gain);
        s.out.push_back(out);
        s.out.push_back(out);
    }
    sn0.Flush();
    sn1.Flush();
    s.odd = odd;
    s.s1 = sn0.last;
    s.v1 = sn1.last;
    s.quiet = {sn0.quiet, sn1.quiet};
    s.acc = acc;
    s.hp = hp;
    s.hpX = hpX;
    s.sum = static_cast<double>(sum) * (1.0 / 65536.0);
    s.n = n;
}

}  // namespace board
