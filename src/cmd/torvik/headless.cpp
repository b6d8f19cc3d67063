/*
 * Runs the cabinet for a fixed number of updates on an in-memory window and writes the requested
 * files. The script, if one is named, is loaded first, then the cabinet is built and, when
 * recording, wrapped in a game that records. Each pass of the loop sets the held input, steps the
 * window and drains the sound. The save state is taken before the cabinet closes, while the
 * picture and the RAM are read after it. Failures leave through fail, which pairs a log line with
 * status 1.
 */
#include "cmd/torvik/headless.h"

#include <array>
#include <fstream>
#include <optional>

#include "files/path.h"

#include "cabinet/cabinet.h"
#include "canvas/png.h"
#include "cmd/torvik/log.h"
#include "cmd/torvik/session.h"
#include "cmd/torvik/wav.h"
#include "platform/headless/window.h"
#include "platform/recorder.h"
#include "platform/script.h"

namespace torvik {

namespace {

// The machine's RAM, as the cabinet gives it.
bool writeRAM(const cabinet::Cabinet& cab, const std::string& path) {
    std::array<uint8_t, cabinet::Cabinet::ramSize> ram;
    cab.CopyRAM(ram);
    std::ofstream out(files::Utf8Path(path), std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(ram.data()), static_cast<std::streamsize>(ram.size()));
    // Closing flushes what is still buffered, so a write that fails only then is caught by the
    // test below. A file that did not open also ends as a failure here, because the stream keeps
    // its error state.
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
    // ParseRunOptions refuses the two together, so at most one is set. With neither, the script
    // stays as default-constructed and is still applied on each update.
    const std::string& scriptPath = o.Replay.empty() ? o.Input : o.Replay;
    if (!scriptPath.empty()) {
        auto s = platform::LoadScript(scriptPath);
        if (!s) return fail(s.error());
        script = std::move(*s);
    }

    platform::headless::Window win;
    // Only a replay hands its script to the session; an --input script supplies input alone and
    // leaves the session's start banks as they are.
    const cabinet::Session session = RunSession(o, o.Replay.empty() ? nullptr : &script);
    auto made = BuildCabinet(win, session, std::move(roms));
    if (!made) return fail(made.error());
    cabinet::Cabinet& cab = **made;
    if (!o.LoadState.empty()) {
        if (auto loaded = cab.LoadStateFile(o.LoadState); !loaded) {
            cab.Close();
            return fail(loaded.error());
        }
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
    // Built over *rec and cab, so it is declared after both and destroyed before them.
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
        if (auto opened = wav.Open(o.WAV, cab.SampleRate()); !opened) {
            cab.Close();
            return fail(opened.error());
        }
    }

    platform::Held held;
    size_t next = 0;
    platform::Status st;
    // With --frames 3 the script is applied for updates 0, 1 and 2. held and next carry over from
    // one update to the next, so they live outside the loop.
    for (int64_t u = 0; u < o.Frames; u++) {
        script.Apply(u, held, next);
        win.HoldAll(held);
        st = win.Step(game);
        // A sound frame is two 16-bit samples, 4 bytes, so 100 waiting frames make a pull of 400
        // bytes.
        if (!o.WAV.empty()) {
            // Every whole frame the ring holds, as the audio thread would take it.
            auto bytes = win.Audio().Pull(0, cab.SoundFrames() * 4);
            if (auto added = wav.Append(bytes); !added) {
                cab.Close();
                return fail(added.error());
            }
        }
        // An end that is not a failure also stops the loop early; the outputs are then still
        // written and the status is 0.
        if (!st.IsOk()) break;
    }
    if (!o.PNG.empty() && !drawEach && !st.IsFail()) win.DrawNow(cab);
    // Starts out as success, so a run without --save-state passes the check below. An error is
    // kept until the cabinet has been closed.
    std::expected<void, std::string> saved;
    if (!o.SaveState.empty() && !st.IsFail()) saved = cab.SaveStateFile(o.SaveState);
    cab.Close();

    if (st.IsFail()) return fail(st.Text);
    if (!saved) return fail(saved.error());
    if (rec)
        if (auto closed = rec->Close(); !closed) return fail(closed.error());
    if (!o.WAV.empty())
        if (auto closed = wav.Close(); !closed) return fail(closed.error());
    if (!o.PNG.empty() && (!cab.Picture() || !canvas::WritePNG(*cab.Picture(), o.PNG)))
        return fail(o.PNG + ": cannot be written");
    if (!o.RAM.empty() && !writeRAM(cab, o.RAM)) return fail(o.RAM + ": cannot be written");
    return 0;
}

}  // namespace torvik
