#pragma once
// The cabinet: the machine with its pictures, controls, sound hand-off,
// settings, DIP screen and statistics, driven by a platform's run loop.
//
// Cabinet conducts a few parts, each with its own state, and runs them in
// the order an update and a draw need:
//   session.h      what a front-end asks for: view, plus, files, fast-forward, start banks
//   machine.h      the board over its ROM set, graphics and fingerprint; input latches, banks
//   controls.h     where a key press becomes a machine input (coin, directions, pads)
//   timectl.h      pause, single steps, fast-forward, rewind and the save state slot
//   presenter.h    where a frame is composed: views, toast, scaling, screenshots
//   sides.h        the landscape's side areas, drawn again only where they changed
//   persistence.h  where the files live and settings.json and stats.json are written
//   hookup.cpp     the DIP screen wired to the banks; settings a front-end sets
//   dipinput.cpp   the DIP screen driven by keys, mouse, touch and pads
//   slots.cpp      save states in memory, in files and in the slots (files written here)
//   screenshot.cpp screenshots written as PNG files
//   update.cpp     one update and one draw, in order; cabinet.cpp: building and closing
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "assets/roms.h"
#include "board/board.h"
#include "cabinet/controls.h"
#include "cabinet/machine.h"
#include "cabinet/pad.h"
#include "cabinet/persistence.h"
#include "cabinet/presenter.h"
#include "cabinet/ring.h"
#include "cabinet/session.h"
#include "cabinet/timectl.h"
#include "canvas/canvas.h"
#include "dipui/screen.h"
#include "platform/platform.h"
#include "snapshot/reason.h"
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
// which need the same count on both sides (Session::FastFrames).
inline constexpr int replayFastFrames = 4;

// The sound rate the board is set to for an output rate (48484 for 48000).
int soundRate(int outputSampleRate);

struct Cabinet final : platform::Game {
    // Finds the session's archives (or searches for them when it names
    // none), loads them and builds the cabinet on win, which must outlive it.
    // The error is the text for the error window.
    static std::expected<std::unique_ptr<Cabinet>, std::string> New(platform::Window& win, const Session& s);
    // The same over a ROM set already in memory (the built-in cartridge); the
    // session's archives are not looked at.
    static std::expected<std::unique_ptr<Cabinet>, std::string> NewWithROMs(platform::Window& win,
                                                                            std::unique_ptr<assets::ROMs> roms,
                                                                            const Session& s);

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
    std::array<int, 2> canvas(double x, double y) const { return presenter.ToPicture(x, y); }
    // Shows text as the toast for toastUpdates updates.
    void say(std::string_view text) { presenter.Say(text); }

    // The picture the last Draw showed, before window scaling (null before the first).
    const canvas::Canvas* Picture() const { return presenter.Shown(); }
    // The view (landscapeView or classicView) and plus mode; setting them
    // does what the L and P keys do (P's toast, and both save the settings).
    int View() const { return view; }
    void SetView(int v);
    bool Plus() const { return plus; }
    void SetPlus(bool on);
    // The machine's three DIP banks. Setting them is what the DIP screen
    // does: the screen shows them, they are saved, and the machine reads
    // them as it runs (the game at its next reset).
    std::array<uint8_t, 3> Banks() const { return machine.Banks(); }
    void SetBanks(std::array<uint8_t, 3> banks);
    // Called after a bank, the view or plus mode changed (by the DIP screen,
    // a key, a pad or a Set method), so that a host can follow; empty: none.
    void OnSettingsChanged(std::function<void()> f) { settingsChanged = std::move(f); }
    // The machine's RAM in address order: 0x2800, 0x3000, 0x3800, 0x3C00, 1 KiB each.
    static constexpr std::size_t ramSize = Machine::ramSize;
    void CopyRAM(std::span<uint8_t, ramSize> out) const { machine.CopyRAM(out); }
    // The ROM set's fingerprint, which save states carry and are checked against.
    uint64_t Fingerprint() const { return machine.Fingerprint(); }

    // The machine state with the controls state, in the save state format,
    // to or from memory or a file. A refused load changes nothing; the error
    // is one line of text.
    std::expected<void, std::string> SaveState(std::vector<uint8_t>& out) const;
    std::expected<void, std::string> LoadState(std::span<const uint8_t> bytes);
    std::expected<void, std::string> SaveStateFile(const std::string& path);
    std::expected<void, std::string> LoadStateFile(const std::string& path);
    // The size SaveState gives now, the same between any two updates.
    std::size_t StateSize() const;
    // The path of a save state slot; empty without a folder for the files.
    std::filesystem::path slotPath(int n) const { return files.SlotPath(n); }

    // The sound output rate: the host's, or outputRate.
    int SampleRate() const { return rate; }
    // Whole stereo frames of sound waiting for the loudspeaker: after an
    // update whose sound nothing else took, exactly the frames it made
    // (up to the ring's quarter of a second).
    std::size_t SoundFrames() const { return rng->Frames(); }
    // Takes up to out.size() / 4 waiting frames as 16-bit little-endian
    // stereo bytes and returns how many; for a host whose audio player
    // does not pull the sound itself.
    std::size_t TakeSound(std::span<uint8_t> out);

    // Machine frames per fast-forward update (see Session::FastFrames).
    void SetFastFrames(int n) { timing.SetFastFrames(n); }
    // Writes value into the RAM byte CopyRAM gives at index, as a host's
    // memory editor would; an index from ramSize on changes nothing.
    void PokeRAM(std::size_t index, uint8_t value) { machine.SetRAM(index, value); }

    // What a save state leaves out but the next updates depend on: the
    // statistics, view, plus mode, DIP screen, toast time and update count.
    // A host that goes back to a state it saved a moment ago (run-ahead,
    // rewind) puts this back with it, so that the updates replay exactly and
    // play counts once.
    struct Aside {
        stats::Tracker stats;
        int view = landscapeView;
        bool plus = true;
        bool dipsOpen = false;
        int dipsFocus = -1;
        std::array<uint8_t, 3> dipsBoot{};
        std::array<bool, 5> prevNav{};
        int toastLeft = 0;
        int updates = 0;
    };
    Aside KeepAside() const;
    void RestoreAside(const Aside& a);

    // What the parts show of themselves, read-only: for tests and diagnostics.
    struct Inside {
        const board::Board& Machine;
        const dipui::Screen& Dips;
        const stats::Tracker& Stats;
        const controls& Controls;
        std::string_view Toast;
        int ToastLeft;
        bool Paused;
        int Updates;       // since the start, wrapping
        bool ButtonHover;  // the cursor rests on the live DIP button
        int Idle;          // updates without mouse activity
        std::array<int, 2> Mouse;
        double Scale;  // of the last draw
        std::array<double, 2> Offset;
        Shows Showing;  // the picture of the last draw
        std::size_t RewindKept;  // updates rewind can still step back
        bool AudioPlaying;
        bool Embedded;
    };
    Inside Look() const;

private:
    // Writes view, plus mode and the board's banks to settings.json; errors
    // are ignored (the next save tries again).
    void saveSettings();
    // Writes stats.json when the tracker has changes; errors are ignored.
    void saveStats() { files.SaveStats(tr); }
    // saveSettings, then tells the host.
    void settingsDone();
    // The picture as the parts make it now.
    scene sceneNow() const;
    // The commands of this update and what it does with the machine.
    machineStep timeControls(const platform::Input& in);
    void runFrames(machineStep step);
    // After the machine's state jumped: the tracker takes the machine as it
    // now is, so the jump itself counts no play.
    void reattach();
    // A snapshot's bytes into the machine and the controls; on any refusal
    // nothing changes.
    std::expected<void, snapshot::Reason> restore(std::span<const uint8_t> bytes);
    void saveSlot();
    void loadSlot();
    void stopAudio();
    // The DIP screen over the machine's banks, and its callbacks.
    void buildDips();
    // Opening the DIP screen from Tab, the pad and the DIP button.
    void openDips(int focus);
    void dipsCommands(const platform::Input& in, const padState& ps);
    // One update's input while the DIP screen is open.
    void updateDips(const padState& ps);

    platform::Window* win = nullptr;
    Machine machine;
    Controls ctl;
    TimeControls timing;
    Presenter presenter;
    Persistence files;
    stats::Tracker tr;  // watches the machine's board
    dipui::Screen dip;
    int view = landscapeView;
    bool plus = true;
    int frames = 0;  // updates, wrapping; times the statistics' saves and the blinking
    // The cursor and the DIP button and screen it acts on.
    bool hoverBtn = false;
    std::array<bool, 5> prevNav{};
    int dipMX = 0, dipMY = 0;
    int mouseX = 0, mouseY = 0;
    int idle = 0;
    bool embedded = false;
    std::function<void()> settingsChanged;
    std::vector<uint8_t> snapBytes;  // a slot file's bytes, reused

    int rate = outputRate;
    std::unique_ptr<ring> rng;
    std::unique_ptr<platform::AudioContext> ownCtx;  // when the cabinet opened the audio itself
    std::unique_ptr<platform::Player> player;        // after rng and ownCtx: it goes first
};

}  // namespace cabinet
