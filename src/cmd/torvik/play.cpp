#include "cmd/torvik/play.h"

#include <optional>

#include "cabinet/cabinet.h"
#include "cabinet/discovery.h"
#include "cmd/torvik/errapp.h"
#include "cmd/torvik/log.h"
#include "cmd/torvik/session.h"
#include "platform/recorder.h"
#include "platform/replay.h"
#include "platform/sdl/display.h"
#include "platform/sdl/window.h"

namespace torvik {

int Play(const RunOptions& o, std::unique_ptr<assets::ROMs> roms) {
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
    auto made = BuildCabinet(win, RunSession(o, script ? &*script : nullptr), std::move(roms));
    if (!made)
        return showError(*real, made.error(),
                         o.Demo || !o.Cabinet.Archives.empty() ? std::vector<std::string>{} : cabinet::searchDirs());
    cabinet::Cabinet& cab = **made;

    std::optional<platform::Recorder> rec;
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
