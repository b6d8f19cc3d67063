// The program with a ROM set in its main window: the landscape picture at
// three times its size, the keys reaching the machine, Escape ending it with
// status 0, and the machine's sound in the audio output.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <thread>

#include "board/board.h"
#include "board/gfx.h"
#include "cabinet/cabinet.h"
#include "cabinet/machines.h"
#include "program/display.h"
#include "program/pictures.h"
#include "program/process.h"
#include "program/programenv.h"
#include "program/romset.h"
#include "program/xtools.h"
#include "support/reference_draw.h"
#include "video/landscape.h"

namespace programtest {
namespace {

// The echo machine run in the test itself, as the cabinet runs it: its
// landscape picture with a given player byte, and the sound it makes.
struct referenceMachine {
    referenceMachine()
        : roms(echoMachine()),
          b(board::Board::New(*roms)),
          gfx(board::NewGfx(roms->Tiles, roms->Sprites, roms->PROM)) {
        b->SetRate(cabinet::soundRate(cabinet::outputRate));
    }

    canvas::Canvas landscape(uint8_t player) {
        b->SetP1(player);
        b->SetP2(player);
        b->RunFrame();
        canvas::Canvas land(video::LandscapeW, video::LandscapeH);
        reference::LandscapeTheLongWay(*b, *gfx, land);
        return land;
    }

    // The 16-bit samples (left channel) of the first frames, converted as
    // the audio ring converts them.
    std::vector<int16_t> sound(int frames) {
        std::vector<int16_t> left;
        for (int f = 0; f < frames; f++) {
            b->RunFrame();
            const auto s = boardtest::Drain(*b);
            for (size_t i = 0; i < s.size(); i += 2)
                left.push_back(static_cast<int16_t>(std::trunc(s[i] * 30000.0f)));
        }
        return left;
    }

    std::unique_ptr<assets::ROMs> roms;
    std::unique_ptr<board::Board> b;
    std::unique_ptr<board::Gfx> gfx;
};

// The landscape canvas's middle, columns 79-304: the two divider lines and
// the playfield between them. The side areas are left out: what the cabinet
// adds there (statistics, the DIP switch button) is not the machine's.
canvas::Canvas middle(const canvas::Canvas& land) {
    canvas::Canvas c(226, 216);
    for (int y = 0; y < 216; y++)
        for (int x = 0; x < 226; x++) c.Set(x, y, land.Get(79 + x, y));
    return c;
}

// The same part of a 1152 x 648 window showing the landscape at three times
// its size, brought back to one screenshot pixel per picture pixel.
canvas::Canvas middleOfWindow(const canvas::Canvas& shot) {
    canvas::Canvas c(226, 216);
    for (int y = 0; y < 216; y++)
        for (int x = 0; x < 226; x++) c.Set(x, y, shot.Get(3 * (79 + x) + 1, 3 * y + 1));
    return c;
}

// Screenshots until the middle of the window shows want (and every window
// pixel of it is a whole 3 x 3 block), for up to ten seconds.
std::string waitForPicture(const std::string& id, const canvas::Canvas& want, const std::string& name) {
    std::string diff = "no screenshot";
    for (int tries = 0; tries < 200 && !diff.empty(); tries++) {
        if (tries) std::this_thread::sleep_for(std::chrono::milliseconds(50));
        auto shot = Screenshot(id);
        if (!shot || shot->W != 1152 || shot->H != 648) continue;
        diff = difference(middleOfWindow(*shot), middle(want), name);
        if (!diff.empty()) continue;
        const auto scaled = expectedWindow(1152, 648, 384, 216, 3, 0, 0, want, 1, 0, 0);
        for (int y = 0; y < 648 && diff.empty(); y++)
            for (int x = 3 * 79; x < 3 * 305 && diff.empty(); x++)
                if (shot->Get(x, y) != scaled.Get(x, y))
                    diff = "pixel (" + std::to_string(x) + ", " + std::to_string(y) +
                           ") is not its block's colour";
    }
    return diff;
}

class MainWindow : public DisplayTest {};

TEST_F(MainWindow, RunsTheMachineScaledThreeTimesWithKeysAndSound) {
    testsupport::TempDir dir;
    const auto roms = echoMachine();
    const std::string zip = (dir.Path() / "torvik.zip").string();
    testsupport::WriteZip(zip, cabtest::ChipImages(*roms));
    Child torvik({program, zip}, programEnvironment(dir));
    ASSERT_TRUE(torvik.Started());
    const auto started = std::chrono::steady_clock::now();

    const auto id = FindWindow("Torvik");
    ASSERT_TRUE(id) << torvik.Err();
    const auto geometry = WindowGeometry(*id);
    ASSERT_TRUE(geometry);
    EXPECT_EQ(geometry->W, 1152);
    EXPECT_EQ(geometry->H, 648);

    referenceMachine ref;
    EXPECT_EQ(waitForPicture(*id, ref.landscape(0xFF), "main-window"), "");

    // Z is fire 1, bit 4 of the player byte, active low.
    ASSERT_TRUE(Focus(*id));
    ASSERT_TRUE(Xdotool({"keydown", "z"}));
    EXPECT_EQ(waitForPicture(*id, ref.landscape(0xEF), "main-window-fire"), "");
    ASSERT_TRUE(Xdotool({"keyup", "z"}));

    // The processor time of the program at real time, for the record.
    const auto cpu0 = torvik.CPUTime();
    const auto t0 = std::chrono::steady_clock::now();
    std::this_thread::sleep_for(std::chrono::seconds(2));
    const auto cpu1 = torvik.CPUTime();
    if (cpu0 && cpu1) {
        const double percent = 100 * (*cpu1 - *cpu0).count() /
                               std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        RecordProperty("program_cpu_percent_of_one_core", std::to_string(percent));
        std::cout << "the program's processor time at real time: " << percent << "% of one core\n";
    }

    ASSERT_TRUE(Xdotool({"key", "Escape"}));
    EXPECT_EQ(torvik.Wait(std::chrono::seconds(20)), 0) << torvik.Err();
    const double ranFor = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();

    // The sound file: silence wherever the player ran ahead of the machine,
    // and otherwise the machine's own samples, in order. Runs of sound are
    // cut at such silences (and at the rare exact zero of the machine's own),
    // so each run must be found in the machine's output after the previous.
    const auto bytes = testsupport::ReadBytes(soundFile(dir));
    std::vector<int16_t> heard;
    for (size_t i = 0; i + 4 <= bytes.size(); i += 4) {
        const auto left = static_cast<int16_t>(bytes[i] | bytes[i + 1] << 8);
        const auto right = static_cast<int16_t>(bytes[i + 2] | bytes[i + 3] << 8);
        ASSERT_EQ(left, right) << "frame " << i / 4;
        heard.push_back(left);
    }
    const auto made = ref.sound(static_cast<int>(60 * (ranFor + 2)));
    size_t sounding = 0;
    auto from = made.begin();
    for (auto it = heard.begin(); it != heard.end();) {
        const auto start = std::find_if(it, heard.end(), [](int16_t s) { return s != 0; });
        const auto end = std::find(start, heard.end(), int16_t{0});
        it = end;
        if (end - start < 8) continue;  // too short to place with certainty
        const auto at = std::search(from, made.end(), start, end);
        ASSERT_NE(at, made.end()) << "a run of " << end - start << " samples at frame "
                                  << start - heard.begin() << " is not the machine's";
        from = at + (end - start);
        sounding += static_cast<size_t>(end - start);
    }
    // Most of a second of the tone at least.
    EXPECT_GE(sounding, 48000u / 2);
}

}  // namespace
}  // namespace programtest
