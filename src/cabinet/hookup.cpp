// The DIP screen wired to the board, the toast, and the two files the
// cabinet keeps in the configuration folder.
#include <filesystem>

#include "board/dips.h"
#include "cabinet/cabinet.h"
#include "cabinet/settings.h"

namespace cabinet {

namespace {

// The board's bank i (0 to 2), or null for any other index.
uint8_t* bank(board::Board& b, int i) {
    switch (i) {
        case 0:
            return &b.DSW1;
        case 1:
            return &b.DSW2;
        case 2:
            return &b.DSW3;
        default:
            return nullptr;
    }
}

}  // namespace

void Cabinet::buildDips() {
    // The cabinet lives on the heap and is never moved, so the callbacks may
    // hold on to it.
    dip = dipui::Screen::New(
        board::Dips(),
        [this](int i) -> uint8_t {
            const uint8_t* v = bank(*b, i);
            return v ? *v : 0xFF;
        },
        [this](int i, uint8_t v) {
            if (uint8_t* to = bank(*b, i)) *to = v;
        });
    dip.OnReset = [this] { b->Reset(); };
    dip.Changed = [this] { saveSettings(); };
    dip.Say = [this](std::string_view text) { say(text); };
}

void Cabinet::say(std::string_view text) {
    toast.assign(text);
    toastT = toastUpdates;
}

void Cabinet::saveSettings() {
    if (settingsFile.empty() || !persist) return;
    // A failed write leaves the old file; the values stay here for the next save.
    static_cast<void>(writeSettings(settingsFile, {view, plus, b->DSW1, b->DSW2, b->DSW3}));
}

void Cabinet::saveStats() {
    if (statsFile.empty() || !persist || !tr.Dirty) return;
    // A failed save leaves Dirty set, so the next period tries again.
    static_cast<void>(makeFolders(std::filesystem::path(statsFile).parent_path()));
    static_cast<void>(tr.Save(statsFile));
}

}  // namespace cabinet
