// Building the cabinet, its quit request and its shutdown.
#include "cabinet/cabinet.h"

#include <climits>
#include <cmath>
#include <optional>

#include "assets/loader.h"
#include "cabinet/discovery.h"
#include "cabinet/settings.h"

namespace cabinet {

int soundRate(int outputSampleRate) {
    // Truncated, as each update must not carry more than a 60th of a second;
    // a rate that does not fit an int gives 0, which the board refuses.
    const double r = std::trunc(outputSampleRate * machineFPS / 60);
    return r > 0 && r <= INT_MAX ? static_cast<int>(r) : 0;
}

std::expected<std::unique_ptr<Cabinet>, std::string> Cabinet::New(platform::Window& win, const Session& s) {
    const std::vector<std::string> found = s.Archives.empty() ? FindROMs() : s.Archives;
    auto roms = assets::Load(found);
    if (!roms) return std::unexpected(romProblem(roms.error(), found));
    return NewWithROMs(win, std::move(*roms), s);
}

std::expected<std::unique_ptr<Cabinet>, std::string> Cabinet::NewWithROMs(platform::Window& win,
                                                                          std::unique_ptr<assets::ROMs> roms,
                                                                          const Session& s) {
    if (!roms) return std::unexpected("no ROM set");
    auto c = std::make_unique<Cabinet>();
    c->win = &win;

    // The platform allows one audio context per process: a host passes its own.
    platform::AudioContext* ctx = s.Audio;
    if (!ctx) {
        auto made = win.NewAudioContext(outputRate);
        if (!made) return std::unexpected(made.error());
        if (!*made) return std::unexpected("no audio output");
        c->ownCtx = std::move(*made);
        ctx = c->ownCtx.get();
    }
    const int rate = ctx->SampleRate();
    // Above maxOutputRate the board would fall behind the loudspeaker, and
    // the ring's room grows with the rate.
    const std::string badRate = "audio output rate " + std::to_string(rate) +
                                " Hz is not usable: the machine's sound serves 1 to " +
                                std::to_string(maxOutputRate) + " Hz";
    if (rate < 1 || rate > maxOutputRate) return std::unexpected(badRate);
    c->rate = rate;
    if (!c->machine.Open(std::move(roms), soundRate(rate))) return std::unexpected(badRate);

    // The saved banks go into the machine before the DIP screen records the
    // values the game boots with.
    c->files = Persistence(s, c->machine.Fingerprint());
    const settings saved = c->files.LoadSettings();
    const std::array<std::optional<int>, 3> savedBanks{saved.DSW1, saved.DSW2, saved.DSW3};
    for (int i = 0; i < 3; ++i)
        if (const auto& v = savedBanks[static_cast<std::size_t>(i)]) c->machine.SetBank(i, bankByte(*v));

    // A quarter of a second of stereo sound at most between machine and loudspeaker.
    c->rng = std::make_unique<ring>(rate / 2);

    c->view = s.View.value_or(saved.View) == classicView ? classicView : landscapeView;
    c->plus = s.Plus.value_or(saved.Plus);
    c->embedded = s.Embedded;
    c->timing.SetFastFrames(s.FastFrames);

    c->buildDips();
    c->files.LoadStats(c->tr);
    c->tr.Attach(c->machine.Board());
    c->timing.Begin(c->ctl);
    if (s.StartBanks) {
        // A replay's start line: the machine starts with them.
        c->machine.SetBanks(*s.StartBanks);
        c->dip.Snapshot();
    }

    auto player = ctx->NewPlayer(*c->rng);
    if (!player) return std::unexpected(player.error());
    if (!*player) return std::unexpected("no audio player");
    c->player = std::move(*player);
    c->player->SetBufferSize(playerBuffer);
    c->player->Play();
    return c;
}

Cabinet::~Cabinet() { stopAudio(); }

void Cabinet::stopAudio() {
    if (!player) return;
    player->Pause();
    player->Close();
    player.reset();
}

void Cabinet::Close() {
    stopAudio();
    saveStats();
    saveSettings();
}

platform::Status Cabinet::quit() {
    // A host's quit during a game ends the game, not the host's session.
    if (embedded && tr.Active) {
        machine.Reset();
        // The restarted machine reads the switches as they are now.
        dip.Snapshot();
        tr.Active = false;
        return platform::Status::Ok();
    }
    return platform::Status::Terminate();
}

Cabinet::Inside Cabinet::Look() const {
    return Inside{
        .Machine = machine.Board(),
        .Dips = dip,
        .Stats = tr,
        .Controls = ctl.State(),
        .Toast = presenter.Toast(),
        .ToastLeft = presenter.ToastLeft(),
        .Paused = timing.Paused(),
        .Updates = frames,
        .ButtonHover = hoverBtn,
        .Idle = idle,
        .Mouse = {mouseX, mouseY},
        .Scale = presenter.Scale(),
        .Offset = presenter.Offset(),
        .Showing = presenter.Showing(),
        .RewindKept = timing.RewindKept(),
        .AudioPlaying = player != nullptr,
        .Embedded = embedded,
    };
}

}  // namespace cabinet
