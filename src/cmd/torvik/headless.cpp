#include "cmd/torvik/headless.h"

#include <fstream>
#include <optional>

#include "cabinet/cabinet.h"
#include "canvas/png.h"
#include "cmd/torvik/log.h"
#include "cmd/torvik/wav.h"
#include "platform/headless/window.h"
#include "platform/recorder.h"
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

int fail(const std::string& why) {
    LogLine(why);
    return 1;
}

}  // namespace

int RunHeadless(const RunOptions& o, std::unique_ptr<assets::ROMs> roms) {
    platform::Script script;
    const std::string& scriptPath = o.Replay.empty() ? o.Input : o.Replay;
    if (!scriptPath.empty()) {
        auto s = platform::LoadScript(scriptPath);
        if (!s) return fail(s.error());
        script = std::move(*s);
    }

    platform::headless::Window win;
    auto made = roms ? cabinet::Cabinet::NewWithROMs(win, std::move(roms), o.Cabinet.Classic, o.Cabinet.Plus)
                     : cabinet::Cabinet::New(win, o.Cabinet.Archives, o.Cabinet.Classic, o.Cabinet.Plus);
    if (!made) return fail(made.error());
    cabinet::Cabinet& cab = **made;
    // A headless run is a script's: fast-forward runs a fixed number of
    // frames per update, as recordings and replays need, never a time budget.
    cab.fastFrames = cabinet::replayFastFrames;
    if (!o.LoadState.empty()) {
        if (auto loaded = cab.LoadStateFile(o.LoadState); !loaded) {
            cab.Close();
            return fail(loaded.error());
        }
    }
    if (!o.Replay.empty()) {
        // A replay is not the user's session: it starts from the recording's
        // switches and leaves the settings and statistics files alone.
        if (auto dips = script.StartDips()) cab.SetStartBanks((*dips)[0], (*dips)[1], (*dips)[2]);
        cab.persist = false;
    }
    std::optional<platform::Recorder> rec;
    if (!o.Record.empty()) {
        auto opened = platform::Recorder::Open(o.Record, cab.Banks());
        if (!opened) {
            cab.Close();
            return fail(opened.error());
        }
        rec.emplace(std::move(*opened));
    }
    std::optional<platform::RecordingGame> recording;
    if (rec) recording.emplace(win, *rec, cab);
    platform::Game& game = recording ? static_cast<platform::Game&>(*recording) : cab;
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
            return fail(opened.error());
        }
    }

    platform::Held held;
    size_t next = 0;
    platform::Status st;
    for (int64_t u = 0; u < o.Frames; u++) {
        script.Apply(u, held, next);
        win.HoldAll(held);
        st = win.Step(game);
        if (!o.WAV.empty()) {
            // Every whole frame the ring holds, as the audio thread would take it.
            auto bytes = win.Audio().Pull(0, cab.rng->Frames() * 4);
            if (auto added = wav.Append(bytes); !added) {
                cab.Close();
                return fail(added.error());
            }
        }
        if (!st.IsOk()) break;
    }
    if (!o.PNG.empty() && !drawEach && !st.IsFail()) win.DrawNow(cab);
    std::expected<void, std::string> saved;
    if (!o.SaveState.empty() && !st.IsFail()) saved = cab.SaveStateFile(o.SaveState);
    cab.Close();

    if (st.IsFail()) return fail(st.Text);
    if (!saved) return fail(saved.error());
    if (rec)
        if (auto closed = rec->Close(); !closed) return fail(closed.error());
    if (!o.WAV.empty())
        if (auto closed = wav.Close(); !closed) return fail(closed.error());
    if (!o.PNG.empty() && (!cab.shown || !canvas::WritePNG(*cab.shown, o.PNG)))
        return fail(o.PNG + ": cannot be written");
    if (!o.RAM.empty() && !writeRAM(*cab.b, o.RAM)) return fail(o.RAM + ": cannot be written");
    return 0;
}

}  // namespace torvik
