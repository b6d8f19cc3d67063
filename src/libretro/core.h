#pragma once
// The core behind the libretro entry points: content, frames, sound, input,
// options, save states and memory, over one session of the cabinet.
#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "libretro/abi.h"
#include "libretro/options.h"
#include "libretro/session.h"

namespace libretro {

// What the front-end installed.
struct Frontend {
    lr::EnvironmentFn env = nullptr;
    lr::VideoRefreshFn video = nullptr;
    lr::AudioSampleFn sample = nullptr;
    lr::AudioSampleBatchFn batch = nullptr;
    lr::InputPollFn poll = nullptr;
    lr::InputStateFn state = nullptr;
    lr::LogPrintfFn log = nullptr;  // null: standard error
};

// The picture sizes of the two views; the largest of both is the maximum geometry.
inline constexpr int landscapeW = 384, landscapeH = 216, classicW = 224, classicH = 256;
inline constexpr int maxW = 384, maxH = 256;
inline constexpr double fps = 60, sampleRate = 48000;

class Core {
public:
    Core(const Frontend& fe, Options& opts);
    Core(const Core&) = delete;
    Core& operator=(const Core&) = delete;

    // Builds the session on the content at path (null or empty: the built-in
    // cartridge). False, with the message logged and shown, when it cannot.
    bool Load(const char* path);
    void Run();
    void Reset();
    lr::SystemAVInfo AVInfo() const;

    size_t StateSize() const;
    bool Serialize(void* data, size_t size);
    bool Unserialize(const void* data, size_t size);

    uint8_t* SystemRAM() { return ram_.data(); }

private:
    void say(lr::LogLevel level, const std::string& text) const;
    void announceMemory();
    void readOptions();
    void takeRAM();
    void giveRAM();
    void present();
    void sound();
    lr::GameGeometry geometry(int w, int h) const;

    const Frontend& fe_;
    Options& opts_;
    std::unique_ptr<Session> session_;
    Choices choices_;             // what the options and the cabinet last agreed on
    platform::Held held_;
    bool bitmasks_ = false;
    int picW_ = 0, picH_ = 0;     // the geometry the front-end was last told
    std::array<uint8_t, ramBytes> ram_{};   // what the front-end reads (and may write)
    std::array<uint8_t, ramBytes> seen_{};  // the machine's RAM when ram_ was last filled
    std::array<lr::MemoryDescriptor, 4> memory_{};
};

}  // namespace libretro
