#pragma once
// What a cabinet shows, plays and keeps in RAM over a run of updates, for
// comparing two runs that should be one and the same: the save state,
// rewind and replay tests.
#include <cstdint>
#include <vector>

#include "board/board_state.h"
#include "canvas/png.h"
#include "rig.h"

namespace cabtest {

inline std::vector<uint8_t> StateOf(const board::State& b) {
    std::vector<uint8_t> out;
    state::Writer w(out);
    board::SaveState(b, w);
    return out;
}

// The sound the ring holds now, as the audio thread would take it.
inline std::vector<uint8_t> PullSound(Rig& r) { return r.win.Audio().Pull(0, r.cab->SoundFrames() * 4); }

// The keys held at update i of a run: directions, both fire buttons and a
// coin now and then, changing at different paces, so the machine's input
// keeps moving.
inline void HoldPattern(Rig& r, int i) {
    using platform::Key;
    r.win.Hold(Key::ArrowLeft, (i / 5) % 2 == 1);
    r.win.Hold(Key::ArrowUp, i % 7 < 2);
    r.win.Hold(Key::KeyZ, i % 3 == 0);
    r.win.Hold(Key::KeyX, i % 4 == 1);
    r.win.Hold(Key::Digit5, i % 16 == 3);
}
inline void ReleasePattern(Rig& r) {
    using platform::Key;
    for (Key k : {Key::ArrowLeft, Key::ArrowUp, Key::KeyZ, Key::KeyX, Key::Digit5}) r.win.Release(k);
}

struct Timeline {
    std::vector<uint64_t> pictures;  // the picture shown after each update
    std::vector<uint8_t> sound;      // the bytes the ring handed over
    std::vector<uint8_t> ram;        // the RAMs after each update
    std::vector<uint8_t> end;        // the board's state after the last
    bool operator==(const Timeline&) const = default;
};

// n updates holding the pattern from its start, then the pattern released.
inline Timeline Play(Rig& r, int n) {
    Timeline t;
    for (int i = 0; i < n; ++i) {
        HoldPattern(r, i);
        EXPECT_TRUE(r.Step().IsOk());
        t.pictures.push_back(canvas::Hash(*r.cab->Picture()));
        const std::vector<uint8_t> s = PullSound(r);
        t.sound.insert(t.sound.end(), s.begin(), s.end());
        const board::State& b = r.B();
        for (const auto& bank : b.SpriteRAM) t.ram.insert(t.ram.end(), bank.begin(), bank.end());
        t.ram.insert(t.ram.end(), b.ColorRAM.begin(), b.ColorRAM.end());
        t.ram.insert(t.ram.end(), b.VideoRAM.begin(), b.VideoRAM.end());
    }
    ReleasePattern(r);
    t.end = StateOf(r.B());
    return t;
}

// The run is worth comparing: pictures change and the sound is not silence.
inline void ExpectLively(const Timeline& t) {
    EXPECT_NE(t.pictures.front(), t.pictures.back());
    bool sounds = false;
    for (uint8_t v : t.sound) sounds = sounds || v != 0;
    EXPECT_TRUE(sounds);
}

}  // namespace cabtest
