#pragma once
// The tests' own libretro front-end: loads the built core with dlopen,
// installs its callbacks, answers the environment commands the core sends,
// runs frames with scripted RetroPad and pointer input and keeps everything
// the core handed back.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "libretro/abi.h"

namespace lrtest {

inline const std::string corePath = TORVIK_CORE;

// From this frame on, a RetroPad button of a port is held (or let go).
struct PadEvent {
    int frame = 0;
    unsigned port = 0;
    unsigned button = 0;
    bool down = true;
};

class Frontend {
public:
    // Loads the library and installs the callbacks; one front-end at a time.
    Frontend();
    ~Frontend();
    Frontend(const Frontend&) = delete;
    Frontend& operator=(const Frontend&) = delete;

    bool Loaded() const { return lib_ != nullptr; }
    const std::string& Error() const { return error_; }

    // retro_load_game with the content's path, or with no content when empty.
    bool Load(const std::string& content);
    void Unload();
    // Runs frames, applying the script's events of each frame before it.
    void Run(int frames, const std::vector<PadEvent>& script = {});
    int Frame() const { return frame_; }

    // Front-end settings the core asks for.
    std::string saveDir;               // empty: none
    unsigned optionsVersion = 2;       // what GET_CORE_OPTIONS_VERSION answers
    std::map<std::string, std::string> vars;  // option values; the defaults fill the missing ones
    bool varsChanged = false;          // answered (and cleared) by GET_VARIABLE_UPDATE
    int16_t pointerX = 0, pointerY = 0;
    bool pointerDown = false;
    uint16_t pads[2] = {0, 0};         // buttons held, bit n for button n

    // What the core told the front-end.
    std::vector<uint32_t> picture;     // the last frame, XRGB8888, width x height
    unsigned width = 0, height = 0;
    std::vector<int16_t> sound;        // every frame handed over, interleaved stereo
    std::vector<lr::GameGeometry> geometries;  // every SET_GEOMETRY
    std::vector<std::pair<std::string, std::string>> setVariables;  // every SET_VARIABLE
    std::vector<std::string> messages, logs;
    std::vector<std::string> optionKeys;  // in the order the core declared them
    unsigned optionsInterface = 0;     // 2, 1 or 0: the form the options came in
    bool noGame = false;
    int pixelFormat = -1;
    std::vector<lr::MemoryDescriptor> memory;

    // The core's entry points.
    lr::SystemInfo Info() const;
    lr::SystemAVInfo AVInfo() const;
    std::vector<uint8_t> Serialize() const;
    bool Unserialize(const std::vector<uint8_t>& state) const;
    size_t SerializeSize() const;
    std::vector<uint8_t> SystemRAM() const;
    void Reset() const;

    // Called by the static callbacks.
    bool environment(unsigned cmd, void* data);
    int16_t inputState(unsigned port, unsigned device, unsigned index, unsigned id) const;

private:
    template <typename F>
    F sym(const char* name);

    void* lib_ = nullptr;
    std::string error_;
    int frame_ = 0;
    bool loaded_ = false;
    std::vector<std::string> keep_;  // strings handed to the core
};

// The XRGB8888 picture as RGBA bytes, alpha 255.
std::vector<uint8_t> RGBA(const std::vector<uint32_t>& xrgb);
// Sound samples as the little-endian bytes a WAV file holds.
std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples);

}  // namespace lrtest
