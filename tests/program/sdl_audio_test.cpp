// The SDL audio player through SDL's file-writing "disk" driver, which needs
// no sound card: the file must hold exactly the bytes the reader gave.
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "platform/sdl/window.h"
#include "support/zipfixture.h"

namespace programtest {
namespace {

// Counts the bytes it hands out: byte i is 1 + i mod 251, never 0, so the
// silence the device writes around them cannot be mistaken for them.
class countingReader final : public platform::ByteReader {
public:
    size_t Read(std::span<uint8_t> buf) override {
        for (auto& b : buf) b = static_cast<uint8_t>(1 + given_++ % 251);
        std::lock_guard lock(mu_);
        sizes_.push_back(buf.size());
        return buf.size();
    }
    size_t Given() const { return given_; }
    std::vector<size_t> Sizes() const {
        std::lock_guard lock(mu_);
        return sizes_;
    }

private:
    std::atomic<size_t> given_{0};
    mutable std::mutex mu_;
    std::vector<size_t> sizes_;
};

class SDLAudio : public ::testing::Test {
protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "disk", 1);
        ::setenv("SDL_DISKAUDIOFILE", file_.c_str(), 1);
    }
    testsupport::TempDir dir_;
    std::string file_ = (dir_.Path() / "sound.raw").string();
};

TEST_F(SDLAudio, TheDeviceCarriesExactlyTheReadersBytes) {
    auto win = platform::sdl::NewWindow();
    auto ctx = win->NewAudioContext(48000);
    ASSERT_TRUE(ctx) << ctx.error();
    EXPECT_EQ((*ctx)->SampleRate(), 48000);
    countingReader reader;
    auto player = (*ctx)->NewPlayer(reader);
    ASSERT_TRUE(player) << player.error();
    (*player)->SetBufferSize(std::chrono::milliseconds(70));
    (*player)->Play();
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (reader.Given() < 48000 * 4 / 2 && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    (*player)->Pause();
    (*player)->Close();
    const size_t given = reader.Given();
    ASSERT_GE(given, 48000u * 4 / 2);

    // Silence while paused, then every byte given in order, then silence.
    const auto bytes = testsupport::ReadBytes(file_);
    const auto start = std::find_if(bytes.begin(), bytes.end(), [](uint8_t b) { return b != 0; });
    ASSERT_GE(static_cast<size_t>(bytes.end() - start), given);
    for (size_t i = 0; i < given; i++) ASSERT_EQ(start[static_cast<long>(i)], 1 + i % 251) << "byte " << i;
    EXPECT_TRUE(std::all_of(start + static_cast<long>(given), bytes.end(), [](uint8_t b) { return b == 0; }));
    // 70 ms at 48000 Hz: 3360 frames of 4 bytes per pull.
    for (size_t n : reader.Sizes()) EXPECT_EQ(n, 3360u * 4);
}

TEST_F(SDLAudio, OneContextAtATime) {
    auto win = platform::sdl::NewWindow();
    auto first = win->NewAudioContext(48000);
    ASSERT_TRUE(first) << first.error();
    EXPECT_FALSE(win->NewAudioContext(44100));
    first->reset();
    EXPECT_TRUE(win->NewAudioContext(44100));
    EXPECT_FALSE(win->NewAudioContext(0));
}

}  // namespace
}  // namespace programtest
