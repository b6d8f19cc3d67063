// ROM archives into the loader: whatever the bytes, a load ends with the
// ROMs or an error, within the archive's bounds.
#include <cstddef>
#include <cstdint>

#include "assets/loader.h"
#include "scratch.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const fuzzing::Scratch scratch;
    const std::string path = scratch.Write("set.zip", {data, size});
    auto loaded = assets::Load({path});
    if (!loaded && assets::Text(loaded.error()).empty()) __builtin_trap();
    return 0;
}
