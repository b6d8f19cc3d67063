#pragma once
// Sound output through an SDL audio device: the device's own thread pulls
// 16-bit signed little-endian stereo frames from the player's reader.
#include <SDL.h>

#include <chrono>
#include <expected>
#include <memory>
#include <string>

#include "platform/platform.h"

namespace platform::sdl {

// Opens SDL's audio; there is one per process (SDL allows only one audio
// setup, so a second context while one is open is an error).
std::expected<std::unique_ptr<AudioContext>, std::string> newAudioContext(int sampleRate);

}  // namespace platform::sdl
