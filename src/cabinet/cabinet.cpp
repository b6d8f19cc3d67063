// Building the cabinet, its quit request and its shutdown.
#include "cabinet/cabinet.h"

#include <climits>
#include <cmath>

#include "assets/loader.h"
#include "cabinet/discovery.h"
#include "cabinet/settings.h"
#include "snapshot/fingerprint.h"

namespace cabinet {

int soundRate(int outputSampleRate) {
    // Truncated, as each update must not carry more than a 60th of a second;
    // a rate that does not fit an int gives 0, which the board refuses.
    const double r = std::trunc(outputSampleRate * machineFPS / 60);
    return r > 0 && r <= INT_MAX ? static_cast<int>(r) : 0;
}

std::expected<std::unique_ptr<Cabinet>, std::string> Cabinet::New(platform::Window& win,
                                                                  const std::vector<std::string>& paths,
                                                                  bool classic, bool plus,
                                                                  platform::AudioContext* ctx,
                                                                  bool embedded) {
    const std::vector<std::string> found = paths.empty() ? FindROMs() : paths;
    auto roms = assets::Load(found);
    if (!roms) return std::unexpected(romProblem(roms.error(), found));
    return NewWithROMs(win, std::move(*roms), classic, plus, ctx, embedded);
}

std::expected<std::unique_ptr<Cabinet>, std::string> Cabinet::NewWithROMs(platform::Window& win,
                                                                          std::unique_ptr<assets::ROMs> roms,
                                                                          bool classic, bool plus,
                                                                          platform::AudioContext* ctx,
                                                                          bool embedded) {
    if (!roms) return std::unexpected("no ROM set");
    auto c = std::make_unique<Cabinet>();
    c->win = &win;
    c->roms = std::move(roms);

    // The platform allows one audio context per process: a host passes its own.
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

    c->b = board::Board::New(*c->roms);
    if (!c->b->SetRate(soundRate(rate))) return std::unexpected(badRate);

    // The saved banks go into the board before the DIP screen records the
    // values the game boots with.
    c->settingsFile = configFile("settings.json");
    c->statsFile = configFile("stats.json");
    c->romSet = snapshot::Fingerprint(*c->roms);
    if (const std::string states = configFile("states"); !states.empty())
        c->statesFolder = std::filesystem::path(states) / romSetName(c->romSet);
    c->shotsFolder = configFile("screenshots");
    const settings saved = c->settingsFile.empty() ? settings{} : loadSettings(c->settingsFile);
    if (saved.DSW1) c->b->DSW1 = bankByte(*saved.DSW1);
    if (saved.DSW2) c->b->DSW2 = bankByte(*saved.DSW2);
    if (saved.DSW3) c->b->DSW3 = bankByte(*saved.DSW3);

    c->gfx = board::NewGfx(c->roms->Tiles, c->roms->Sprites, c->roms->PROM);
    c->raw = canvas::Canvas(256, 224);
    c->up = canvas::Canvas(224, 256);
    c->hud = canvas::Canvas(224, 256);
    c->dipImg = canvas::Canvas(384, 216);
    c->land = canvas::Canvas(384, 216);

    // A quarter of a second of stereo sound at most between machine and loudspeaker.
    c->rng = std::make_unique<ring>(rate / 2);

    // Classic wins over plus.
    if (classic) {
        c->view = classicView;
        c->plus = false;
    } else if (plus) {
        c->view = landscapeView;
        c->plus = true;
    } else {
        c->view = saved.View;
        c->plus = saved.Plus;
    }
    c->embedded = embedded;

    c->buildDips();
    if (!c->statsFile.empty()) c->tr.Load(c->statsFile);
    c->tr.Attach(*c->b);
    saveControls(c->controlsNow(), c->between);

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
        b->Reset();
        // The restarted machine reads the switches as they are now.
        dip.Snapshot();
        tr.Active = false;
        return platform::Status::Ok();
    }
    return platform::Status::Terminate();
}

}  // namespace cabinet
