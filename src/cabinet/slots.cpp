// Save states: the ten slots of the running ROM set, and state files named
// by the caller; both in the snapshot format, the controls as its extra block.
#include <cctype>
#include <cstdio>

#include "board/board_state.h"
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

std::string romSetName(uint64_t fingerprint) {
    char hex[17];
    std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(fingerprint));
    return hex;
}

std::filesystem::path Cabinet::slotPath(int n) const {
    if (statesFolder.empty()) return {};
    return statesFolder / ("slot" + std::to_string(n) + ".state");
}

std::expected<void, snapshot::Reason> Cabinet::encode(std::span<const uint8_t> extra) {
    return snapshot::Encode(*b, romSet, extra, snapBytes);
}

std::expected<void, snapshot::Reason> Cabinet::restore(std::span<const uint8_t> bytes) {
    const auto d = snapshot::Decode(bytes, romSet);
    if (!d) return std::unexpected(d.error());
    controls c;
    if (!loadControls(d->Extra, c)) return std::unexpected(snapshot::Reason::Damaged);
    // The sound keeps this cabinet's rate, which its audio output runs at,
    // whatever the rate of the cabinet that saved the state.
    const int rate = b->snd.rate;
    if (!board::LoadState(*b, d->State)) return std::unexpected(snapshot::Reason::Damaged);
    b->SetRate(rate);
    setControls(c);
    between.assign(d->Extra.begin(), d->Extra.end());
    reattach();
    // The loaded machine runs with the switches it was saved with.
    dip.Snapshot();
    return {};
}

void Cabinet::saveSlot() {
    const std::filesystem::path path = slotPath(slot);
    if (path.empty()) {
        say(snapshot::Message(slot, snapshot::Reason::NotSaved));
        return;
    }
    // The controls as they were when the machine last stood between frames.
    if (auto made = encode(between); !made) {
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
    const std::filesystem::path path = slotPath(slot);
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

std::expected<void, std::string> Cabinet::SaveStateFile(const std::string& path) {
    std::vector<uint8_t> extra;
    saveControls(controlsNow(), extra);
    if (auto made = encode(extra); !made) return std::unexpected(path + ": " + lowerText(made.error()));
    return snapshot::WriteFile(path, snapBytes);
}

std::expected<void, std::string> Cabinet::LoadStateFile(const std::string& path) {
    const auto bytes = snapshot::ReadFile(path);
    if (!bytes) return std::unexpected(path + ": " + lowerText(bytes.error()));
    if (auto done = restore(*bytes); !done) return std::unexpected(path + ": " + lowerText(done.error()));
    return {};
}

void Cabinet::SetStartBanks(uint8_t dsw1, uint8_t dsw2, uint8_t dsw3) {
    b->DSW1 = dsw1;
    b->DSW2 = dsw2;
    b->DSW3 = dsw3;
    dip.Snapshot();
}

}  // namespace cabinet
