#pragma once
// Recording what a user does, as an input script: the DIP banks at power-on,
// then at each update the changes of what is held. Replaying the script
// from a fresh machine with those banks gives the same machine.
#include <array>
#include <cstdint>
#include <cstdio>
#include <expected>
#include <memory>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/script.h"

namespace platform {

class Recorder {
public:
    // Creates (or empties) the file and writes the start line "0 dips ...".
    static std::expected<Recorder, std::string> Open(const std::string& path, std::array<uint8_t, 3> dips);

    // The input of the next update, counting from 0: appends the lines of
    // what changed since the last. The file is flushed every second of
    // updates, so a crash loses at most the last second.
    std::expected<void, std::string> Add(const Input& in);
    // Writes the count of updates as a closing comment, then flushes and
    // closes; Add fails after it.
    std::expected<void, std::string> Close();

    int64_t Updates() const { return updates_; }

private:
    struct closer {
        void operator()(std::FILE* f) const { std::fclose(f); }
    };
    Recorder(std::string path, std::FILE* f) : path_(std::move(path)), f_(f) {}
    std::expected<void, std::string> failed();

    std::string path_;
    std::unique_ptr<std::FILE, closer> f_;
    Held last_;
    int64_t updates_ = 0;
    std::vector<ScriptEvent> changes_;
    std::string line_;
};

// Hands each update's input to a recorder before the game's update; any run
// loop (the window's) drives a recording this way unchanged. A recorder that
// fails ends the run with its error.
class RecordingGame final : public Game {
public:
    // All three must outlive this.
    RecordingGame(const Window& win, Recorder& rec, Game& g) : win_(win), rec_(rec), g_(g) {}
    Status Update() override;
    void Draw(Screen& screen) override { g_.Draw(screen); }
    Size Layout(int outsideW, int outsideH) override { return g_.Layout(outsideW, outsideH); }

private:
    const Window& win_;
    Recorder& rec_;
    Game& g_;
};

}  // namespace platform
