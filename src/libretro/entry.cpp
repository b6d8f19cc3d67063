// The libretro entry points. The interface is a set of free functions over
// one core per loaded library, so this file holds the one instance the
// front-end drives; everything else is in Core.
#include <cstring>
#include <memory>
#include <optional>

#include "board/dips.h"
#include "libretro/core.h"
#include "libretro/input.h"
#include "version.h"

#define TORVIK_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

using namespace libretro;

// core is declared last and so destroyed first when the library unloads, before the options and
// callbacks it was constructed from.
struct instance {
    Frontend fe;
    std::optional<Options> options;
    std::unique_ptr<Core> core;
};
// The libretro interface keeps its state behind free functions; this is it.
instance the;

// The version with a terminating zero, for the C interface.
const std::string versionText{torvik::version};

// Runs on each retro_set_environment call, so it has to bear repetition: what it sends again is
// the same static tables and the same options.
void setupEnvironment() {
    bool yes = true;
    the.fe.env(lr::envSetSupportNoGame, &yes);
    lr::LogCallback log{nullptr};
    // A front-end that declines the log interface leaves a null log pointer here.
    the.fe.log = the.fe.env(lr::envGetLogInterface, &log) ? log.log : nullptr;
    static constexpr lr::ControllerDescription pads[] = {{"RetroPad", lr::deviceJoypad}};
    // Two ports with one device type each; the {nullptr, 0} entry ends the list.
    static constexpr lr::ControllerInfo ports[] = {{pads, 1}, {pads, 1}, {nullptr, 0}};
    the.fe.env(lr::envSetControllerInfo, const_cast<lr::ControllerInfo*>(ports));
    the.fe.env(lr::envSetInputDescriptors, const_cast<lr::InputDescriptor*>(Descriptors()));
    // Built once and in place, because the option tables hold pointers into the object's own
    // strings and it can't be copied. A second call only announces it again.
    if (!the.options) the.options.emplace(board::Dips());
    the.options->Announce(the.fe.env);
}

}  // namespace

TORVIK_EXPORT unsigned retro_api_version() { return lr::apiVersion; }

TORVIK_EXPORT void retro_set_environment(lr::EnvironmentFn env) {
    // Must be stored first: setupEnvironment makes all its calls through the.fe.env.
    the.fe.env = env;
    setupEnvironment();
}
TORVIK_EXPORT void retro_set_video_refresh(lr::VideoRefreshFn f) { the.fe.video = f; }
TORVIK_EXPORT void retro_set_audio_sample(lr::AudioSampleFn f) { the.fe.sample = f; }
TORVIK_EXPORT void retro_set_audio_sample_batch(lr::AudioSampleBatchFn f) { the.fe.batch = f; }
TORVIK_EXPORT void retro_set_input_poll(lr::InputPollFn f) { the.fe.poll = f; }
TORVIK_EXPORT void retro_set_input_state(lr::InputStateFn f) { the.fe.state = f; }

TORVIK_EXPORT void retro_init() {}
// Resetting an empty pointer does nothing, so this may follow retro_unload_game. The options stay
// for a later load.
TORVIK_EXPORT void retro_deinit() { the.core.reset(); }

TORVIK_EXPORT void retro_get_system_info(lr::SystemInfo* info) {
    *info = {};
    info->library_name = "Torvik";
    info->library_version = versionText.c_str();
    info->valid_extensions = "zip";
    // The loader reads the archive itself, by its path.
    info->need_fullpath = true;
    // Keeps the front-end from unpacking the zip, so that the path passed to retro_load_game names
    // the archive itself.
    info->block_extract = true;
}

TORVIK_EXPORT void retro_get_system_av_info(lr::SystemAVInfo* info) {
    // With no core to ask, the fixed landscape geometry and rates stand in.
    if (the.core) {
        *info = the.core->AVInfo();
    } else {
        *info = {{landscapeW, landscapeH, maxW, maxH, float(landscapeW) / landscapeH}, {fps, sampleRate}};
    }
}

TORVIK_EXPORT void retro_set_controller_port_device(unsigned, unsigned) {}

TORVIK_EXPORT bool retro_load_game(const lr::GameInfo* game) {
    // Core is built from both, and both come from retro_set_environment, so that call has to
    // precede a load.
    if (!the.fe.env || !the.options) return false;
    the.core = std::make_unique<Core>(the.fe, *the.options);
    // A null game, a null path and an empty path all become nullptr, the start without content
    // that setupEnvironment declares as supported.
    const char* path = game && game->path && *game->path ? game->path : nullptr;
    if (!the.core->Load(path)) {
        // Dropping the failed core makes the other entry points treat it as no game: they test the
        // pointer and nothing else.
        the.core.reset();
        return false;
    }
    return true;
}

TORVIK_EXPORT bool retro_load_game_special(unsigned, const lr::GameInfo*, size_t) { return false; }
TORVIK_EXPORT void retro_unload_game() { the.core.reset(); }
TORVIK_EXPORT unsigned retro_get_region() { return lr::regionNTSC; }

TORVIK_EXPORT void retro_run() {
    if (the.core) the.core->Run();
}
TORVIK_EXPORT void retro_reset() {
    if (the.core) the.core->Reset();
}

TORVIK_EXPORT size_t retro_serialize_size() { return the.core ? the.core->StateSize() : 0; }
TORVIK_EXPORT bool retro_serialize(void* data, size_t size) {
    return the.core && the.core->Serialize(data, size);
}
TORVIK_EXPORT bool retro_unserialize(const void* data, size_t size) {
    return the.core && the.core->Unserialize(data, size);
}

TORVIK_EXPORT void retro_cheat_reset() {}
TORVIK_EXPORT void retro_cheat_set(unsigned, bool, const char*) {}

// Uses the same test as retro_get_memory_size, so a null pointer for want of a core or for another
// id goes with size 0. Change both together.
TORVIK_EXPORT void* retro_get_memory_data(unsigned id) {
    return the.core && id == lr::memorySystemRAM ? the.core->SystemRAM() : nullptr;
}
TORVIK_EXPORT size_t retro_get_memory_size(unsigned id) {
    return the.core && id == lr::memorySystemRAM ? ramBytes : 0;
}
