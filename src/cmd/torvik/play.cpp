#include "cmd/torvik/play.h"

#include "cabinet/cabinet.h"
#include "cmd/torvik/errapp.h"
#include "cmd/torvik/log.h"
#include "platform/sdl/window.h"

namespace torvik {

int Play(const RunOptions& o, std::unique_ptr<assets::ROMs> roms) {
    const cabinet::Options& opts = o.Cabinet;
    // The window object comes first, as the cabinet is built on it, but
    // nothing shows until a run starts: the ROM set is read before the main
    // window is set up, and the error window takes its place on failure.
    auto win = platform::sdl::NewWindow();
    auto cab =
        roms ? cabinet::Cabinet::NewWithROMs(*win, std::move(roms), opts.Classic, opts.Plus, nullptr, false)
             : cabinet::Cabinet::New(*win, opts.Archives, opts.Classic, opts.Plus, nullptr, false);
    if (!cab) return showError(*win, cab.error());

    win->SetTitle("Torvik");
    win->SetSize(1152, 648);
    win->SetResizable(true);
    win->SetTPS(60);
    const platform::Status end = win->Run(**cab);
    (*cab)->Close();
    if (end.IsFail()) {
        LogFatal(end.Text);
        return 1;
    }
    return 0;
}

}  // namespace torvik
