#include "libretro/session.h"

#include <algorithm>
#include <vector>

#include "cabinet/cabinet.h"
#include "cartridge/cartridge.h"
#include "board/board_state.h"
#include "cabinet/controls_state.h"
#include "snapshot/format.h"
#include "stats/tracker.h"

namespace libretro {

namespace {

// What a save state leaves out but a frame depends on: the statistics, the
// view, plus mode, the DIP screen, the toast's time and the blink count. The
// session keeps them for the states it wrote lately, so that going back to
// one (run-ahead, rewind) replays frames exactly and counts play once.
struct around {
    uint32_t crc = 0;  // the state's own checksum, its last four bytes
    stats::Tracker tr;
    int view = 0;
    bool plus = false;
    bool dipOpen = false;
    int dipFocus = -1;
    std::array<uint8_t, 3> dipBoot{};  // the switches the machine started with
    std::array<bool, 5> prevNav{};
    int toastT = 0, frames = 0;
};
constexpr size_t aroundKept = 16;

uint32_t stateCRC(std::span<const uint8_t> s) {
    const size_t n = s.size();
    return n < 4 ? 0 : s[n - 4] | s[n - 3] << 8 | s[n - 2] << 16 | static_cast<uint32_t>(s[n - 1]) << 24;
}

}  // namespace

struct Session::parts {
    Window win;
    std::unique_ptr<cabinet::Cabinet> cab;
    std::vector<int16_t> sound;
    std::vector<uint8_t> bytes;
    mutable std::vector<uint8_t> extra;
    std::vector<uint8_t> state;
    mutable size_t stateSize = 0;
    std::array<around, aroundKept> kept{};
    size_t nextKept = 0;
};

Session::Session(std::unique_ptr<parts> p) : p_(std::move(p)) {}

Session::~Session() {
    if (p_ && p_->cab) p_->cab->Close();
}

std::expected<std::unique_ptr<Session>, std::string> Session::Open(const SessionSetup& setup) {
    auto p = std::make_unique<parts>();
    // The window a headless run makes, so that pointer positions mean the same.
    p->win.SetSize(1152, 648);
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
    p_->win.Step(*p_->cab, held);
    // Every whole frame the update put into the ring.
    const size_t frames = p_->cab->rng->Frames();
    p_->bytes.resize(frames * 4);
    const size_t got = p_->cab->rng->Read(p_->bytes);
    p_->sound.resize(got / 2);
    for (size_t i = 0; i < p_->sound.size(); i++)
        p_->sound[i] = static_cast<int16_t>(p_->bytes[2 * i] | p_->bytes[2 * i + 1] << 8);
}

const Window::Frame& Session::Picture() {
    if (!p_->cab->shown) p_->win.Draw(*p_->cab);
    return p_->win.Picture();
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

size_t Session::StateSize() const {
    if (p_->stateSize == 0) {
        std::vector<uint8_t> probe;
        cabinet::Cabinet& cab = *p_->cab;
        cabinet::saveControls({cab.coin, cab.lastDir, cab.prevDirs, cab.pad}, p_->extra);
        if (snapshot::Encode(*cab.b, cab.romSet, p_->extra, probe)) p_->stateSize = probe.size();
    }
    return p_->stateSize;
}

bool Session::SaveState(std::span<uint8_t> out) {
    cabinet::Cabinet& cab = *p_->cab;
    cabinet::saveControls({cab.coin, cab.lastDir, cab.prevDirs, cab.pad}, p_->extra);
    if (!snapshot::Encode(*cab.b, cab.romSet, p_->extra, p_->state) || p_->state.size() != out.size())
        return false;
    std::copy(p_->state.begin(), p_->state.end(), out.begin());
    around& a = p_->kept[p_->nextKept++ % aroundKept];
    a = {stateCRC(p_->state), cab.tr, cab.view, cab.plus, cab.dip.Open, cab.dip.Focus, {}, cab.prevNav, cab.toastT,
         cab.frames};
    for (size_t i = 0; i < a.dipBoot.size() && i < cab.dip.Boot.size(); i++) a.dipBoot[i] = cab.dip.Boot[i];
    return true;
}

std::expected<void, std::string> Session::LoadState(std::span<const uint8_t> in) {
    cabinet::Cabinet& cab = *p_->cab;
    const auto d = snapshot::Decode(in, cab.romSet);
    if (!d) return std::unexpected(std::string(snapshot::Text(d.error())));
    cabinet::controls c;
    if (!cabinet::loadControls(d->Extra, c)) return std::unexpected(std::string(snapshot::Text(snapshot::Reason::Damaged)));
    const int rate = cab.b->snd.rate;
    if (!board::LoadState(*cab.b, d->State)) return std::unexpected(std::string(snapshot::Text(snapshot::Reason::Damaged)));
    cab.b->SetRate(rate);
    cab.coin = c.coin;
    cab.lastDir = c.lastDir;
    cab.prevDirs = c.prevDirs;
    cab.pad = c.pad;
    cab.tr.prevP1 = cab.b->P1;
    cab.tr.Active = stats::GameInProgress(*cab.b);
    cab.tr.Score = stats::ScoreReading(*cab.b);
    cab.dip.Snapshot();
    const uint32_t crc = stateCRC(in);
    for (const around& a : p_->kept)
        if (a.crc == crc && a.tr.b == cab.b.get()) {
            cab.tr = a.tr;
            cab.view = a.view;
            cab.plus = a.plus;
            cab.dip.Open = a.dipOpen;
            cab.dip.Focus = a.dipFocus;
            for (size_t i = 0; i < a.dipBoot.size() && i < cab.dip.Boot.size(); i++) cab.dip.Boot[i] = a.dipBoot[i];
            cab.prevNav = a.prevNav;
            cab.toastT = a.toastT;
            cab.frames = a.frames;
            break;
        }
    return {};
}

}  // namespace libretro
