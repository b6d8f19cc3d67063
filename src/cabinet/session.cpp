/*
 * Fills in session records for the command line, recordings and replays, touching only the fields
 * each case settles; with neither switch given, View and Plus stay absent.
 */
#include "cabinet/session.h"

#include "cabinet/cabinet.h"

namespace cabinet {

Session SessionFor(const Options& opts) {
    Session s;
    s.Archives = opts.Archives;
    // Classic wins over plus.
    if (opts.Classic) {
        s.View = classicView;
        s.Plus = false;
    } else if (opts.Plus) {
        s.View = landscapeView;
        s.Plus = true;
    }
    return s;
}

void ForRecording(Session& s) { s.FastFrames = replayFastFrames; }

void ForReplay(Session& s, std::optional<std::array<uint8_t, 3>> startBanks) {
    ForRecording(s);
    s.StartBanks = startBanks;
    // Only ReadWrite is lowered, so a file set to Ignore stays unread.
    if (s.Settings == FileUse::ReadWrite) s.Settings = FileUse::Read;
    if (s.Stats == FileUse::ReadWrite) s.Stats = FileUse::Read;
}

}  // namespace cabinet
