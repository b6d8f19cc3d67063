// Headless runs of the built program: the files it writes against the same
// run made in this process, its errors, and the settings and statistics
// files it leaves behind.
#include <gtest/gtest.h>

#include <filesystem>

#include "cabinet/cabinet.h"
#include "cabinet/machines.h"
#include "cabinet/rig.h"
#include "canvas/png.h"
#include "platform/headless/window.h"
#include "platform/script.h"
#include "program/process.h"
#include "support/zipfixture.h"

namespace {

namespace fs = std::filesystem;
using programtest::RunToEnd;

using cabtest::ReadText;
using cabtest::WriteText;

// A folder with the echo machine's ROM set, a configuration folder and a home
// of its own, so nothing of the user's is read or written.
struct HeadlessRig {
    // The members below are built from dir, so it must stay the first one declared; it is also
    // destroyed last.
    testsupport::TempDir dir;
    fs::path zip = dir.Path() / "game.zip";
    fs::path config = dir.Path() / "config";
    // Both variables point into the temporary folder. The settings and statistics of a run
    // therefore land under config, and later runs of the same rig find them there.
    programtest::EnvChanges env{{"XDG_CONFIG_HOME", config.string()}, {"HOME", dir.Path().string()}};

    HeadlessRig() { testsupport::WriteZip(zip, cabtest::ChipImages(*cabtest::EchoROMs())); }

    // Puts the program and --headless in front, so args holds only what follows them. Runs of one
    // rig share its configuration folder, which some tests rely on to carry settings over.
    programtest::Ran run(std::vector<std::string> args) {
        args.insert(args.begin(), {TORVIK_PROGRAM, "--headless"});
        return RunToEnd(args, env, std::chrono::seconds(60));
    }
};

// The same run in this process: the cabinet on the in-memory platform with
// the script applied update by update, as a reference for the program's files.
struct Reference {
    // Raw bytes as pulled from the audio output, 4 per sound frame and without any header, to be
    // compared with a WAV file's data part.
    std::vector<uint8_t> sound;
    std::vector<uint8_t> ram;
    fs::path png;
};

// Steps a cabinet for the given number of updates, collecting its sound as it goes, and takes the
// picture and RAM once after the last update. Both depend on the final state, so frames must equal
// the program's --frames.
Reference referenceRun(const HeadlessRig& rig, const std::string& script, int frames, const fs::path& png) {
    Reference r;
    auto parsed = platform::ParseScript(script);
    EXPECT_TRUE(parsed);
    // The reference uses its own configuration folder, as the program did.
    cabtest::ConfigHome config;
    {
        // The block ends the cabinet first and the window after it, both while the configuration
        // folder declared outside still exists.
        platform::headless::Window win;
        win.SetSize(1152, 648);
        auto cab = cabinet::Cabinet::New(win, {.Archives = {rig.zip.string()}});
        EXPECT_TRUE(cab);
        // Kept outside the loop because a script only names changes: a key pressed at update 100
        // must still be held at 101, and lines already applied must not be applied again.
        platform::Held held;
        size_t next = 0;
        for (int u = 0; u < frames; u++) {
            parsed->Apply(u, held, next);
            // Every key is passed on at each update, not just those that changed, so releases
            // reach the window as well as presses.
            for (int k = 0; k < platform::KeyCount; k++)
                win.Hold(static_cast<platform::Key>(k), held.Keys[k]);
            win.Step(**cab);
            // The sound is pulled right after each step, in the amount the cabinet reports for it,
            // so the pieces join up without gaps.
            auto bytes = win.Audio().Pull(0, (*cab)->SoundFrames() * 4);
            r.sound.insert(r.sound.end(), bytes.begin(), bytes.end());
        }
        EXPECT_TRUE(canvas::WritePNG(*(*cab)->Picture(), png.string()));
        // A reference into the running cabinet, so the copy below has to be finished before
        // Close(). The four areas are joined in the order of the program's RAM file, whose first
        // byte stands for address 0x2800.
        const board::State& b = (*cab)->Look().Machine.State();
        for (const auto* area : {&b.SpriteRAM[0], &b.SpriteRAM[1], &b.ColorRAM, &b.VideoRAM})
            r.ram.insert(r.ram.end(), area->begin(), area->end());
        (*cab)->Close();
    }
    r.png = png;
    return r;
}

// Reads four bytes, lowest first, as WAV headers store numbers: 80 BB 00 00 gives 0xBB80, which is
// 48000. The top byte is cast before the shift because 0x80 or more would not fit a signed int.
// The caller checks that at + 3 is inside v.
uint32_t le32(const std::vector<uint8_t>& v, size_t at) {
    return v[at] | v[at + 1] << 8 | v[at + 2] << 16 | static_cast<uint32_t>(v[at + 3]) << 24;
}

// The same with the highest byte first, as PNG stores numbers: 00 00 00 E0 gives 224.
uint32_t be32(const std::vector<uint8_t>& v, size_t at) {
    return static_cast<uint32_t>(v[at]) << 24 | v[at + 1] << 16 | v[at + 2] << 8 | v[at + 3];
}

TEST(Headless, PictureSoundAndRAMAreTheCabinetsOwn) {
    HeadlessRig rig;
    // The coin key is down for updates 10 to 13. ArrowLeft goes down at 100 and has no release, so
    // it is still held when the RAM is taken after update 119.
    const std::string script = "# a coin, then left held\n10 down Digit5\n14 up Digit5\n100 down ArrowLeft\n";
    WriteText(rig.dir.Path() / "in.txt", script);
    const fs::path png = rig.dir.Path() / "out.png", wav = rig.dir.Path() / "out.wav",
                   ram = rig.dir.Path() / "ram.bin";
    auto ran = rig.run({"--frames", "120", "--input", (rig.dir.Path() / "in.txt").string(), "--png",
                        png.string(), "--wav", wav.string(), "--ram", ram.string(), rig.zip.string()});
    ASSERT_EQ(ran.Status, 0) << ran.Err;
    EXPECT_EQ(ran.Err, "");

    Reference want = referenceRun(rig, script, 120, rig.dir.Path() / "want.png");
    EXPECT_EQ(testsupport::ReadBytes(png), testsupport::ReadBytes(want.png)) << "the landscape picture";

    auto ramBytes = testsupport::ReadBytes(ram);
    ASSERT_EQ(ramBytes.size(), 4096u);
    EXPECT_EQ(ramBytes, want.ram);
    // Inputs are active low: with nothing pressed the byte is 0xFF, and left clears bit 0, giving
    // 0xFE. This ties the RAM to a known value, not merely to the reference run.
    EXPECT_EQ(ramBytes[cabtest::echoP1 - 0x2800], 0xFE) << "left held reaches the machine";

    auto wavBytes = testsupport::ReadBytes(wav);
    // Must come before the header reads below: the rate is at offset 24, the data size at 40 and
    // the samples start at 44.
    ASSERT_GE(wavBytes.size(), 44u);
    EXPECT_EQ(std::string(wavBytes.begin(), wavBytes.begin() + 4), "RIFF");
    EXPECT_EQ(le32(wavBytes, 24), 48000u) << "sample rate";
    EXPECT_EQ(le32(wavBytes, 40), wavBytes.size() - 44) << "data size";
    std::vector<uint8_t> sound(wavBytes.begin() + 44, wavBytes.end());
    // Equality alone would also hold if both runs were silent or of the wrong length, so two
    // checks follow. The length should be 384000 bytes, give or take 480, which is one sound frame
    // per update.
    EXPECT_EQ(sound, want.sound) << "exactly the ring's bytes";
    // About 800 frames of 4 bytes per update, none dropped or inserted.
    EXPECT_NEAR(static_cast<double>(sound.size()), 120 * 800 * 4, 120 * 4.0);
    bool loud = false;
    for (size_t i = 0; i + 1 < sound.size(); i += 2) loud |= sound[i] != 0 || sound[i + 1] != 0;
    EXPECT_TRUE(loud) << "the machine's tone";
}

TEST(Headless, ClassicPictureAndTheViewKeptInSettings) {
    HeadlessRig rig;
    // KeyL changes the view at update 5, well inside the ten updates, so the new view is what the
    // program saves when it ends.
    WriteText(rig.dir.Path() / "in.txt", "5 down KeyL\n6 up KeyL\n");
    auto ran = rig.run({"--frames", "10", "--input", (rig.dir.Path() / "in.txt").string(), rig.zip.string()});
    ASSERT_EQ(ran.Status, 0) << ran.Err;
    EXPECT_EQ(ReadText(rig.config / "torvik" / "settings.json"),
              "{\n \"View\": 1,\n \"Plus\": true,\n \"DSW1\": 255,\n \"DSW2\": 90,\n \"DSW3\": 255\n}");

    // The next run starts in the classic view: a 224 x 256 picture.
    const fs::path png = rig.dir.Path() / "classic.png";
    // No key is pressed this time, so the classic view can only come from the settings saved by
    // the first run.
    ran = rig.run({"--frames", "2", "--png", png.string(), rig.zip.string()});
    ASSERT_EQ(ran.Status, 0) << ran.Err;
    auto bytes = testsupport::ReadBytes(png);
    // A PNG file opens with an 8-byte signature and the IHDR chunk's 4-byte length and 4-byte
    // name. The width follows at 16 and the height at 20, so 24 bytes are enough for both.
    ASSERT_GE(bytes.size(), 24u);
    EXPECT_EQ(be32(bytes, 16), 224u) << "PNG width";
    EXPECT_EQ(be32(bytes, 20), 256u) << "PNG height";
}

TEST(Headless, EscapeEndsTheRunEarlyAndNormally) {
    HeadlessRig rig;
    WriteText(rig.dir.Path() / "in.txt", "3 down Escape\n");
    const fs::path ram = rig.dir.Path() / "ram.bin";
    // Reaching that many updates within the 60 seconds would take over 1.6 million a second, so a
    // timely end with status 0 comes from the Escape at update 3.
    auto ran = rig.run({"--frames", "100000000", "--input", (rig.dir.Path() / "in.txt").string(), "--ram",
                        ram.string(), rig.zip.string()});
    EXPECT_EQ(ran.Status, 0) << ran.Err;
    // The output files are written in full after an early end too.
    EXPECT_EQ(testsupport::ReadBytes(ram).size(), 4096u);
}

TEST(Headless, ProblemsAreOneLineAndStatusOne) {
    HeadlessRig rig;
    // The first line is valid and the fault is in the second, so the message also proves that
    // lines are counted from 1.
    WriteText(rig.dir.Path() / "bad.txt", "1 down Digit5\n2 press Digit5\n");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    // Messages are compared whole, including the final newline, so any further output on the error
    // stream fails the case. The folder no/such is never created, which makes the last file
    // impossible to write.
    const Case cases[] = {
        {{"--frames", "5", (rig.dir.Path() / "missing.zip").string()},
         "torvik: Could not load the ROMs: missing.zip: No such file\n"},
        {{"--frames", "x", rig.zip.string()},
         "torvik: --frames needs a whole number of updates of 1 or more, not \"x\"\n"},
        {{rig.zip.string()}, "torvik: --headless needs --frames N\n"},
        {{"--frames", "5", "--png"}, "torvik: --png needs a file name\n"},
        {{"--frames", "5", "--input", (rig.dir.Path() / "bad.txt").string(), rig.zip.string()},
         "torvik: " + (rig.dir.Path() / "bad.txt").string() + ": line 2: unknown action \"press\"\n"},
        {{"--frames", "5", "--ram", (rig.dir.Path() / "no" / "such" / "ram.bin").string(), rig.zip.string()},
         "torvik: " + (rig.dir.Path() / "no" / "such" / "ram.bin").string() + ": cannot be written\n"},
    };
    for (const Case& c : cases) {
        auto ran = rig.run(c.args);
        EXPECT_EQ(ran.Status, 1) << c.err;
        EXPECT_EQ(ran.Err, c.err);
    }
}

TEST(Headless, DemoRunsWithoutAnyROMSetAndCountsPlay) {
    HeadlessRig rig;
    // A coin, a start, then kicks: the statistics see a game and its kicks.
    std::string script = "60 down Digit5\n64 up Digit5\n90 down Digit1\n94 up Digit1\n";
    // Thirteen kicks, at updates 150, 170 and so on to 390, each held for four updates. The last
    // release, at 394, is well before the run's end at 420.
    for (int u = 150; u < 400; u += 20)
        script += std::to_string(u) + " down KeyZ\n" + std::to_string(u + 4) + " up KeyZ\n";
    WriteText(rig.dir.Path() / "in.txt", script);
    const fs::path png = rig.dir.Path() / "demo.png";
    programtest::EnvChanges env = rig.env;
    auto ran = RunToEnd({TORVIK_PROGRAM, "--demo", "--headless", "--frames", "420", "--input",
                         (rig.dir.Path() / "in.txt").string(), "--png", png.string()},
                        env, std::chrono::seconds(60));
    ASSERT_EQ(ran.Status, 0) << ran.Err;
    EXPECT_EQ(testsupport::ReadBytes(png).size() > 100, true);
    std::string stats = ReadText(rig.config / "torvik" / "stats.json");
    EXPECT_NE(stats.find("\"Games\": 1"), std::string::npos) << stats;
    // The number of kicks counted is left open; it just must not be 0.
    EXPECT_EQ(stats.find("\"Kicks\": 0"), std::string::npos) << stats;
}

}  // namespace

namespace {

// A session on the demo cartridge: a coin, a start, walking, kicks, a pause
// with a single step, fast-forward and a DIP screen visit.
std::string demoSession() {
    std::string s = "30 down Digit5\n34 up Digit5\n60 down Digit1\n64 up Digit1\n";
    // The kick at 170 falls while ArrowLeft is held from 150 to 190, so the recording has to keep
    // two overlapping keys apart.
    s += "80 down ArrowRight\n140 up ArrowRight\n150 down ArrowLeft\n170 down KeyZ\n174 up KeyZ\n190 up "
         "ArrowLeft\n";
    // The second F9 at 210 ends the pause begun at 200, with the F10 step between them. Without it
    // the rest of the session would be played to a paused machine.
    s += "200 down F9\n201 up F9\n205 down F10\n206 up F10\n210 down F9\n211 up F9\n";
    s += "220 down Backquote\n230 up Backquote\n240 down Tab\n241 up Tab\n250 down Escape\n251 up Escape\n";
    // Five short presses, at 260, 266, 272, 278 and 284. The last is released at 286, so the
    // session fits in 300 updates.
    for (int u = 260; u < 290; u += 6)
        s += std::to_string(u) + " down KeyX\n" + std::to_string(u + 2) + " up KeyX\n";
    return s;
}

TEST(Headless, ARecordingReplaysExactlyInAnotherProcess) {
    HeadlessRig rig;
    const fs::path dir = rig.dir.Path();
    WriteText(dir / "in.txt", demoSession());
    // Records while the script plays, and keeps RAM, picture and sound of the same run as the
    // yardstick for the replay.
    auto ran = RunToEnd(
        {TORVIK_PROGRAM, "--demo", "--headless", "--frames", "300", "--input", (dir / "in.txt").string(),
         "--record", (dir / "rec.txt").string(), "--ram", (dir / "ram1.bin").string(), "--png",
         (dir / "pic1.png").string(), "--wav", (dir / "snd1.wav").string()},
        rig.env, std::chrono::seconds(60));
    ASSERT_EQ(ran.Status, 0) << ran.Err;
    EXPECT_NE(ReadText(rig.config / "torvik" / "stats.json"), "") << "the recorded session counted its game";

    // The replay starts as the recording did, with no statistics (the plus
    // panels draw them), but with other switches saved: the recording brings
    // its own.
    fs::remove(rig.config / "torvik" / "stats.json");
    WriteText(rig.config / "torvik" / "settings.json", "{\"DSW2\": 3}");
    // There is no --input here: the keys come from the recording alone. The number of updates has
    // to match the first run, or the final RAM, picture and sound length would differ.
    ran = RunToEnd({TORVIK_PROGRAM, "--demo", "--headless", "--frames", "300", "--replay",
                    (dir / "rec.txt").string(), "--ram", (dir / "ram2.bin").string(), "--png",
                    (dir / "pic2.png").string(), "--wav", (dir / "snd2.wav").string()},
                   rig.env, std::chrono::seconds(60));
    ASSERT_EQ(ran.Status, 0) << ran.Err;
    EXPECT_EQ(testsupport::ReadBytes(dir / "ram2.bin"), testsupport::ReadBytes(dir / "ram1.bin"));
    EXPECT_EQ(testsupport::ReadBytes(dir / "pic2.png"), testsupport::ReadBytes(dir / "pic1.png"));
    EXPECT_EQ(testsupport::ReadBytes(dir / "snd2.wav"), testsupport::ReadBytes(dir / "snd1.wav"));
    // Compared as text, because a run that saves settings would write out all its fields and not
    // this single one.
    EXPECT_EQ(ReadText(rig.config / "torvik" / "settings.json"), "{\"DSW2\": 3}")
        << "a replay saves no settings";
    EXPECT_FALSE(fs::exists(rig.config / "torvik" / "stats.json")) << "nor statistics";
}

TEST(Headless, AStateFileCarriesTheMachineAcrossProcesses) {
    HeadlessRig rig;
    const fs::path dir = rig.dir.Path();
    // Everything is released before update 150, where the first run stops.
    WriteText(dir / "in.txt",
              "20 down Digit5\n24 up Digit5\n40 down Digit1\n44 up Digit1\n60 down ArrowLeft\n"
              "100 up ArrowLeft\n110 down KeyZ\n114 up KeyZ\n");
    // The uninterrupted run of 250 updates, which the two shorter runs must add up to: 150 before
    // the state is saved and 100 after it is loaded.
    auto whole = RunToEnd({TORVIK_PROGRAM, "--demo", "-classic", "--headless", "--frames", "250", "--input",
                           (dir / "in.txt").string(), "--ram", (dir / "whole.bin").string(), "--png",
                           (dir / "whole.png").string()},
                          rig.env, std::chrono::seconds(60));
    ASSERT_EQ(whole.Status, 0) << whole.Err;
    auto first = RunToEnd({TORVIK_PROGRAM, "--demo", "-classic", "--headless", "--frames", "150", "--input",
                           (dir / "in.txt").string(), "--save-state", (dir / "at150.state").string()},
                          rig.env, std::chrono::seconds(60));
    ASSERT_EQ(first.Status, 0) << first.Err;
    // Needs no --input, since the script's last line is at update 114 and has nothing left to say
    // after 150.
    auto second = RunToEnd({TORVIK_PROGRAM, "--demo", "-classic", "--headless", "--frames", "100",
                            "--load-state", (dir / "at150.state").string(), "--ram",
                            (dir / "split.bin").string(), "--png", (dir / "split.png").string()},
                           rig.env, std::chrono::seconds(60));
    ASSERT_EQ(second.Status, 0) << second.Err;
    // Equal RAM alone could hide a difference in what is drawn, so the picture is compared as
    // well.
    EXPECT_EQ(testsupport::ReadBytes(dir / "split.bin"), testsupport::ReadBytes(dir / "whole.bin"));
    EXPECT_EQ(testsupport::ReadBytes(dir / "split.png"), testsupport::ReadBytes(dir / "whole.png"));

    // A state of another ROM set is refused with its reason.
    auto other = rig.run({"--frames", "1", "--load-state", (dir / "at150.state").string(), rig.zip.string()});
    // The state was saved by the demo cartridge, while rig.zip holds the echo machine's set. The
    // run must fail as a whole instead of starting without the state.
    EXPECT_EQ(other.Status, 1);
    EXPECT_NE(other.Err.find("other rom set"), std::string::npos) << other.Err;
}

}  // namespace
