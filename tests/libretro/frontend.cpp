/*
 * Runs a libretro core inside a test: it opens the shared library, finds the core's entry points
 * by name and installs plain C callbacks. Those callbacks have no user argument, so they reach the
 * Frontend through one file-wide pointer. A test constructs the object, calls Load, then Run.
 * While the core runs, its pictures, sound and logs are stored in the public fields, and its input
 * queries are answered from them. Environment commands all go through one switch, which also
 * settles the pixel format and the form of the options.
 */
#include "libretro/frontend.h"

#include <dlfcn.h>

#include <cstdarg>
#include <cstdio>

namespace lrtest {

namespace {

// Destroying any Frontend sets this to null, so the lifetimes of two must not overlap.
Frontend* current = nullptr;

bool onEnvironment(unsigned cmd, void* data) { return current && current->environment(cmd, data); }
void onVideo(const void* data, unsigned w, unsigned h, size_t pitch) {
    // In libretro a null picture means the last frame is repeated, so the stored one stays.
    if (!current || !data) return;
    current->width = w;
    current->height = h;
    current->picture.resize(size_t{w} * h);
    for (unsigned y = 0; y < h; y++) {
        // pitch counts bytes and may exceed w * 4, so the row is found in bytes before the cast.
        // With w 384 and pitch 2048, row 1 starts at byte 2048 and lands at index 384.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(data) + y * pitch);
        std::copy(row, row + w, current->picture.begin() + static_cast<std::ptrdiff_t>(y * w));
    }
}
void onSample(int16_t l, int16_t r) {
    current->sound.push_back(l);
    current->sound.push_back(r);
}
size_t onBatch(const int16_t* data, size_t frames) {
    // A frame is one left and one right sample: 3 frames append 6 values.
    current->sound.insert(current->sound.end(), data, data + frames * 2);
    return frames;
}
// Nothing to latch here: Run changes pads only between frames.
void onPoll() {}
int16_t onInput(unsigned port, unsigned device, unsigned index, unsigned id) {
    return current ? current->inputState(port, device, index, id) : 0;
}
void onLog(lr::LogLevel, const char* fmt, ...) {
    char text[1024];
    va_list args;
    va_start(args, fmt);
    // Longer messages are cut to 1023 characters and still terminated.
    std::vsnprintf(text, sizeof text, fmt, args);
    va_end(args);
    if (current) current->logs.emplace_back(text);
}

}  // namespace

template <typename F>
F Frontend::sym(const char* name) {
    void* p = lib_ ? dlsym(lib_, name) : nullptr;
    // Only the first failure is kept, so a dlopen message is not replaced by the lookups that fail
    // after it.
    if (!p && error_.empty()) error_ = std::string("missing ") + name;
    return reinterpret_cast<F>(p);
}

Frontend::Frontend() {
    // Set before the callbacks are installed, because a core may send commands from within
    // retro_set_environment; with a null pointer they would be refused.
    current = this;
    // RTLD_NOW makes an unresolved symbol fail here instead of in the middle of a run.
    lib_ = dlopen(corePath.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (!lib_) {
        error_ = dlerror();
        return;
    }
    sym<void (*)(lr::EnvironmentFn)>("retro_set_environment")(onEnvironment);
    sym<void (*)(lr::VideoRefreshFn)>("retro_set_video_refresh")(onVideo);
    sym<void (*)(lr::AudioSampleFn)>("retro_set_audio_sample")(onSample);
    sym<void (*)(lr::AudioSampleBatchFn)>("retro_set_audio_sample_batch")(onBatch);
    sym<void (*)(lr::InputPollFn)>("retro_set_input_poll")(onPoll);
    sym<void (*)(lr::InputStateFn)>("retro_set_input_state")(onInput);
    sym<void (*)()>("retro_init")();
}

Frontend::~Frontend() {
    if (lib_) {
        // The game goes before retro_deinit and the library last; current is cleared after that,
        // since the core may still log or query while shutting down.
        Unload();
        sym<void (*)()>("retro_deinit")();
        dlclose(lib_);
    }
    current = nullptr;
}

bool Frontend::Load(const std::string& content) {
    // The environment is set again before each game, as front-ends do.
    sym<void (*)(lr::EnvironmentFn)>("retro_set_environment")(onEnvironment);
    // Only the path is given, no data, so the core has to open the file itself.
    lr::GameInfo game{content.c_str(), nullptr, 0, nullptr};
    loaded_ = sym<bool (*)(const lr::GameInfo*)>("retro_load_game")(content.empty() ? nullptr : &game);
    frame_ = 0;
    return loaded_;
}

void Frontend::Unload() {
    if (loaded_) sym<void (*)()>("retro_unload_game")();
    loaded_ = false;
}

// Script frames count from Load, not from this call: after Run(10), an event for frame 12 is
// applied before the third frame of the next Run. Events for frames already past are skipped.
void Frontend::Run(int frames, const std::vector<PadEvent>& script) {
    auto run = sym<void (*)()>("retro_run");
    for (int i = 0; i < frames; i++, frame_++) {
        for (const PadEvent& e : script) {
            if (e.frame != frame_) continue;
            const auto bit = static_cast<uint16_t>(1u << e.button);
            // Other buttons keep their state: with pads at 0x0001, pressing button 3 gives 0x0009
            // and releasing it gives 0x0001 again.
            pads[e.port] = static_cast<uint16_t>(e.down ? pads[e.port] | bit : pads[e.port] & ~bit);
        }
        run();
    }
}

lr::SystemInfo Frontend::Info() const {
    lr::SystemInfo info{};
    // sym may write error_, so the const methods call dlsym directly.
    reinterpret_cast<void (*)(lr::SystemInfo*)>(dlsym(lib_, "retro_get_system_info"))(&info);
    return info;
}

lr::SystemAVInfo Frontend::AVInfo() const {
    lr::SystemAVInfo info{};
    reinterpret_cast<void (*)(lr::SystemAVInfo*)>(dlsym(lib_, "retro_get_system_av_info"))(&info);
    return info;
}

size_t Frontend::SerializeSize() const {
    return reinterpret_cast<size_t (*)()>(dlsym(lib_, "retro_serialize_size"))();
}

std::vector<uint8_t> Frontend::Serialize() const {
    std::vector<uint8_t> out(SerializeSize());
    // An empty result means the core refused to save its state.
    if (!reinterpret_cast<bool (*)(void*, size_t)>(dlsym(lib_, "retro_serialize"))(out.data(), out.size()))
        out.clear();
    return out;
}

bool Frontend::Unserialize(const std::vector<uint8_t>& state) const {
    return reinterpret_cast<bool (*)(const void*, size_t)>(dlsym(lib_, "retro_unserialize"))(state.data(),
                                                                                             state.size());
}

std::vector<uint8_t> Frontend::SystemRAM() const {
    auto data = reinterpret_cast<void* (*)(unsigned)>(dlsym(lib_, "retro_get_memory_data"))(lr::memorySystemRAM);
    auto size = reinterpret_cast<size_t (*)(unsigned)>(dlsym(lib_, "retro_get_memory_size"))(lr::memorySystemRAM);
    if (!data) return {};
    // The bytes are copied, so later frames do not change a snapshot already taken.
    const auto* bytes = static_cast<const uint8_t*>(data);
    return {bytes, bytes + size};
}

void Frontend::Reset() const { reinterpret_cast<void (*)()>(dlsym(lib_, "retro_reset"))(); }

bool Frontend::environment(unsigned cmd, void* data) {
    switch (cmd) {
        case lr::envSetSupportNoGame:
            noGame = *static_cast<const bool*>(data);
            return true;
        case lr::envGetLogInterface:
            static_cast<lr::LogCallback*>(data)->log = onLog;
            return true;
        case lr::envSetMessage:
            messages.emplace_back(static_cast<const lr::Message*>(data)->msg);
            return true;
        case lr::envGetSaveDirectory:
            *static_cast<const char**>(data) = saveDir.empty() ? nullptr : saveDir.c_str();
            return !saveDir.empty();
        case lr::envSetPixelFormat:
            pixelFormat = *static_cast<const int*>(data);
            // onVideo reads 32-bit pixels, so any other format is refused, though still recorded.
            return pixelFormat == lr::pixelXRGB8888;
        case lr::envGetCoreOptionsVersion:
            *static_cast<unsigned*>(data) = optionsVersion;
            return true;
        case lr::envSetCoreOptionsV2: {
            // A refusal makes the core fall back to an older form: optionsVersion 1 accepts
            // envSetCoreOptions, while 0 leaves only envSetVariables.
            if (optionsVersion < 2) return false;
            optionsInterface = 2;
            optionKeys.clear();
            for (auto* d = static_cast<const lr::OptionsV2*>(data)->definitions; d->key; d++) {
                optionKeys.emplace_back(d->key);
                // try_emplace keeps a value the test set before the core declared its options.
                vars.try_emplace(d->key, d->default_value);
            }
            return true;
        }
        case lr::envSetCoreOptions: {
            if (optionsVersion < 1) return false;
            optionsInterface = 1;
            optionKeys.clear();
            for (auto* d = static_cast<const lr::OptionDefinition*>(data); d->key; d++) {
                optionKeys.emplace_back(d->key);
                vars.try_emplace(d->key, d->default_value);
            }
            return true;
        }
        case lr::envSetVariables: {
            optionsInterface = 0;
            optionKeys.clear();
            for (auto* v = static_cast<const lr::Variable*>(data); v->key; v++) {
                optionKeys.emplace_back(v->key);
                // "Description; default|other|...".
                std::string text = v->value, first = text.substr(text.find("; ") + 2);
                // "Scale; 1x|2x" leaves "1x|2x" in first, and "1x" is stored; without a bar the
                // whole text is the default.
                vars.try_emplace(v->key, first.substr(0, first.find('|')));
            }
            return true;
        }
        case lr::envGetVariable: {
            auto* v = static_cast<lr::Variable*>(data);
            auto it = vars.find(v->key);
            // The pointer stays valid until this option's value changes; adding other options does
            // not move it.
            v->value = it == vars.end() ? nullptr : it->second.c_str();
            return it != vars.end();
        }
        case lr::envGetVariableUpdate:
            *static_cast<bool*>(data) = varsChanged;
            // Cleared on reading, so each change is reported once.
            varsChanged = false;
            return true;
        case lr::envSetVariable: {
            const auto* v = static_cast<const lr::Variable*>(data);
            if (!v || !v->key || !v->value) return false;
            setVariables.emplace_back(v->key, v->value);
            // varsChanged is left alone, so the core is not notified of its own change.
            vars[v->key] = v->value;
            return true;
        }
        case lr::envSetGeometry:
            geometries.push_back(*static_cast<const lr::GameGeometry*>(data));
            return true;
        case lr::envSetMemoryMaps: {
            const auto* map = static_cast<const lr::MemoryMap*>(data);
            memory.assign(map->descriptors, map->descriptors + map->num_descriptors);
            return true;
        }
        // Answering true promises that inputState understands padMask.
        case lr::envGetInputBitmasks:
            return true;
        case lr::envSetInputDescriptors:
        case lr::envSetControllerInfo:
        case lr::envSetSupportAchievements:
            return true;
        default:
            return false;
    }
}

int16_t Frontend::inputState(unsigned port, unsigned device, unsigned, unsigned id) const {
    if (device == lr::deviceJoypad && port < 2) {
        // padMask is not a button number, so it is handled before the shift. With pads at 0x0009
        // it returns 9, while id 3 gives 1 and id 1 gives 0.
        if (id == lr::padMask) return static_cast<int16_t>(pads[port]);
        return static_cast<int16_t>(pads[port] >> id & 1);
    }
    if (device == lr::devicePointer && port == 0) {
        if (id == lr::pointerX) return pointerX;
        if (id == lr::pointerY) return pointerY;
        if (id == lr::pointerPressed) return pointerDown ? 1 : 0;
    }
    return 0;
}

std::vector<uint8_t> RGBA(const std::vector<uint32_t>& xrgb) {
    std::vector<uint8_t> out;
    out.reserve(xrgb.size() * 4);
    for (uint32_t p : xrgb) {
        // The unused top byte is dropped: 0x00112233 becomes 11 22 33 FF.
        out.push_back(static_cast<uint8_t>(p >> 16));
        out.push_back(static_cast<uint8_t>(p >> 8));
        out.push_back(static_cast<uint8_t>(p));
        out.push_back(255);
    }
    return out;
}

std::vector<uint8_t> Bytes(const std::vector<int16_t>& samples) {
    std::vector<uint8_t> out;
    out.reserve(samples.size() * 2);
    for (int16_t s : samples) {
        // Going through unsigned keeps the bit pattern: -2 is 0xFFFE and is written as FE FF.
        const auto u = static_cast<uint16_t>(s);
        out.push_back(static_cast<uint8_t>(u));
        out.push_back(static_cast<uint8_t>(u >> 8));
    }
    return out;
}

}  // namespace lrtest
