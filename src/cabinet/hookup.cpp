// The DIP screen wired to the machine's banks, and the settings a front-end
// changes, each saved and told to the host.
#include "board/dips.h"
#include "cabinet/cabinet.h"
#include "cabinet/settings.h"

namespace cabinet {

void Cabinet::buildDips() {
    // The cabinet lives on the heap and is never moved, so the callbacks may
    // hold on to it.
    dip = dipui::Screen::New(
        board::Dips(), [this](int i) -> uint8_t { return machine.Bank(i); },
        [this](int i, uint8_t v) { machine.SetBank(i, v); });
    dip.OnReset = [this] { machine.Reset(); };
    dip.Changed = [this] { settingsDone(); };
    dip.Say = [this](std::string_view text) { say(text); };
}

void Cabinet::saveSettings() {
    const std::array<uint8_t, 3> banks = machine.Banks();
    files.SaveSettings({view, plus, banks[0], banks[1], banks[2]});
}

void Cabinet::settingsDone() {
    saveSettings();
    if (settingsChanged) settingsChanged();
}

void Cabinet::SetView(int v) {
    if (v == view || (v != landscapeView && v != classicView)) return;
    view = v;
    settingsDone();
}

void Cabinet::SetPlus(bool on) {
    if (on == plus) return;
    say(on ? "TORVIK+ ON" : "TORVIK+ OFF");
    plus = on;
    settingsDone();
}

void Cabinet::SetBanks(std::array<uint8_t, 3> banks) {
    if (banks == machine.Banks()) return;
    machine.SetBanks(banks);
    settingsDone();
}

}  // namespace cabinet
