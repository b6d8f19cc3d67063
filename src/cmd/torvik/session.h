#pragma once
// The set-up the windowed and the headless run share: the cabinet's session
// from the command line, and the cabinet built from it.
#include <expected>
#include <memory>
#include <string>

#include "assets/roms.h"
#include "cabinet/cabinet.h"
#include "cmd/torvik/run_options.h"
#include "platform/script.h"

namespace torvik {

// The session o asks for. Headless runs and recordings fast-forward by a
// fixed frame count; replay, when given, is the loaded --replay script,
// whose start banks the session takes.
cabinet::Session RunSession(const RunOptions& o, const platform::Script* replay);

// The cabinet over roms when given (the built-in cartridge), otherwise over
// the session's archives.
std::expected<std::unique_ptr<cabinet::Cabinet>, std::string> BuildCabinet(platform::Window& win,
                                                                           const cabinet::Session& s,
                                                                           std::unique_ptr<assets::ROMs> roms);

}  // namespace torvik
