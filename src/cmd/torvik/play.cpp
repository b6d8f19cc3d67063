#include "cmd/torvik/play.h"

#include <optional>

#include "cabinet/cabinet.h"
#include "cabinet/discovery.h"
#include "cmd/torvik/errapp.h"
#include "cmd/torvik/log.h"
#include "platform/recorder.h"
#include "platform/replay.h"
#include "platform/sdl/display.h"
#include "platform/sdl/window.h"

namespace torvik {

int Play(const RunOptions& o, std::unique_ptr<assets::ROMs> roms) {
    const cabinet::Options& opts = o.Cabinet;
    // Without a display nothing would ever show: say so before anything runs.
    if (auto display = platform::sdl::CheckDisplay(); !display) {
        LogLine(display.error() + "; use --headless for runs without a window");
        return 1;
    }
    std::optional<platform::Script> script;
    if (!o.Replay.empty()) {
        auto s = platform::LoadScript(o.Replay);
        if (!s) {
            LogLine(s.error());
            return 1;
        }
        script = std::move(*s);
    }
    // The window object comes first, as the cabinet is built on it, but
    // nothing shows until a run starts: the ROM set is read before the main
    // window is set up, and the error window takes its place on failure.
    auto real = platform::sdl::NewWindow();
    // A replay feeds the cabinet the script's input through the real window.
    std::optional<platform::ReplayWindow> replay;
    if (script) replay.emplace(*real, *script);
    platform::Window& win = replay ? static_cast<platform::Window&>(*replay) : *real;
    auto made =
        roms ? cabinet::Cabinet::NewWithROMs(win, std::move(roms), opts.Classic, opts.Plus, nullptr, false)
             : cabinet::Cabinet::New(win, opts.Archives, opts.Classic, opts.Plus, nullptr, false);
    if (!made)
        return showError(*real, made.error(),
                         o.Demo || !opts.Archives.empty() ? std::vector<std::string>{} : cabinet::searchDirs());
    cabinet::Cabinet& cab = **made;

    std::optional<platform::Recorder> rec;
    if (script || !o.Record.empty()) {
        // Fast-forward must run as many frames in the replay as it did while recording.
        cab.fastFrames = cabinet::replayFastFrames;
    }
    if (script) {
        if (auto dips = script->StartDips()) cab.SetStartBanks((*dips)[0], (*dips)[1], (*dips)[2]);
        cab.persist = false;
    }
    if (!o.Record.empty()) {
        auto opened = platform::Recorder::Open(o.Record, cab.Banks());
        if (!opened) {
            cab.Close();
            LogLine(opened.error());
            return 1;
        }
        rec.emplace(std::move(*opened));
    }
    std::optional<platform::RecordingGame> recording;
    if (rec) recording.emplace(win, *rec, cab);

    win.SetTitle("Torvik");
    win.SetSize(1152, 648);
    win.SetResizable(true);
    win.SetTPS(60);
    const platform::Status end = recording ? win.Run(*recording) : win.Run(cab);
    cab.Close();
    if (rec)
        if (auto closed = rec->Close(); !closed) LogLine(closed.error());
    if (end.IsFail()) {
        LogFatal(end.Text);
        return 1;
    }
    return 0;
}

}  // namespace torvik
