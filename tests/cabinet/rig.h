#pragma once
// A cabinet on the in-memory platform, over a ROM set made by the test, with
// a configuration folder of its own in a temporary folder.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "cabinet/cabinet.h"
#include "machines.h"
#include "platform/headless/window.h"
#include "support/env.h"
#include "support/zipfixture.h"

namespace cabtest {

// The configuration base (XDG_CONFIG_HOME, on Windows AppData) names a fresh
// temporary folder while this lives, so a cabinet built meanwhile keeps its
// files there and never in the user's own.
class ConfigHome {
public:
    ConfigHome() = default;
    ConfigHome(const ConfigHome&) = delete;
    ConfigHome& operator=(const ConfigHome&) = delete;

    std::filesystem::path Folder() const { return dir_.Path() / "torvik"; }
    std::filesystem::path Settings() const { return Folder() / "settings.json"; }
    std::filesystem::path Stats() const { return Folder() / "stats.json"; }

private:
    testsupport::TempDir dir_;
    testsupport::ScopedEnv env_{testsupport::ConfigVariable, dir_.Path().string()};
};

inline std::string ReadText(const std::filesystem::path& p) {
    const auto bytes = testsupport::ReadBytes(p);
    return {bytes.begin(), bytes.end()};
}

inline void WriteText(const std::filesystem::path& p, const std::string& text) {
    std::filesystem::create_directories(p.parent_path());
    testsupport::WriteBytes(p, std::vector<uint8_t>(text.begin(), text.end()));
}

// The names in a folder, sorted.
inline std::vector<std::string> Names(const std::filesystem::path& folder) {
    std::vector<std::string> found;
    for (const auto& e : std::filesystem::directory_iterator(folder)) found.push_back(e.path().filename().string());
    std::sort(found.begin(), found.end());
    return found;
}

// Puts the work RAM bytes the statistics watch into a game in progress (or
// out of it), as the machine's program would.
inline void SetGameInProgress(cabinet::Cabinet& cab, bool on) {
    cab.PokeRAM(0x202, on ? 2 : 0);  // 0x2A02: the mode
    cab.PokeRAM(0x21E, on ? 1 : 0);  // 0x2A1E: the player
}

// How a Rig builds its cabinet.
struct RigOptions {
    bool classic = false, plus = false, embedded = false;
    std::unique_ptr<assets::ROMs> roms = nullptr;  // null: EchoROMs
    platform::AudioContext* ctx = nullptr;
    ConfigHome* config = nullptr;  // shared with other rigs; null: a folder of the rig's own
    // In place of classic and plus when given.
    std::optional<cabinet::Session> session = std::nullopt;
};

struct Rig {
    std::optional<ConfigHome> ownConfig;  // before cab: it outlives the cabinet
    ConfigHome* config = nullptr;
    platform::headless::Window win;
    std::unique_ptr<cabinet::Cabinet> cab;

    explicit Rig(RigOptions o) {
        if (!o.config) o.config = &ownConfig.emplace();
        config = o.config;
        cabinet::Session s = o.session ? *o.session : cabinet::SessionFor({.Classic = o.classic, .Plus = o.plus});
        s.Embedded = s.Embedded || o.embedded;
        if (o.ctx) s.Audio = o.ctx;
        auto made = cabinet::Cabinet::NewWithROMs(win, o.roms ? std::move(o.roms) : EchoROMs(), s);
        if (!made) {
            ADD_FAILURE() << "cabinet not built: " << made.error();
            return;
        }
        cab = std::move(*made);
    }
    explicit Rig(bool classic = false, bool plus = false, std::unique_ptr<assets::ROMs> roms = EchoROMs(),
                 platform::AudioContext* ctx = nullptr)
        : Rig(RigOptions{.classic = classic, .plus = plus, .roms = std::move(roms), .ctx = ctx}) {}

    // n updates, each with its draw; the status of the last.
    platform::Status Step(int n = 1) { return win.Step(*cab, n); }
    const board::State& B() const { return cab->Look().Machine.State(); }
};

// A rig drawn at scale 1 from (0, 0): the landscape picture and the DIP screen
// have screen and picture positions alike.
struct OneToOne : Rig {
    explicit OneToOne(RigOptions o = {}) : Rig(std::move(o)) {
        win.SetSize(384, 216);
        EXPECT_TRUE(Step().IsOk());
    }
};

// A key, pad button or left click pressed for one update and let go after
// it; pressing the same one again needs an update in between.
inline void Press(Rig& r, platform::Key k) {
    r.win.Hold(k);
    ASSERT_TRUE(r.Step().IsOk());
    r.win.Release(k);
}
inline void Tap(Rig& r, platform::Button b) {
    r.win.HoldButton(0, b);
    ASSERT_TRUE(r.Step().IsOk());
    r.win.HoldButton(0, b, false);
}
inline void Click(Rig& r, double x, double y) {
    r.win.MoveCursor(x, y);
    r.win.HoldMouse();
    ASSERT_TRUE(r.Step().IsOk());
    r.win.HoldMouse(false);
}

}  // namespace cabtest
