#include "libretro/session.h"

#include <algorithm>
#include <vector>

#include "cabinet/cabinet.h"
#include "cartridge/cartridge.h"

namespace libretro {

namespace {

// What the cabinet keeps beside a state it wrote lately, found again by the
// state's own checksum (its last four bytes).
struct kept {
    uint32_t crc = 0;
    bool used = false;
    cabinet::Cabinet::Aside aside;
};
// Run-ahead goes back one state; rewinding, as many as it likes: the last
// few cover the first and the start of the second.
constexpr size_t keptStates = 16;

uint32_t stateCRC(std::span<const uint8_t> s) {
    const size_t n = s.size();
    return n < 4 ? 0 : s[n - 4] | s[n - 3] << 8 | s[n - 2] << 16 | static_cast<uint32_t>(s[n - 1]) << 24;
}

}  // namespace

struct Session::parts {
    Window win;
    std::unique_ptr<cabinet::Cabinet> cab;
    std::vector<uint8_t> bytes;  // the sound as the ring gives it
    std::vector<int16_t> sound;
    std::vector<uint8_t> state;
    size_t stateSize = 0;
    std::array<kept, keptStates> aside{};
    size_t nextAside = 0;
    bool resetPending = false;
};

Session::Session(std::unique_ptr<parts> p) : p_(std::move(p)) {}

Session::~Session() {
    if (p_ && p_->cab) p_->cab->Close();
}

std::expected<std::unique_ptr<Session>, std::string> Session::Open(const SessionSetup& setup) {
    auto p = std::make_unique<parts>();
    // The window a headless run makes, so that pointer positions mean the same.
    p->win.SetSize(1152, 648);
    cabinet::Session s;
    s.View = setup.start.view;
    s.Plus = setup.start.plus;
    s.StartBanks = setup.start.banks;
    // The front-end keeps the options; only the statistics are a file, in
    // the front-end's save folder, and nothing at all without one.
    s.Settings = cabinet::FileUse::Ignore;
    s.Stats = setup.statsFolder.empty() ? cabinet::FileUse::Ignore : cabinet::FileUse::ReadWrite;
    s.Folder = setup.statsFolder;
    s.HasFolder = !setup.statsFolder.empty();
    // Frames run by the front-end's clock: fast-forward keeps a fixed count,
    // as in a headless run.
    s.FastFrames = cabinet::replayFastFrames;
    s.Embedded = true;
    if (!setup.archive.empty()) s.Archives = {setup.archive};
    auto made = setup.archive.empty() ? cabinet::Cabinet::NewWithROMs(p->win, cartridge::ROMs(), s)
                                      : cabinet::Cabinet::New(p->win, s);
    if (!made) return std::unexpected(made.error());
    p->cab = std::move(*made);
    p->stateSize = p->cab->StateSize();
    p->state.reserve(p->stateSize);
    // A quarter of a second of 4-byte frames, all the ring holds.
    p->bytes.resize(size_t{cabinet::outputRate} / 4 * 4);
    p->sound.reserve(p->bytes.size() / 2);
    return std::unique_ptr<Session>(new Session(std::move(p)));
}

void Session::Update(const platform::Held& held) {
    if (p_->resetPending) {
        // The reset is the cabinet's own: its right stick click, for one update.
        platform::Held withReset = held;
        withReset.PadPresent = true;
        withReset.Pad.Buttons[static_cast<size_t>(platform::Button::RightStick)] = true;
        p_->resetPending = false;
        p_->win.Step(*p_->cab, withReset);
    } else {
        p_->win.Step(*p_->cab, held);
    }
    // Exactly the frames this update put into the ring.
    const size_t frames = p_->cab->TakeSound(p_->bytes);
    p_->sound.resize(frames * 2);
    for (size_t i = 0; i < p_->sound.size(); i++)
        p_->sound[i] = static_cast<int16_t>(p_->bytes[2 * i] | p_->bytes[2 * i + 1] << 8);
}

const Window::Frame& Session::Picture() {
    if (!p_->cab->Picture()) p_->win.Draw(*p_->cab);
    return p_->win.Picture();
}

std::span<const int16_t> Session::Sound() const { return p_->sound; }

Choices Session::Current() const { return {p_->cab->View(), p_->cab->Plus(), p_->cab->Banks()}; }

void Session::Apply(const Choices& c) {
    cabinet::Cabinet& cab = *p_->cab;
    if (c.view != cab.View()) cab.SetView(c.view);
    if (c.plus != cab.Plus()) cab.SetPlus(c.plus);
    if (c.banks != cab.Banks()) cab.SetBanks(c.banks);
}

void Session::Reset() { p_->resetPending = true; }

std::array<double, 2> Session::ScreenPoint(int x, int y) const {
    const auto look = p_->cab->Look();
    return {look.Offset[0] + (x + 0.5) * look.Scale, look.Offset[1] + (y + 0.5) * look.Scale};
}

void Session::ReadRAM(std::span<uint8_t, ramBytes> out) const { p_->cab->CopyRAM(out); }

void Session::WriteRAM(size_t index, uint8_t value) { p_->cab->PokeRAM(index, value); }

size_t Session::StateSize() const { return p_->stateSize; }

bool Session::SaveState(std::span<uint8_t> out) {
    if (!p_->cab->SaveState(p_->state) || p_->state.size() != out.size()) return false;
    std::copy(p_->state.begin(), p_->state.end(), out.begin());
    kept& k = p_->aside[p_->nextAside++ % keptStates];
    k = {stateCRC(p_->state), true, p_->cab->KeepAside()};
    return true;
}

std::expected<void, std::string> Session::LoadState(std::span<const uint8_t> in) {
    if (auto loaded = p_->cab->LoadState(in); !loaded) return loaded;
    const uint32_t crc = stateCRC(in);
    for (const kept& k : p_->aside)
        if (k.used && k.crc == crc) {
            p_->cab->RestoreAside(k.aside);
            break;
        }
    return {};
}

}  // namespace libretro
