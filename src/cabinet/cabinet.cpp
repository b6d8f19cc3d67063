// Building the cabinet, its quit request and its shutdown.
#include "cabinet/cabinet.h"

#include <climits>
#include <cmath>

#include "assets/loader.h"
#include "cabinet/discovery.h"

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

    c->b = board::Board::New(*c->roms);
    if (!c->b->SetRate(soundRate(rate)))
        return std::unexpected("audio output rate " + std::to_string(rate) + " Hz is not usable");

    // (The settings are read here and their switch banks stored into the
    // board, before anything records the banks the game boots with.)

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
        // (The settings' view and plus mode take this place.)
        c->view = landscapeView;
        c->plus = true;
    }
    c->embedded = embedded;

    // (The DIP screen is built here, over the banks as they now are, with its
    // callbacks; then the statistics are loaded and the board attached to
    // the tracker.)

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
    // (The statistics are saved here if they changed, then the settings.)
}

platform::Status Cabinet::quit() {
    // (In embedded mode a quit during a game restarts the machine instead.)
    return platform::Status::Terminate();
}

}  // namespace cabinet
