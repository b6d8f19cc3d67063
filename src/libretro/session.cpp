#include "libretro/session.h"

#include <algorithm>
#include <vector>

#include "cabinet/cabinet.h"
#include "cartridge/cartridge.h"
#include "platform/headless/window.h"

namespace libretro {

struct Session::parts {
    platform::headless::Window win;
    std::unique_ptr<cabinet::Cabinet> cab;
    std::vector<int16_t> sound;
};

Session::Session(std::unique_ptr<parts> p) : p_(std::move(p)) {}

Session::~Session() {
    if (p_ && p_->cab) p_->cab->Close();
}

std::expected<std::unique_ptr<Session>, std::string> Session::Open(const SessionSetup& setup) {
    auto p = std::make_unique<parts>();
    // The window a headless run makes, so that pointer positions mean the same.
    p->win.SetTitle("Torvik");
    p->win.SetSize(1152, 648);
    p->win.SetResizable(true);
    p->win.SetTPS(60);
    const bool classic = setup.start.view == cabinet::classicView;
    auto made = setup.archive.empty()
                    ? cabinet::Cabinet::NewWithROMs(p->win, cartridge::ROMs(), classic, setup.start.plus)
                    : cabinet::Cabinet::New(p->win, {setup.archive}, classic, setup.start.plus);
    if (!made) return std::unexpected(made.error());
    p->cab = std::move(*made);
    cabinet::Cabinet& cab = *p->cab;
    cab.fastFrames = cabinet::replayFastFrames;
    cab.SetStartBanks(setup.start.banks[0], setup.start.banks[1], setup.start.banks[2]);
    cab.settingsFile.clear();
    cab.statsFile = setup.statsFolder.empty() ? std::string() : (setup.statsFolder / "stats.json").string();
    cab.statesFolder.clear();
    cab.shotsFolder.clear();
    p->sound.reserve(4096);
    return std::unique_ptr<Session>(new Session(std::move(p)));
}

void Session::Update(const platform::Held& held) {
    p_->win.HoldAll(held);
    p_->win.Step(*p_->cab);
    auto bytes = p_->win.Audio().Pull(0, p_->cab->rng->Frames() * 4);
    p_->sound.resize(bytes.size() / 2);
    for (size_t i = 0; i < p_->sound.size(); i++)
        p_->sound[i] = static_cast<int16_t>(bytes[2 * i] | bytes[2 * i + 1] << 8);
}

const canvas::Canvas& Session::Picture() {
    if (!p_->cab->shown) p_->win.DrawNow(*p_->cab);
    return *p_->cab->shown;
}

std::span<const int16_t> Session::Sound() const { return p_->sound; }

Choices Session::Current() const {
    const auto banks = p_->cab->Banks();
    return {p_->cab->view, p_->cab->plus, {banks[0], banks[1], banks[2]}};
}

void Session::Apply(const Choices& c) {
    cabinet::Cabinet& cab = *p_->cab;
    cab.view = c.view;
    cab.plus = c.plus;
    for (int i = 0; i < 3; i++) cab.dip.set(i, c.banks[static_cast<size_t>(i)]);
}

void Session::Reset() { p_->cab->dip.Reset(); }

std::array<double, 2> Session::ScreenPoint(int x, int y) const {
    const cabinet::Cabinet& cab = *p_->cab;
    return {cab.ox + (x + 0.5) * cab.k, cab.oy + (y + 0.5) * cab.k};
}

void Session::ReadRAM(std::span<uint8_t, ramBytes> out) const {
    const board::Board& b = *p_->cab->b;
    size_t at = 0;
    for (const auto* area : {&b.SpriteRAM[0], &b.SpriteRAM[1], &b.ColorRAM, &b.VideoRAM}) {
        std::copy(area->begin(), area->end(), out.begin() + static_cast<std::ptrdiff_t>(at));
        at += area->size();
    }
}

size_t Session::StateSize() const { return 0; }

bool Session::SaveState(std::span<uint8_t>) { return false; }

std::expected<void, std::string> Session::LoadState(std::span<const uint8_t>) {
    return std::unexpected("save states wait for the cabinet's memory interface");
}

}  // namespace libretro
