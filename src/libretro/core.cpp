/*
 * Runs one cabinet session on behalf of a libretro front-end, turning each Run into one frame:
 * poll, changed options, memory edits, input, machine update, picture, sound and a fresh copy of
 * the RAM. Load has to succeed first, since it creates the session; without one, Run and Reset do
 * nothing, the state size is zero and saving or loading a state fails. Two things can change on
 * both sides and are reconciled here: the choices, through choices_, and the RAM, by comparing
 * ram_ with seen_.
 */
#include "libretro/core.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>

#include "files/path.h"

#include "cabinet/discovery.h"
#include "libretro/input.h"

namespace libretro {

Core::Core(const Frontend& fe, Options& opts) : fe_(fe), opts_(opts) {}

void Core::say(lr::LogLevel level, const std::string& text) const {
    if (fe_.log) {
        fe_.log(level, "[torvik] %s\n", text.c_str());
    } else {
        std::fprintf(stderr, "[torvik] %s\n", text.c_str());
    }
    if (level == lr::logError && fe_.env) {
        lr::Message m{text.c_str(), 600};
        fe_.env(lr::envSetMessage, &m);
    }
}

bool Core::Load(const char* path) {
    SessionSetup setup;
    if (path) setup.archive = path;
    // Statistics in the front-end's save folder, nothing anywhere else.
    const char* saves = nullptr;
    if (fe_.env(lr::envGetSaveDirectory, &saves) && saves && *saves)
        setup.statsFolder = files::Utf8Path(saves) / "torvik";
    choices_ = opts_.Read(fe_.env, opts_.Defaults());
    setup.start = choices_;
    auto opened = Session::Open(setup);
    if (!opened) {
        say(lr::logError, cabinet::OneLine(opened.error()));
        return false;
    }
    session_ = std::move(*opened);
    lr::PixelFormat format = lr::pixelXRGB8888;
    if (!fe_.env(lr::envSetPixelFormat, &format)) {
        say(lr::logError, "The front-end does not take XRGB8888 pictures.");
        // Without a session Run returns at once, so no picture goes out in a format the front-end
        // refused.
        session_.reset();
        return false;
    }
    bool bitmasks = false;
    bitmasks_ = fe_.env(lr::envGetInputBitmasks, &bitmasks);
    fe_.env(lr::envSetInputDescriptors, const_cast<lr::InputDescriptor*>(Descriptors()));
    bool achievements = true;
    fe_.env(lr::envSetSupportAchievements, &achievements);
    const Window::Frame& pic = session_->Picture();
    picW_ = pic.W;
    picH_ = pic.H;
    takeRAM();
    announceMemory();
    return true;
}

void Core::announceMemory() {
    // The four RAM areas at their addresses, as the bytes retro_get_memory_data gives.
    for (size_t i = 0; i < memory_.size(); i++) {
        memory_[i] = {};
        memory_[i].flags = lr::memdescSystemRAM;
        memory_[i].ptr = ram_.data();
        // The four areas lie one after another in ram_, so area 2 begins 2 * ramAreaBytes into the
        // buffer, while start carries its address in the machine.
        memory_[i].offset = i * ramAreaBytes;
        memory_[i].start = ramAreas[i];
        memory_[i].len = ramAreaBytes;
    }
    lr::MemoryMap map{memory_.data(), static_cast<unsigned>(memory_.size())};
    fe_.env(lr::envSetMemoryMaps, &map);
}

lr::GameGeometry Core::geometry(int w, int h) const {
    // Square pixels: the aspect ratio is the picture's own.
    return {static_cast<unsigned>(w), static_cast<unsigned>(h), maxW, maxH, static_cast<float>(w) / h};
}

lr::SystemAVInfo Core::AVInfo() const {
    int w = landscapeW, h = landscapeH;
    if (picW_ > 0) {
        w = picW_;
        h = picH_;
    }
    return {geometry(w, h), {fps, sampleRate}};
}

void Core::readOptions() {
    bool changed = false;
    if (!fe_.env(lr::envGetVariableUpdate, &changed) || !changed) return;
    const Choices now = opts_.Read(fe_.env, choices_);
    if (now == choices_) return;
    session_->Apply(now);
    // Read back from the session, so that the comparison at the end of Run finds changes made
    // during the frame, not this one.
    choices_ = session_->Current();
}

void Core::takeRAM() {
    session_->ReadRAM(ram_);
    // Equal copies are the baseline: a later difference between them is a write by the front-end.
    seen_ = ram_;
}

void Core::giveRAM() {
    // Bytes the front-end wrote (cheats, a memory editor) go into the machine.
    if (ram_ == seen_) return;
    for (size_t i = 0; i < ram_.size(); i++)
        if (ram_[i] != seen_[i]) session_->WriteRAM(i, ram_[i]);
}

void Core::Run() {
    if (!session_ || !fe_.poll || !fe_.state || !fe_.video) return;
    fe_.poll();
    readOptions();
    giveRAM();

    const PadState pads = ReadPads(fe_.state, bitmasks_);
    HoldPads(pads, held_);
    held_.MouseLeft = pads.pointerDown;
    if (pads.pointerDown) {
        // picW_ and picH_ still hold the size last presented, the picture the player was pointing
        // at; present updates them afterwards.
        const auto px = PointerPixel(pads, picW_, picH_);
        const auto at = session_->ScreenPoint(px[0], px[1]);
        held_.CursorX = at[0];
        held_.CursorY = at[1];
    }
    session_->Update(held_);
    present();
    sound();
    takeRAM();

    // L, R and the DIP screen change what the options show.
    const Choices now = session_->Current();
    if (now != choices_) {
        opts_.Tell(fe_.env, choices_, now);
        choices_ = now;
    }
}

void Core::present() {
    const Window::Frame& pic = session_->Picture();
    if (pic.W != picW_ || pic.H != picH_) {
        picW_ = pic.W;
        picH_ = pic.H;
        lr::GameGeometry g = geometry(picW_, picH_);
        fe_.env(lr::envSetGeometry, &g);
    }
    // Rows follow each other without gaps at 4 bytes a pixel, so a picture 384 wide has a pitch of
    // 1536 bytes.
    fe_.video(pic.pixels.data(), static_cast<unsigned>(pic.W), static_cast<unsigned>(pic.H),
              static_cast<size_t>(pic.W) * 4);
}

void Core::sound() {
    std::span<const int16_t> s = session_->Sound();
    // Left and right alternate, so 1600 values are 800 frames, one sixtieth of a second at 48000
    // Hz.
    size_t frames = s.size() / 2;
    const int16_t* at = s.data();
    if (fe_.batch) {
        // A front-end may take fewer frames than offered; give it the rest.
        for (int tries = 0; frames > 0 && tries < 64; tries++) {
            // The min keeps frames from wrapping below zero if more is reported than was offered.
            // A front-end that takes nothing ends the loop after 64 tries, and what is left is
            // dropped.
            const size_t took = std::min(fe_.batch(at, frames), frames);
            at += took * 2;
            frames -= took;
        }
    } else if (fe_.sample) {
        for (size_t i = 0; i < frames; i++) fe_.sample(at[2 * i], at[2 * i + 1]);
    }
}

void Core::Reset() {
    if (session_) session_->Reset();
}

size_t Core::StateSize() const { return session_ ? session_->StateSize() : 0; }

bool Core::Serialize(void* data, size_t size) {
    // A larger buffer is accepted, but just its first StateSize() bytes are handed on.
    if (!session_ || !data || size < StateSize()) return false;
    return session_->SaveState({static_cast<uint8_t*>(data), StateSize()});
}

bool Core::Unserialize(const void* data, size_t size) {
    if (!session_ || !data) return false;
    auto loaded = session_->LoadState({static_cast<const uint8_t*>(data), size});
    if (!loaded) {
        say(lr::logWarn, loaded.error());
        return false;
    }
    // Shows the front-end the loaded RAM at once, and drops edits it made before the load, which
    // the next Run would otherwise write into the restored machine.
    takeRAM();
    // A state brings its switches along.
    const Choices now = session_->Current();
    if (now != choices_) {
        opts_.Tell(fe_.env, choices_, now);
        choices_ = now;
    }
    return true;
}

}  // namespace libretro
