// The browser program: the cabinet on the web platform, started on the
// built-in cartridge, and the few calls the page makes into it. This is the
// one file of the web front-end that knows the cabinet.
#include <emscripten/emscripten.h>
#include <malloc.h>

#include <algorithm>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "board/board.h"
#include "cabinet/cabinet.h"
#include "cartridge/cartridge.h"
#include "platform/web/page.h"
#include "platform/web/window.h"

namespace {

struct app {
    platform::web::Window win{"#screen"};
    std::unique_ptr<cabinet::Cabinet> cab;
    std::string answer;  // the text the last call returns to the page
};

// The page's storage (IndexedDB) is mounted here by the page.
constexpr const char* folder = "/home/web_user/.config/torvik";

cabinet::Session session(std::vector<std::string> archives) {
    cabinet::Session s;
    s.Archives = std::move(archives);
    s.Folder = folder;
    // A browser tab is the host: quitting ends a game rather than the page.
    s.Embedded = true;
    return s;
}

void start(app& a, std::unique_ptr<cabinet::Cabinet> cab) {
    if (a.cab) {
        a.win.Stop();
        a.cab->Close();
    }
    a.cab = std::move(cab);
    a.win.Run(*a.cab);
}

}  // namespace

extern "C" {

// Opens the ROM set in the zip archives at paths (one a line, written by the
// page into the in-memory file system) in place of the running one; returns
// "" or the loader's message, and the running cabinet carries on when it fails.
EMSCRIPTEN_KEEPALIVE const char* torvik_open(app* a, const char* paths) {
    std::vector<std::string> archives;
    std::string_view rest = paths;
    while (!rest.empty()) {
        const size_t end = std::min(rest.find('\n'), rest.size());
        if (end > 0) archives.emplace_back(rest.substr(0, end));
        rest.remove_prefix(std::min(end + 1, rest.size()));
    }
    auto made = cabinet::Cabinet::New(a->win, session(std::move(archives)));
    a->answer = made ? "" : made.error();
    if (made) start(*a, std::move(*made));
    return a->answer.c_str();
}

// Stops the cabinet and saves what it saves on closing (the page is going away).
EMSCRIPTEN_KEEPALIVE void torvik_close(app* a) {
    if (!a->cab) return;
    a->win.Stop();
    a->cab->Close();
}

// For the tests: held, the clock runs no updates; step runs n and draws.
EMSCRIPTEN_KEEPALIVE void torvik_hold(app* a, int on) { a->win.SetHeld(on != 0); }
EMSCRIPTEN_KEEPALIVE int torvik_step(app* a, int n) { return a->win.Step(n).IsOk() ? 1 : 0; }

// For the memory check: bytes the program has allocated and not freed.
EMSCRIPTEN_KEEPALIVE double torvik_heap() { return static_cast<double>(mallinfo().uordblks); }

// For the benchmark page: milliseconds for n machine frames alone (what 0)
// or n updates each with its draw on the canvas (what 1).
EMSCRIPTEN_KEEPALIVE double torvik_bench(app* a, int what, int n) {
    if (what == 0) {
        const auto roms = cartridge::ROMs();
        const auto b = board::Board::New(*roms);
        b->SetRate(cabinet::soundRate(cabinet::outputRate));
        std::vector<float> samples;
        const double start = emscripten_get_now();
        for (int i = 0; i < n; i++) {
            b->RunFrame();
            b->DrainSamples(samples);
        }
        return emscripten_get_now() - start;
    }
    const double start = emscripten_get_now();
    for (int i = 0; i < n; i++) a->win.Step(1);
    return emscripten_get_now() - start;
}
}

int main() {
    // The program lives as long as the page: the browser calls into it
    // after main has returned.
    auto* a = new app;
    a->win.SetTitle("Torvik");
    a->win.SetTPS(60);
    a->win.OnEnd([a](const platform::Status& s) {
        a->answer = s.IsFail() ? s.Text : "";
        torvikEnded(a->answer.c_str());
    });
    auto made = cabinet::Cabinet::NewWithROMs(a->win, cartridge::ROMs(), session({}));
    if (!made) {
        torvikEnded(made.error().c_str());
        return 0;
    }
    start(*a, std::move(*made));
    torvikStarted(a);
    return 0;
}
