#pragma once
// The part of the libretro C interface this core speaks: the entry points a
// front-end calls, the callbacks it installs, the environment commands the
// core sends and the structures they carry. Written from the interface's
// public documentation; names, numbers and layouts are the interface's own
// and must not change. The test front-end includes it too.
#include <cstddef>
#include <cstdint>

namespace lr {

inline constexpr unsigned apiVersion = 1;

// Input devices and the RetroPad's buttons.
inline constexpr unsigned deviceNone = 0;
inline constexpr unsigned deviceJoypad = 1;
inline constexpr unsigned devicePointer = 6;

enum Joypad : unsigned {
    padB = 0,
    padY = 1,
    padSelect = 2,
    padStart = 3,
    padUp = 4,
    padDown = 5,
    padLeft = 6,
    padRight = 7,
    padA = 8,
    padX = 9,
    padL = 10,
    padR = 11,
    padL2 = 12,
    padR2 = 13,
    padL3 = 14,
    padR3 = 15,
};
// Asked as the id with index 0: every button at once, bit n for button n.
inline constexpr unsigned padMask = 256;

// The pointer: a position from -0x7FFF (left, top) to 0x7FFF (right, bottom)
// of the picture shown, and whether it is pressed.
inline constexpr unsigned pointerX = 0;
inline constexpr unsigned pointerY = 1;
inline constexpr unsigned pointerPressed = 2;

// retro_get_memory_data / _size.
inline constexpr unsigned memorySaveRAM = 0;
inline constexpr unsigned memorySystemRAM = 2;

inline constexpr unsigned regionNTSC = 0;

enum PixelFormat : int { pixel0RGB1555 = 0, pixelXRGB8888 = 1, pixelRGB565 = 2 };

enum LogLevel : int { logDebug = 0, logInfo = 1, logWarn = 2, logError = 3 };

// Environment commands.
inline constexpr unsigned envExperimental = 0x10000;
inline constexpr unsigned envSetMessage = 6;
inline constexpr unsigned envSetPerformanceLevel = 8;
inline constexpr unsigned envSetPixelFormat = 10;
inline constexpr unsigned envSetInputDescriptors = 11;
inline constexpr unsigned envGetVariable = 15;
inline constexpr unsigned envSetVariables = 16;
inline constexpr unsigned envGetVariableUpdate = 17;
inline constexpr unsigned envSetSupportNoGame = 18;
inline constexpr unsigned envGetLogInterface = 27;
inline constexpr unsigned envGetSaveDirectory = 31;
inline constexpr unsigned envSetControllerInfo = 35;
inline constexpr unsigned envSetMemoryMaps = 36 | envExperimental;
inline constexpr unsigned envSetGeometry = 37;
inline constexpr unsigned envSetSupportAchievements = 42 | envExperimental;
inline constexpr unsigned envSetSerializationQuirks = 44;
inline constexpr unsigned envGetInputBitmasks = 51 | envExperimental;
inline constexpr unsigned envGetCoreOptionsVersion = 52;
inline constexpr unsigned envSetCoreOptions = 53;
inline constexpr unsigned envSetCoreOptionsV2 = 67;
inline constexpr unsigned envSetVariable = 70;

// Save states: the size never changes while a game is loaded.
inline constexpr uint64_t quirkSingleSession = 1u << 1;

// Memory descriptor flags.
inline constexpr uint64_t memdescSystemRAM = 1u << 2;

extern "C" {

using EnvironmentFn = bool (*)(unsigned cmd, void* data);
using VideoRefreshFn = void (*)(const void* data, unsigned width, unsigned height, size_t pitch);
using AudioSampleFn = void (*)(int16_t left, int16_t right);
using AudioSampleBatchFn = size_t (*)(const int16_t* data, size_t frames);
using InputPollFn = void (*)();
using InputStateFn = int16_t (*)(unsigned port, unsigned device, unsigned index, unsigned id);
using LogPrintfFn = void (*)(LogLevel level, const char* fmt, ...);

struct SystemInfo {
    const char* library_name;
    const char* library_version;
    const char* valid_extensions;  // separated by '|'
    bool need_fullpath;
    bool block_extract;
};

struct GameGeometry {
    unsigned base_width, base_height;
    unsigned max_width, max_height;
    float aspect_ratio;
};

struct SystemTiming {
    double fps;
    double sample_rate;
};

struct SystemAVInfo {
    GameGeometry geometry;
    SystemTiming timing;
};

struct GameInfo {
    const char* path;
    const void* data;
    size_t size;
    const char* meta;
};

struct Message {
    const char* msg;
    unsigned frames;
};

struct LogCallback {
    LogPrintfFn log;
};

struct InputDescriptor {
    unsigned port, device, index, id;
    const char* description;
};

struct ControllerDescription {
    const char* desc;
    unsigned id;
};

struct ControllerInfo {
    const ControllerDescription* types;
    unsigned num_types;
};

struct Variable {
    const char* key;
    const char* value;
};

inline constexpr size_t optionValuesMax = 128;

struct OptionValue {
    const char* value;
    const char* label;
};

// Version 1 of the core options.
struct OptionDefinition {
    const char* key;
    const char* desc;
    const char* info;
    OptionValue values[optionValuesMax];
    const char* default_value;
};

// Version 2: categories and categorised texts.
struct OptionCategory {
    const char* key;
    const char* desc;
    const char* info;
};

struct OptionV2Definition {
    const char* key;
    const char* desc;
    const char* desc_categorized;
    const char* info;
    const char* info_categorized;
    const char* category_key;
    OptionValue values[optionValuesMax];
    const char* default_value;
};

struct OptionsV2 {
    OptionCategory* categories;
    OptionV2Definition* definitions;
};

struct MemoryDescriptor {
    uint64_t flags;
    void* ptr;
    size_t offset;
    size_t start;
    size_t select;
    size_t disconnect;
    size_t len;
    const char* addrspace;
};

struct MemoryMap {
    const MemoryDescriptor* descriptors;
    unsigned num_descriptors;
};

}  // extern "C"

}  // namespace lr
