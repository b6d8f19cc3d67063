#pragma once
// The machine in the cabinet: the board over its ROM set with the graphics
// decoded from it and the set's fingerprint. Its input latches and DIP banks
// are set through methods; the other parts look at the board read-only, and
// only rewind and save states put a whole state back.
#include <array>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <memory>
#include <span>
#include <vector>

#include "assets/roms.h"
#include "board/board.h"
#include "board/gfx.h"
#include "board/tilelayer.h"
#include "canvas/canvas.h"
#include "snapshot/format.h"
#include "snapshot/reason.h"
#include "video/landscape.h"

namespace cabinet {

// The machine's input latches for one update, active low.
struct machineInput {
    uint8_t System = 0xFF;
    uint8_t Player = 0xFF;  // both players share the controls
};

class Machine {
public:
    // Builds the board over roms, making sound at soundRate; false when the
    // board refuses that rate.
    bool Open(std::unique_ptr<assets::ROMs> roms, int soundRate);

    const board::Board& Board() const { return *b; }
    // For the parts that put a whole state back (rewind) and the statistics,
    // which watch the board as it runs.
    board::Board& Board() { return *b; }
    uint64_t Fingerprint() const { return romSet; }

    void SetInput(machineInput in);
    // Runs one frame; its samples, which the caller takes or drops, valid
    // until the next frame.
    std::span<const float> RunFrame();
    void Reset() { b->Reset(); }

    std::array<uint8_t, 3> Banks() const { return {Bank(0), Bank(1), Bank(2)}; }
    void SetBanks(std::array<uint8_t, 3> banks);
    // Bank i (0 to 2), or 0xFF for any other index; setting another index does nothing.
    uint8_t Bank(int i) const;
    void SetBank(int i, uint8_t v);

    // Pictures drawn with the caller's tile layer, kept between draws.
    void DrawUpright(canvas::Canvas& up, board::TileLayer& layer) const { b->RenderUpright(*gfx, up, layer); }
    void DrawLandscape(canvas::Canvas& land, board::TileLayer& layer,
                       video::Backdrop backdrop = video::Backdrop::Draw) const {
        video::DrawLandscape(*b, *gfx, land, layer, backdrop);
    }

    // The RAM in address order: 0x2800, 0x3000, 0x3800, 0x3C00, 1 KiB each.
    static constexpr std::size_t ramSize = 4096;
    void CopyRAM(std::span<uint8_t, ramSize> out) const;
    // The byte CopyRAM gives at index; from ramSize on nothing changes.
    void SetRAM(std::size_t index, uint8_t v);

    // The state with extra bytes in the save state format, into out.
    std::expected<void, snapshot::Reason> Encode(std::span<const uint8_t> extra, std::vector<uint8_t>& out) const;
    // Checks a save state for this machine without loading it.
    std::expected<snapshot::Decoded, snapshot::Reason> Check(std::span<const uint8_t> bytes) const;
    // Loads a checked state; the sound keeps this machine's rate, which the
    // audio output runs at, whatever the rate of the machine that saved it.
    bool Load(const snapshot::Decoded& d);

private:
    std::unique_ptr<assets::ROMs> roms;  // before b: the board reads it to the end
    std::unique_ptr<board::Board> b;
    std::unique_ptr<board::Gfx> gfx;
    uint64_t romSet = 0;
    std::vector<float> samples;  // the last frame's, kept so its buffer is reused
};

}  // namespace cabinet
