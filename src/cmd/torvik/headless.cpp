#include "cmd/torvik/headless.h"

#include <fstream>

#include "cabinet/cabinet.h"
#include "canvas/png.h"
#include "cmd/torvik/wav.h"
#include "platform/headless/window.h"
#include "platform/script.h"

namespace torvik {

namespace {

// The machine's RAM in address order: 0x2800, 0x3000, 0x3800, 0x3C00, 1 KiB each.
bool writeRAM(const board::Board& b, const std::string& path) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    for (const auto* area : {&b.SpriteRAM[0], &b.SpriteRAM[1], &b.ColorRAM, &b.VideoRAM})
        out.write(reinterpret_cast<const char*>(area->data()), static_cast<std::streamsize>(area->size()));
    out.close();
    return !out.fail();
}

bool usesPointer(const platform::Script& s) {
    for (const auto& e : s.Events) {
        using K = platform::ScriptEvent::Kind;
        if (e.What == K::Mouse || e.What == K::MouseDown || e.What == K::MouseUp || e.What == K::Touch)
            return true;
    }
    return false;
}

int fail(std::FILE* err, const std::string& why) {
    std::fprintf(err, "torvik: %s\n", OneLine(why).c_str());
    return 1;
}

}  // namespace

std::string OneLine(const std::string& text) {
    std::string out;
    bool pendingBlank = false;
    for (char c : text) {
        if (c == '\n' || c == '\r' || c == ' ' || c == '\t') {
            pendingBlank = !out.empty();
            continue;
        }
        if (pendingBlank) out += ' ';
        pendingBlank = false;
        out += c;
    }
    return out;
}

int RunHeadless(const RunOptions& o, std::unique_ptr<assets::ROMs> roms, std::FILE* err) {
    platform::Script script;
    if (!o.Input.empty()) {
        auto s = platform::LoadScript(o.Input);
        if (!s) return fail(err, s.error());
        script = std::move(*s);
    }

    platform::headless::Window win;
    auto made = roms ? cabinet::Cabinet::NewWithROMs(win, std::move(roms), o.Cabinet.Classic, o.Cabinet.Plus)
                     : cabinet::Cabinet::New(win, o.Cabinet.Archives, o.Cabinet.Classic, o.Cabinet.Plus);
    if (!made) return fail(err, made.error());
    cabinet::Cabinet& cab = **made;
    // The window the program opens, so that layouts and pointer positions mean the same.
    win.SetTitle("Torvik");
    win.SetSize(1152, 648);
    win.SetResizable(true);
    win.SetTPS(60);
    // Pictures cost time; a run draws each update only when a pointer in the
    // script needs the last draw's placement, and otherwise once at the end.
    const bool drawEach = usesPointer(script);
    win.SetDrawing(drawEach);

    WavWriter wav;
    if (!o.WAV.empty()) {
        if (auto opened = wav.Open(o.WAV, cab.ownCtx ? cab.ownCtx->SampleRate() : 48000); !opened) {
            cab.Close();
            return fail(err, opened.error());
        }
    }

    platform::Held held;
    size_t next = 0;
    platform::Status st;
    for (int64_t u = 0; u < o.Frames; u++) {
        script.Apply(u, held, next);
        win.HoldAll(held);
        st = win.Step(cab);
        if (!o.WAV.empty()) {
            // Every whole frame the ring holds, as the audio thread would take it.
            auto bytes = win.Audio().Pull(0, cab.rng->Frames() * 4);
            if (auto added = wav.Append(bytes); !added) {
                cab.Close();
                return fail(err, added.error());
            }
        }
        if (!st.IsOk()) break;
    }
    if (!o.PNG.empty() && !drawEach && !st.IsFail()) win.DrawNow(cab);
    cab.Close();

    if (st.IsFail()) return fail(err, st.Text);
    if (!o.WAV.empty())
        if (auto closed = wav.Close(); !closed) return fail(err, closed.error());
    if (!o.PNG.empty() && (!cab.shown || !canvas::WritePNG(*cab.shown, o.PNG)))
        return fail(err, o.PNG + ": cannot be written");
    if (!o.RAM.empty() && !writeRAM(*cab.b, o.RAM)) return fail(err, o.RAM + ": cannot be written");
    return 0;
}

}  // namespace torvik
