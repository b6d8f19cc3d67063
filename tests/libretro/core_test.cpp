// The built core in the tests' own front-end: the same pictures, sound and
// RAM as a headless run of the program, save states, options, geometry,
// content errors and the files it writes.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

#include "board/board.h"
#include "board/dips.h"
#include "cabinet/machines.h"
#include "cartridge/cartridge.h"
#include "dipui/screen.h"
#include "libretro/frontend.h"
#include "libretro/runs.h"
#include "libretro/script.h"
#include "snapshot/fingerprint.h"
#include "snapshot/format.h"
#include "support/zipfixture.h"

namespace {

namespace fs = std::filesystem;
using namespace lrtest;

// A front-end with a save folder in a scratch folder of its own.
struct Rig {
    testsupport::TempDir dir;
    fs::path saves = dir.Path() / "saves";
    fs::path echo = dir.Path() / "echo.zip";
    Frontend fe;

    Rig() {
        fs::create_directories(saves);
        fe.saveDir = saves.string();
        WriteEchoSet(echo);
    }
};

// A coin, a start, walking, kicks and jumps, the second player's start, plus
// mode off and on, and the view switched twice.
std::vector<PadEvent> session() {
    std::vector<PadEvent> s;
    Press(s, 20, lr::padSelect);
    Press(s, 50, lr::padStart);
    Press(s, 70, lr::padRight, 40);
    for (int f = 80; f < 160; f += 16) Press(s, f, lr::padB);
    Press(s, 120, lr::padA, 6);
    Press(s, 130, lr::padStart, 4, 1);
    Press(s, 140, lr::padY);
    Press(s, 150, lr::padLeft, 30);
    Press(s, 170, lr::padR);
    Press(s, 180, lr::padR);
    Press(s, 190, lr::padL);
    Press(s, 210, lr::padL);
    return s;
}

struct SameCase {
    const char* name;
    bool echoSet;  // false: no content, the built-in cartridge
    int frames;
};

class SameAsHeadless : public ::testing::TestWithParam<SameCase> {};

TEST_P(SameAsHeadless, PictureSoundAndRAM) {
    const SameCase& c = GetParam();
    Rig rig;
    ASSERT_TRUE(rig.fe.Loaded()) << rig.fe.Error();
    const std::string content = c.echoSet ? rig.echo.string() : "";
    ASSERT_TRUE(rig.fe.Load(content));
    const auto script = session();
    rig.fe.Run(c.frames, script);

    const fs::path ref = rig.dir.Path() / "ref";
    fs::create_directories(ref);
    HeadlessResult want = RunHeadless(ref, content, HeadlessScript(script), c.frames);
    ASSERT_EQ(want.status, 0) << want.err;
    EXPECT_EQ(PNGOf(rig.fe, rig.dir.Path() / "core.png"), want.png) << "the picture";
    EXPECT_EQ(Bytes(rig.fe.sound), want.sound) << "the sound";
    EXPECT_EQ(rig.fe.SystemRAM(), want.ram) << "the RAM";
    EXPECT_GT(rig.fe.sound.size(), size_t(c.frames) * 790 * 2);
}

INSTANTIATE_TEST_SUITE_P(Content, SameAsHeadless,
                         ::testing::Values(SameCase{"EchoSet", true, 240}, SameCase{"NoContent", false, 240}),
                         [](const auto& p) { return std::string(p.param.name); });

// Pictures and sound of frames run from a state.
struct Stretch {
    std::vector<std::vector<uint32_t>> pictures;
    std::vector<int16_t> sound;
    std::vector<uint8_t> ram;
};

Stretch runStretch(Frontend& fe, int frames, const std::vector<PadEvent>& script) {
    Stretch s;
    fe.sound.clear();
    for (int i = 0; i < frames; i++) {
        fe.Run(1, script);
        s.pictures.push_back(fe.picture);
    }
    s.sound = fe.sound;
    s.ram = fe.SystemRAM();
    return s;
}

TEST(SaveStates, RunAgainFromAStateIdentically) {
    Rig rig;
    ASSERT_TRUE(rig.fe.Load(""));
    // Nothing is held at the state's frame nor at the frame it is loaded
    // back, as the front-end's pads would be after a rollback.
    std::vector<PadEvent> script;
    for (const PadEvent& e : session())
        if (e.frame < 150) script.push_back(e);
    // A coin and plus mode switched inside the stretch run twice.
    Press(script, 100, lr::padSelect);
    Press(script, 110, lr::padR);
    rig.fe.Run(60, script);
    const size_t size = rig.fe.SerializeSize();
    ASSERT_GT(size, 1000u);
    const auto state = rig.fe.Serialize();
    ASSERT_EQ(state.size(), size);

    Stretch first = runStretch(rig.fe, 120, script);
    EXPECT_EQ(rig.fe.SerializeSize(), size) << "fixed for the ROM set";
    ASSERT_TRUE(rig.fe.Unserialize(state));
    EXPECT_EQ(rig.fe.Serialize(), state) << "a state taken right after loading one is the same";
    // The script's frames go on from the state's.
    std::vector<PadEvent> shifted;
    for (const PadEvent& e : script)
        if (e.frame >= 60) shifted.push_back({e.frame - 60 + rig.fe.Frame(), e.port, e.button, e.down});
    Stretch again = runStretch(rig.fe, 120, shifted);
    EXPECT_TRUE(first.pictures == again.pictures) << "the pictures";
    EXPECT_EQ(first.sound, again.sound) << "the sound";
    EXPECT_EQ(first.ram, again.ram);
}

// Run-ahead runs every frame twice: once ahead, then again from the state
// taken before it. The second run of each frame is the frame a plain run
// makes, whatever the input did in it (presses, toggles, the DIP screen).
TEST(SaveStates, EveryFrameRunTwiceAsRunAheadDoesIsThePlainRun) {
    std::vector<PadEvent> script = session();
    Press(script, 225, lr::padL3);
    Press(script, 235, lr::padDown);
    Press(script, 245, lr::padB);
    Press(script, 255, lr::padL3);
    const int frames = 270;
    Stretch plain;
    {
        Rig rig;
        ASSERT_TRUE(rig.fe.Load(""));
        plain = runStretch(rig.fe, frames, script);
    }
    Rig rig;
    ASSERT_TRUE(rig.fe.Load(""));
    Stretch twice;
    for (int f = 0; f < frames; f++) {
        const auto state = rig.fe.Serialize();
        ASSERT_FALSE(state.empty());
        rig.fe.Run(1, script);
        ASSERT_TRUE(rig.fe.Unserialize(state)) << f;
        const size_t before = rig.fe.sound.size();
        // The same frame again, with the same input.
        rig.fe.Run(1);
        twice.pictures.push_back(rig.fe.picture);
        twice.sound.insert(twice.sound.end(), rig.fe.sound.begin() + static_cast<std::ptrdiff_t>(before),
                           rig.fe.sound.end());
        // Frame() counts both runs; the script's frames are the plain run's.
        for (PadEvent& e : script) e.frame++;
    }
    ASSERT_EQ(plain.pictures.size(), twice.pictures.size());
    for (int f = 0; f < frames; f++) ASSERT_TRUE(plain.pictures[f] == twice.pictures[f]) << "frame " << f;
    EXPECT_EQ(plain.sound, twice.sound);
    EXPECT_EQ(plain.ram, rig.fe.SystemRAM());
}

TEST(SaveStates, LoadIntoAFreshCoreAndRefuseAnotherSet) {
    testsupport::TempDir dir;
    const fs::path echo = dir.Path() / "echo.zip";
    WriteEchoSet(echo);
    std::vector<uint8_t> state;
    Stretch first;
    {
        Frontend fe;
        ASSERT_TRUE(fe.Load(echo.string()));
        std::vector<PadEvent> script;
        Press(script, 10, lr::padSelect);
        fe.Run(40, script);
        state = fe.Serialize();
        ASSERT_FALSE(state.empty());
        first = runStretch(fe, 30, {});
    }
    // A core just loaded with the same set takes it and goes on identically.
    Frontend fe;
    ASSERT_TRUE(fe.Load(echo.string()));
    ASSERT_TRUE(fe.Unserialize(state));
    Stretch again = runStretch(fe, 30, {});
    EXPECT_TRUE(first.pictures == again.pictures);
    EXPECT_EQ(first.sound, again.sound);
    fe.Unload();

    // The cartridge is another ROM set: refused, the machine runs on as it was.
    ASSERT_TRUE(fe.Load(""));
    fe.Run(10);
    const auto before = fe.Serialize();
    EXPECT_FALSE(fe.Unserialize(state));
    EXPECT_EQ(fe.Serialize(), before);
    auto damaged = before;
    damaged[damaged.size() / 2] ^= 0x40;
    EXPECT_FALSE(fe.Unserialize(damaged)) << "a damaged state";
    EXPECT_FALSE(fe.Unserialize(std::vector<uint8_t>(before.begin(), before.end() - 1))) << "a short one";
    EXPECT_EQ(fe.Serialize(), before);
}

TEST(Content, AROMSetThatCannotBeLoadedFailsWithTheLoadersMessage) {
    Rig rig;
    const fs::path missing = rig.dir.Path() / "missing.zip", damaged = rig.dir.Path() / "damaged.zip",
                   absent = rig.dir.Path() / "absent.zip";
    auto chips = cabtest::ChipImages(*cabtest::EchoROMs());
    chips.erase(chips.begin() + 3, chips.begin() + 5);  // both tile chips
    testsupport::WriteZip(missing, chips);
    WriteEchoSet(damaged);
    testsupport::BreakCentralDirectory(damaged);
    for (const fs::path& p : {missing, damaged, absent}) {
        rig.fe.messages.clear();
        rig.fe.logs.clear();
        EXPECT_FALSE(rig.fe.Load(p.string())) << p;
        // The message is the one the program gives for the same archive.
        const fs::path ref = rig.dir.Path() / ("ref-" + p.stem().string());
        fs::create_directories(ref);
        HeadlessResult program = RunHeadless(ref, p.string(), "", 1);
        ASSERT_EQ(program.status, 1);
        ASSERT_EQ(rig.fe.messages.size(), 1u) << p;
        EXPECT_EQ("torvik: " + rig.fe.messages[0] + "\n", program.err);
        ASSERT_FALSE(rig.fe.logs.empty());
        EXPECT_NE(rig.fe.logs.back().find(rig.fe.messages[0]), std::string::npos);
    }
}

// The board's switch banks inside a save state of the cartridge.
std::array<uint8_t, 3> banksInState(const std::vector<uint8_t>& state) {
    auto roms = cartridge::ROMs();
    auto b = board::Board::New(*roms);
    auto loaded = snapshot::Load(*b, state, snapshot::Fingerprint(*roms));
    EXPECT_TRUE(loaded);
    return {b->State().DSW1, b->State().DSW2, b->State().DSW3};
}

TEST(Options, TheDIPScreenAndTheOptionsStayInStep) {
    Rig rig;
    ASSERT_TRUE(rig.fe.Load(""));
    EXPECT_EQ(rig.fe.vars["torvik_dip_lives"], "3");
    EXPECT_EQ(rig.fe.vars["torvik_dip_coin_a"], "1 COIN 1 CREDIT");
    rig.fe.Run(5);

    // An option reaches the switches at once.
    rig.fe.vars["torvik_dip_lives"] = "5";
    rig.fe.vars["torvik_dip_demo_sounds"] = "OFF";
    rig.fe.varsChanged = true;
    rig.fe.Run(1);
    // DSW2 0x5A: LIVES (0x03) from 3 (0x02) to 5 (0x01), DEMO SOUNDS (0x80) from ON to OFF.
    EXPECT_EQ(banksInState(rig.fe.Serialize()), (std::array<uint8_t, 3>{0xFF, 0xD9, 0xFF}));
    EXPECT_TRUE(rig.fe.setVariables.empty()) << "nothing to tell back";

    // A switch flipped on the DIP screen (L3 opens it on its first switch, B flips it) reaches the option.
    std::vector<PadEvent> script;
    Press(script, rig.fe.Frame() + 2, lr::padL3);
    Press(script, rig.fe.Frame() + 10, lr::padB);
    rig.fe.Run(20, script);
    ASSERT_EQ(rig.fe.setVariables.size(), 1u);
    EXPECT_EQ(rig.fe.setVariables[0].first, "torvik_dip_coin_a");
    EXPECT_EQ(rig.fe.setVariables[0].second, "1 COIN 2 CREDITS");
    EXPECT_EQ(banksInState(rig.fe.Serialize())[0], 0xFE);

    // The pointer on the same switch flips it back.
    uint8_t banks[3] = {0xFE, 0xD9, 0xFF};
    auto screen = dipui::Screen::New(
        board::Dips(), [&banks](int b) { return banks[b]; }, [&banks](int b, uint8_t v) { banks[b] = v; });
    const dipui::Rect r = screen.Hits()[0].R;
    ASSERT_EQ(rig.fe.width, 384u) << "the DIP screen is up";
    auto toPointer = [](double pixel, int size) {
        return static_cast<int16_t>((pixel + 0.5) / size * 0xFFFE - 0x7FFF);
    };
    rig.fe.pointerX = toPointer(r.X + r.W / 2, 384);
    rig.fe.pointerY = toPointer(r.Y + r.H / 2, 216);
    rig.fe.pointerDown = true;
    rig.fe.Run(2);
    rig.fe.pointerDown = false;
    rig.fe.Run(2);
    ASSERT_EQ(rig.fe.setVariables.size(), 2u);
    EXPECT_EQ(rig.fe.setVariables[1].first, "torvik_dip_coin_a");
    EXPECT_EQ(rig.fe.setVariables[1].second, "1 COIN 1 CREDIT");
}

TEST(Options, OlderFrontEndsGetTheOlderForms) {
    for (unsigned version : {2u, 1u, 0u}) {
        Rig rig;
        rig.fe.optionsVersion = version;
        ASSERT_TRUE(rig.fe.Load(""));
        EXPECT_EQ(rig.fe.optionsInterface, version);
        ASSERT_EQ(rig.fe.optionKeys.size(), 12u);
        EXPECT_EQ(rig.fe.optionKeys[0], "torvik_view");
        EXPECT_EQ(rig.fe.optionKeys[1], "torvik_plus");
        EXPECT_EQ(rig.fe.optionKeys[2], "torvik_dip_coin_a");
        EXPECT_EQ(rig.fe.vars["torvik_view"], "landscape");
        EXPECT_EQ(rig.fe.vars["torvik_dip_bonus_life"], "30K AND EVERY 70K");
    }
}

TEST(Video, ViewChangesGoThroughSetGeometry) {
    Rig rig;
    ASSERT_TRUE(rig.fe.Load(rig.echo.string()));
    const lr::SystemAVInfo av = rig.fe.AVInfo();
    EXPECT_EQ(av.geometry.base_width, 384u);
    EXPECT_EQ(av.geometry.base_height, 216u);
    EXPECT_GE(av.geometry.max_width, 384u);
    EXPECT_GE(av.geometry.max_height, 256u);
    EXPECT_FLOAT_EQ(av.geometry.aspect_ratio, 384.0f / 216);
    EXPECT_EQ(av.timing.fps, 60);
    EXPECT_EQ(av.timing.sample_rate, 48000);
    EXPECT_EQ(rig.fe.pixelFormat, lr::pixelXRGB8888);

    std::vector<PadEvent> script;
    Press(script, 5, lr::padL);
    rig.fe.Run(10, script);
    ASSERT_EQ(rig.fe.geometries.size(), 1u);
    EXPECT_EQ(rig.fe.geometries[0].base_width, 224u);
    EXPECT_EQ(rig.fe.geometries[0].base_height, 256u);
    EXPECT_FLOAT_EQ(rig.fe.geometries[0].aspect_ratio, 224.0f / 256);
    EXPECT_EQ(rig.fe.width, 224u);
    ASSERT_EQ(rig.fe.setVariables.size(), 1u);
    EXPECT_EQ(rig.fe.setVariables[0], (std::pair<std::string, std::string>{"torvik_view", "classic"}));

    // The option turns it back.
    rig.fe.vars["torvik_view"] = "landscape";
    rig.fe.varsChanged = true;
    rig.fe.Run(1);
    ASSERT_EQ(rig.fe.geometries.size(), 2u);
    EXPECT_EQ(rig.fe.geometries[1].base_width, 384u);
    EXPECT_EQ(rig.fe.width, 384u);
}

TEST(Files, OnlyStatisticsInTheSaveFolder) {
    Rig rig;
    // Everything else the core might use points into folders watched here.
    const fs::path home = rig.dir.Path() / "home", config = rig.dir.Path() / "config",
                   cwd = rig.dir.Path() / "cwd";
    for (const fs::path& p : {home, config, cwd}) fs::create_directories(p);
    testsupport::ScopedCwd inCwd(cwd);
    const std::string oldHome = std::getenv("HOME") ? std::getenv("HOME") : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", config.c_str(), 1);
    {
        ASSERT_TRUE(rig.fe.Load(""));
        // A game played, so the statistics change; then L, R and the DIP
        // screen, which a window's run would keep in settings.json.
        std::vector<PadEvent> script = session();
        Press(script, 230, lr::padL3);
        Press(script, 240, lr::padL3);
        rig.fe.Run(700, script);
        rig.fe.Unload();
    }
    ::setenv("HOME", oldHome.c_str(), 1);
    ::unsetenv("XDG_CONFIG_HOME");
    for (const fs::path& p : {home, config, cwd}) EXPECT_TRUE(fs::is_empty(p)) << p;
    std::vector<std::string> found;
    for (const auto& e : fs::recursive_directory_iterator(rig.saves))
        found.push_back(fs::relative(e.path(), rig.saves).string());
    std::sort(found.begin(), found.end());
    EXPECT_EQ(found, (std::vector<std::string>{"torvik", "torvik/stats.json"}));
}

TEST(Core, DescribesItselfAndItsMemory) {
    Rig rig;
    const lr::SystemInfo info = rig.fe.Info();
    EXPECT_STREQ(info.library_name, "Torvik");
    EXPECT_STREQ(info.valid_extensions, "zip");
    EXPECT_TRUE(info.need_fullpath);
    EXPECT_TRUE(info.block_extract);
    EXPECT_TRUE(rig.fe.noGame);
    ASSERT_TRUE(rig.fe.Load(rig.echo.string()));
    ASSERT_EQ(rig.fe.memory.size(), 4u);
    const size_t starts[] = {0x2800, 0x3000, 0x3800, 0x3C00};
    ASSERT_EQ(rig.fe.SystemRAM().size(), 4096u);
    // The areas are the system RAM's bytes, in address order.
    const auto* ram = static_cast<const uint8_t*>(rig.fe.memory[0].ptr);
    for (size_t i = 0; i < 4; i++) {
        EXPECT_EQ(rig.fe.memory[i].start, starts[i]);
        EXPECT_EQ(rig.fe.memory[i].len, 1024u);
        EXPECT_EQ(static_cast<const uint8_t*>(rig.fe.memory[i].ptr) + rig.fe.memory[i].offset, ram + i * 1024);
    }
    // The echo machine copies the input ports to 0x2800: a coin shows.
    std::vector<PadEvent> script;
    script.push_back({0, 0, lr::padLeft, true});
    rig.fe.Run(5, script);
    EXPECT_EQ(rig.fe.SystemRAM()[cabtest::echoP1 - 0x2800], 0xFE) << "left held reaches the machine's RAM";

    // A byte the front-end writes (a cheat) reaches the machine: 0x3100,
    // which the echo machine leaves alone, is byte 1024 + 0x100 in address order.
    const size_t cell = 1024 + 0x100;
    auto* mem = static_cast<uint8_t*>(rig.fe.memory[0].ptr);
    const uint8_t was = mem[cell];
    mem[cell] = static_cast<uint8_t>(was ^ 0x55);
    rig.fe.Run(2);
    EXPECT_EQ(rig.fe.SystemRAM()[cell], was ^ 0x55);
}

}  // namespace
