/*
 * Derives the cabinet's session from the command line and builds the cabinet from it. The session
 * starts from the cabinet's own options and is then adjusted for recording and for replay.
 */
#include "cmd/torvik/session.h"

namespace torvik {

cabinet::Session RunSession(const RunOptions& o, const platform::Script* replay) {
    cabinet::Session s = cabinet::SessionFor(o.Cabinet);
    // A headless run is a script's: never a time budget.
    if (o.Headless || !o.Record.empty()) cabinet::ForRecording(s);
    // Recording during a replay applies both adjustments, this one last.
    if (replay) cabinet::ForReplay(s, replay->StartDips());
    return s;
}

std::expected<std::unique_ptr<cabinet::Cabinet>, std::string> BuildCabinet(platform::Window& win,
                                                                           const cabinet::Session& s,
                                                                           std::unique_ptr<assets::ROMs> roms) {
    // A null roms selects the session's archives; otherwise ownership of the set moves into the
    // call.
    return roms ? cabinet::Cabinet::NewWithROMs(win, std::move(roms), s) : cabinet::Cabinet::New(win, s);
}

}  // namespace torvik
