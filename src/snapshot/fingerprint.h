#pragma once
// The name a snapshot gives its ROM set: a hash of every image and of the
// alternate-name flag, so a state is never loaded over other program code.
#include <cstdint>

#include "assets/roms.h"

namespace snapshot {

// 64-bit FNV-1a; hashes about 115 KB, so compute it once per ROM set.
uint64_t Fingerprint(const assets::ROMs& roms);

}  // namespace snapshot
