// What a front-end drives the cabinet with: settings changed at run time,
// the banks, RAM, save states in memory and the sound of one update.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <vector>

#include "rig.h"
#include "timeline.h"

namespace {

using cabtest::ConfigHome;
using cabtest::Rig;
using cabtest::RigOptions;

// The host is told once for each real change: the view, plus mode and the banks make three.
// Repeating the current view or asking for an unknown one adds nothing.
TEST(FrontEnd, SettingsSetAtRunTimeAreSavedToastedAndTold) {
    ConfigHome home;
    Rig r(RigOptions{.config = &home});
    int told = 0;
    r.cab->OnSettingsChanged([&told] { ++told; });

    r.cab->SetView(cabinet::classicView);
    EXPECT_EQ(r.cab->View(), cabinet::classicView);
    r.cab->SetView(cabinet::classicView);  // no change: nothing to tell
    r.cab->SetView(7);                     // no such view
    EXPECT_EQ(r.cab->View(), cabinet::classicView);
    r.cab->SetPlus(false);
    EXPECT_EQ(r.cab->Look().Toast, "TORVIK+ OFF");
    r.cab->SetBanks({0xFE, 0x59, 0xFF});
    EXPECT_EQ(r.cab->Banks(), (std::array<uint8_t, 3>{0xFE, 0x59, 0xFF}));
    EXPECT_TRUE(r.cab->Look().Dips.Pending()) << "the DIP screen shows them as changed";
    EXPECT_EQ(told, 3);
    // Read while the cabinet is still open, so the file must be written at the change and not at
    // closing. The banks appear in decimal: 0xFE is 254 and 0x59 is 89.
    EXPECT_EQ(cabtest::ReadText(home.Settings()),
              "{\n \"View\": 1,\n \"Plus\": false,\n \"DSW1\": 254,\n \"DSW2\": 89,\n \"DSW3\": 255\n}");

    cabtest::Press(r, platform::Key::KeyL);  // the key tells the host too
    EXPECT_EQ(r.cab->View(), cabinet::landscapeView);
    EXPECT_EQ(told, 4);
}

// The session's folder takes the place of the configuration folder, which must not even be
// created.
TEST(FrontEnd, TheSessionSetsTheFilesTheStartBanksAndFastForward) {
    testsupport::TempDir dir;
    ConfigHome home;
    cabinet::Session s;
    s.Folder = dir.Path() / "saves";
    s.Settings = cabinet::FileUse::Ignore;
    s.StartBanks = std::array<uint8_t, 3>{0xFF, 0x03, 0xFF};
    s.FastFrames = 3;
    Rig r(RigOptions{.config = &home, .session = s});
    EXPECT_EQ(r.cab->Banks(), (std::array<uint8_t, 3>{0xFF, 0x03, 0xFF}));
    EXPECT_FALSE(r.cab->Look().Dips.Pending()) << "the machine started with them";
    // A change that would normally be saved. With the settings file ignored it must leave no
    // settings.json behind.
    r.cab->SetPlus(false);
    cabtest::SetGameInProgress(*r.cab, true);
    r.win.Hold(platform::Key::Backquote);
    ASSERT_TRUE(r.Step().IsOk());
    // One update with the fast-forward key held runs FastFrames machine frames, here three from a
    // fresh start.
    EXPECT_EQ(r.B().Frames, 3u);
    r.cab->Close();
    EXPECT_EQ(cabtest::Names(s.Folder), std::vector<std::string>{"stats.json"}) << "no settings.json";
    EXPECT_FALSE(std::filesystem::exists(home.Folder()));
}

TEST(FrontEnd, StatesInMemoryRoundTripAndARefusedLoadChangesNothing) {
    Rig r(false, false, cabtest::BusyROMs());
    cabtest::Play(r, 20);
    std::vector<uint8_t> saved;
    ASSERT_TRUE(r.cab->SaveState(saved));
    EXPECT_EQ(saved.size(), r.cab->StateSize());
    const cabtest::Timeline first = cabtest::Play(r, 30);

    std::vector<uint8_t> damaged = saved;
    // Flips one byte in the middle and keeps the size, so the load cannot refuse it by length
    // alone.
    damaged[damaged.size() / 2] ^= 0xFF;
    // Taken after the second run, so a load that failed halfway would show up as a difference from
    // this state.
    const std::vector<uint8_t> before = cabtest::StateOf(r.B());
    const auto refused = r.cab->LoadState(damaged);
    ASSERT_FALSE(refused);
    EXPECT_EQ(refused.error(), "damaged");
    EXPECT_EQ(cabtest::StateOf(r.B()), before);

    // Goes back to the point before the second run. Playing the same length again must give the
    // same timeline.
    ASSERT_TRUE(r.cab->LoadState(saved));
    cabtest::PullSound(r);
    EXPECT_EQ(cabtest::Play(r, 30), first);
}

TEST(FrontEnd, RAMAndSoundAsTheHostTakesThem) {
    Rig r(false, false, cabtest::BusyROMs());
    ASSERT_TRUE(r.Step(5).IsOk());
    std::array<uint8_t, cabinet::Cabinet::ramSize> ram{};
    r.cab->CopyRAM(ram);
    const board::State& b = r.B();
    // In the copied RAM the second sprite bank starts at offset 1024 and the video RAM at 3072.
    EXPECT_TRUE(std::equal(b.SpriteRAM[1].begin(), b.SpriteRAM[1].end(), ram.begin() + 1024));
    EXPECT_TRUE(std::equal(b.VideoRAM.begin(), b.VideoRAM.end(), ram.begin() + 3072));
    // Inverting the byte guarantees that the new value differs from the old one.
    r.cab->PokeRAM(3072, static_cast<uint8_t>(ram[3072] ^ 0xFF));
    r.cab->PokeRAM(cabinet::Cabinet::ramSize, 0);  // beyond: nothing
    EXPECT_EQ(r.B().VideoRAM[0], static_cast<uint8_t>(ram[3072] ^ 0xFF));

    const std::size_t waiting = r.cab->SoundFrames();
    ASSERT_GT(waiting, 0u);
    // A sound frame takes four bytes. The extra 40 leave room for ten more frames, so the result
    // must be the number waiting and not the buffer's capacity.
    std::vector<uint8_t> out(waiting * 4 + 40);
    EXPECT_EQ(r.cab->TakeSound(out), waiting);
    EXPECT_EQ(r.cab->SoundFrames(), 0u);
    EXPECT_EQ(r.cab->TakeSound(out), 0u);
}

}  // namespace
