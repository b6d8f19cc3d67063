#pragma once
// The cabinet: the machine with its pictures, controls, sound hand-off,
// settings, DIP screen and statistics, driven by a platform's run loop.
#include <array>
#include <chrono>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/roms.h"
#include "board/board.h"
#include "board/gfx.h"
#include "cabinet/controls_state.h"
#include "cabinet/pad.h"
#include "cabinet/ring.h"
#include "canvas/canvas.h"
#include "dipui/screen.h"
#include "platform/platform.h"
#include "snapshot/reason.h"
#include "snapshot/rewind.h"
#include "stats/tracker.h"

namespace cabinet {

// The output rate when the cabinet opens the audio itself.
inline constexpr int outputRate = 48000;
inline constexpr std::chrono::milliseconds playerBuffer{70};
// The machine's own frame rate. The cabinet runs one machine frame per 60 Hz
// update, so the board makes samples at the output rate x machineFPS / 60 for
// each update to carry a 60th of a second of sound.
inline constexpr double machineFPS = 60.60606060606061;
// The highest output rate the board can serve: its 192000 sound ticks a
// machine second give at most one sample each, and the board's rate is the
// output rate x machineFPS / 60.
inline constexpr int maxOutputRate = 190080;

// The two views.
inline constexpr int landscapeView = 0;
inline constexpr int classicView = 1;

// The DIP button on the landscape view, in picture pixels.
inline constexpr dipui::Rect dipButton{3, 197, 73, 16};
// Updates a toast stays up, and between two saves of the statistics.
inline constexpr int toastUpdates = 120;
inline constexpr int statsSavePeriod = 600;
// The save state slots, 0 to slotCount - 1.
inline constexpr int slotCount = 10;
// Wall time one fast-forward update may spend on machine frames, leaving the
// rest of a 60th of a second for the draw.
inline constexpr std::chrono::microseconds fastBudget{12000};
// Machine frames per fast-forward update for recordings and their replays,
// which need the same count on both sides (set fastFrames to it).
inline constexpr int replayFastFrames = 4;

// The sound rate the board is set to for an output rate (48484 for 48000).
int soundRate(int outputSampleRate);

// The folder name of a ROM set's save states: its fingerprint as 16 hex digits.
std::string romSetName(uint64_t fingerprint);

struct Cabinet final : platform::Game {
    // Finds the archives when paths is empty, loads them and builds the
    // cabinet on win, which must outlive it. ctx null: the cabinet opens its
    // own audio at outputRate; otherwise ctx must outlive the cabinet. The
    // error is the text for the error window.
    static std::expected<std::unique_ptr<Cabinet>, std::string> New(platform::Window& win,
                                                                    const std::vector<std::string>& paths,
                                                                    bool classic, bool plus,
                                                                    platform::AudioContext* ctx = nullptr,
                                                                    bool embedded = false);
    // The same over a ROM set already in memory (the built-in cartridge).
    static std::expected<std::unique_ptr<Cabinet>, std::string> NewWithROMs(
        platform::Window& win, std::unique_ptr<assets::ROMs> roms, bool classic, bool plus,
        platform::AudioContext* ctx = nullptr, bool embedded = false);

    Cabinet() = default;
    Cabinet(const Cabinet&) = delete;
    Cabinet& operator=(const Cabinet&) = delete;
    // Stops the audio if Close has not.
    ~Cabinet() override;

    platform::Status Update() override;
    void Draw(platform::Screen& dst) override;
    platform::Size Layout(int outsideW, int outsideH) override;
    // Stops the audio, then saves the statistics (if they changed) and the settings.
    void Close();
    // What a quit request gives: the end of the run, except in embedded mode
    // during a game, which restarts the machine and runs on.
    platform::Status quit();
    // Screen pixels to picture pixels of the last draw, truncated toward
    // zero; (-1, -1) before the first.
    std::array<int, 2> canvas(double x, double y) const;

    // Shows text as the toast for toastUpdates updates.
    void say(std::string_view text);
    // Writes view, plus mode and the board's banks to settings.json; errors
    // are ignored (the next save tries again).
    void saveSettings();
    // Writes stats.json when the tracker has changes; errors are ignored.
    void saveStats();
    // One update's input while the DIP screen is open.
    void updateDips(const padState& ps);

    // The machine state with the controls state, in the save state format,
    // to or from a file; the error is one line of text.
    std::expected<void, std::string> SaveStateFile(const std::string& path);
    std::expected<void, std::string> LoadStateFile(const std::string& path);
    // The three DIP banks the machine starts with (a replay's start line):
    // the board's banks and the DIP screen's boot values. Call before the
    // first update, while the machine has not read them yet.
    void SetStartBanks(uint8_t dsw1, uint8_t dsw2, uint8_t dsw3);
    std::array<uint8_t, 3> Banks() const { return {b->DSW1, b->DSW2, b->DSW3}; }
    // The path of a save state slot; empty without a configuration folder.
    std::filesystem::path slotPath(int n) const;

    // The picture the last Draw showed, before window scaling (null before the first).
    const canvas::Canvas* shown = nullptr;

    platform::Window* win = nullptr;
    std::unique_ptr<assets::ROMs> roms;  // before b: the board reads it to the end
    std::unique_ptr<board::Board> b;
    std::unique_ptr<board::Gfx> gfx;
    canvas::Canvas raw, up, hud, dipImg, land;
    std::unique_ptr<platform::Texture> screen;
    int coin = 0;
    int view = landscapeView;
    bool plus = true;
    padTracker pad;
    std::unique_ptr<ring> rng;
    stats::Tracker tr;
    uint8_t lastDir = 0;
    uint8_t prevDirs = 0;
    int frames = 0;
    std::string toast;
    int toastT = 0;
    dipui::Screen dip;
    bool hoverBtn = false;
    std::array<bool, 5> prevNav{};
    int dipMX = 0, dipMY = 0;
    double k = 0, ox = 0, oy = 0;
    int mouseX = 0, mouseY = 0;
    int idle = 0;
    std::unique_ptr<platform::AudioContext> ownCtx;  // when the cabinet opened the audio itself
    std::unique_ptr<platform::Player> player;        // after rng and ownCtx: it goes first
    bool embedded = false;
    // The files in the configuration folder, found once at start; empty when
    // there is no such folder (nothing is then read or written).
    std::string settingsFile, statsFile;
    // False: settings.json and stats.json are never written (a replay is not
    // the user's session).
    bool persist = true;

    // Save states, rewind, pause, fast-forward and screenshots.
    uint64_t romSet = 0;  // the ROM set's fingerprint, which snapshots name
    // The save state slots of this ROM set and the screenshots; empty
    // without a configuration folder.
    std::filesystem::path statesFolder, shotsFolder;
    int slot = 0;
    snapshot::Rewind rewind;
    bool paused = false;
    // Machine frames per fast-forward update when positive; otherwise as
    // many as fastBudget allows (at least two).
    int fastFrames = 0;
    // The controls state as it was between the last update and this one,
    // kept with each snapshot taken during an update.
    std::vector<uint8_t> between;
    std::vector<uint8_t> snapBytes;  // a snapshot file's bytes, reused

private:
    // What an update does with the machine.
    struct machineStep {
        int frames = 0;         // machine frames to run; 0: none (paused, rewinding)
        bool budgeted = false;  // instead, as many as fastBudget allows
        bool muted = false;     // their samples are dropped
        bool rewinding = false;
        bool runs() const { return frames > 0 || budgeted; }
    };

    // Composes the current picture into its canvas and returns it.
    canvas::Canvas& compose();
    // F5 to F7, F9, F10, F12, Backspace and Backquote: the commands of this
    // update and what it does with the machine; keeps the rewind state of a
    // running update, or steps back one.
    machineStep timeControls(const platform::Input& in);
    void runFrames(machineStep step);
    // After the machine's state jumped: the tracker takes the machine as it
    // now is, so the jump itself counts no play.
    void reattach();
    controls controlsNow() const;
    void setControls(const controls& c);
    // A snapshot's bytes into the machine and the controls; on any refusal
    // nothing changes.
    std::expected<void, snapshot::Reason> restore(std::span<const uint8_t> bytes);
    std::expected<void, snapshot::Reason> encode(std::span<const uint8_t> extra);
    void saveSlot();
    void loadSlot();
    void screenshot();
    void stopAudio();
    // The DIP screen over the board's banks, and its callbacks.
    void buildDips();
    // Opening the DIP screen from Tab, the pad and the DIP button.
    void openDips(int focus);
    void dipsCommands(const platform::Input& in, const padState& ps);
};

}  // namespace cabinet
