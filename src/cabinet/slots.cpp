// Save states: the ten slots of the running ROM set, state files named by
// the caller and states in memory; all in the snapshot format, the controls
// as its extra block.
#include <algorithm>
#include <cctype>

#include "files/path.h"

#include "cabinet/cabinet.h"
#include "snapshot/file.h"
#include "snapshot/format.h"

namespace cabinet {

namespace {

// A reason as the end of a one-line message: "damaged", "not found", ...
std::string lowerText(snapshot::Reason r) {
    std::string text(snapshot::Text(r));
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

std::expected<void, snapshot::Reason> Cabinet::restore(std::span<const uint8_t> bytes) {
    const auto d = machine.Check(bytes);
    if (!d) return std::unexpected(d.error());
    controls c;
    if (!loadControls(d->Extra, c)) return std::unexpected(snapshot::Reason::Damaged);
    if (!machine.Load(*d)) return std::unexpected(snapshot::Reason::Damaged);
    ctl.Restore(c);
    timing.SetBetween(d->Extra);
    reattach();
    // The loaded machine runs with the switches it was saved with.
    dip.Snapshot();
    return {};
}

void Cabinet::saveSlot() {
    const int slot = timing.Slot();
    const std::filesystem::path path = files.SlotPath(slot);
    if (path.empty()) {
        say(snapshot::Message(slot, snapshot::Reason::NotSaved));
        return;
    }
    // The controls as they were when the machine last stood between frames.
    if (auto made = machine.Encode(timing.Between(), snapBytes); !made) {
        say(snapshot::Message(slot, made.error()));
        return;
    }
    if (!snapshot::WriteFile(path, snapBytes)) {
        say(snapshot::Message(slot, snapshot::Reason::NotSaved));
        return;
    }
    say("STATE " + std::to_string(slot) + " SAVED");
}

void Cabinet::loadSlot() {
    const int slot = timing.Slot();
    const std::filesystem::path path = files.SlotPath(slot);
    if (path.empty()) {
        say(snapshot::Message(slot, snapshot::Reason::Missing));
        return;
    }
    const auto bytes = snapshot::ReadFile(path);
    if (!bytes) {
        say(snapshot::Message(slot, bytes.error()));
        return;
    }
    if (auto done = restore(*bytes); !done) {
        say(snapshot::Message(slot, done.error()));
        return;
    }
    say("STATE " + std::to_string(slot) + " LOADED");
}

std::expected<void, std::string> Cabinet::SaveState(std::vector<uint8_t>& out) const {
    std::vector<uint8_t> extra;
    saveControls(ctl.State(), extra);
    if (auto made = machine.Encode(extra, out); !made) return std::unexpected(lowerText(made.error()));
    return {};
}

std::expected<void, std::string> Cabinet::LoadState(std::span<const uint8_t> bytes) {
    if (auto done = restore(bytes); !done) return std::unexpected(lowerText(done.error()));
    return {};
}

std::size_t Cabinet::StateSize() const {
    std::vector<uint8_t> out;
    return SaveState(out) ? out.size() : 0;
}

std::expected<void, std::string> Cabinet::SaveStateFile(const std::string& path) {
    std::vector<uint8_t> bytes;
    if (auto made = SaveState(bytes); !made) return std::unexpected(path + ": " + made.error());
    return snapshot::WriteFile(files::Utf8Path(path), bytes);
}

std::expected<void, std::string> Cabinet::LoadStateFile(const std::string& path) {
    const auto bytes = snapshot::ReadFile(files::Utf8Path(path));
    if (!bytes) return std::unexpected(path + ": " + lowerText(bytes.error()));
    if (auto done = LoadState(*bytes); !done) return std::unexpected(path + ": " + done.error());
    return {};
}

std::size_t Cabinet::TakeSound(std::span<uint8_t> out) {
    const std::size_t n = std::min(out.size() / 4, rng->Frames());
    static_cast<void>(rng->Read(out.first(n * 4)));
    return n;
}

}  // namespace cabinet
