#pragma once
// The cabinet as the core drives it: the one place that knows the cabinet's
// interface. A session is a headless run's cabinet, on a platform with the
// headless window's input rules, so that a frame of the core is exactly an
// update and a draw of a headless run.
#include <array>
#include <cstdint>
#include <expected>
#include <filesystem>
#include <memory>
#include <span>
#include <string>

#include "libretro/options.h"
#include "libretro/window.h"
#include "platform/script.h"

namespace libretro {

// The machine's RAM in address order: 0x2800, 0x3000, 0x3800 and 0x3C00, 1 KiB each.
inline constexpr size_t ramBytes = 4096;
inline constexpr uint16_t ramAreas[4] = {0x2800, 0x3000, 0x3800, 0x3C00};
inline constexpr size_t ramAreaBytes = 1024;

struct SessionSetup {
    std::string archive;             // the ROM set's zip; empty: the built-in cartridge
    std::filesystem::path statsFolder;  // where stats.json lives; empty: nowhere
    Choices start;                   // view, plus mode and the banks at power-on
};

class Session {
public:
    // The loader's message when the ROM set cannot be loaded.
    static std::expected<std::unique_ptr<Session>, std::string> Open(const SessionSetup& setup);
    // Saves the statistics when they changed.
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // One update with this input, then its draw.
    void Update(const platform::Held& held);
    // The picture of the last draw (before the first update: a first draw).
    const Window::Frame& Picture();
    // The sound frames the last update put into the ring, interleaved
    // 16-bit stereo; valid until the next update.
    std::span<const int16_t> Sound() const;

    // The view, plus mode and the switch banks as they are now.
    Choices Current() const;
    // View and plus mode change at once; the banks are the switches, which
    // the machine reads when it next starts (the DIP screen shows them).
    void Apply(const Choices& c);
    // Restarts the machine, as the reset key does.
    void Reset();

    // The window position of the centre of pixel (x, y) of the last picture.
    std::array<double, 2> ScreenPoint(int x, int y) const;

    // The RAM into out; a byte of it written into the machine.
    void ReadRAM(std::span<uint8_t, ramBytes> out) const;
    void WriteRAM(size_t index, uint8_t value);

    // Save states in the save state format; the size is fixed for a ROM set.
    size_t StateSize() const;
    bool SaveState(std::span<uint8_t> out);
    std::expected<void, std::string> LoadState(std::span<const uint8_t> in);

private:
    struct parts;
    explicit Session(std::unique_ptr<parts> p);
    std::unique_ptr<parts> p_;
};

}  // namespace libretro
