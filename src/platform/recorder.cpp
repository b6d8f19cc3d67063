/*
 * Writes an input script while a game runs. Open writes the DIP line, each Add reduces the Input
 * to held state and appends its differences from the previous one, and Close ends the file with a
 * count. RecordingGame feeds Add from the window before the wrapped game updates. Once a write
 * fails in Add, the file is closed and later calls return an error.
 */
#include "platform/recorder.h"

#include <cerrno>
#include <cstring>

#include "files/path.h"

#include "platform/held.h"

namespace platform {

namespace {

// Updates between two flushes: a second at 60 updates a second.
constexpr int64_t flushPeriod = 60;

}  // namespace

std::expected<Recorder, std::string> Recorder::Open(const std::string& path, std::array<uint8_t, 3> dips) {
    std::FILE* f = files::OpenFile(files::Utf8Path(path), "wb");
    if (!f) return std::unexpected(path + ": " + std::strerror(errno));
    Recorder r(path, f);
    ScriptEvent start;
    start.What = ScriptEvent::Kind::Dips;
    start.Banks = dips;
    const std::string line = FormatEvent(start) + "\n";
    // r owns f by now, so a failure here closes it too.
    if (std::fputs(line.c_str(), f) == EOF || std::fflush(f) != 0) return std::unexpected(r.failed().error());
    return r;
}

std::expected<void, std::string> Recorder::failed() {
    // Built before the reset, because closing the file may change errno.
    const std::string why = path_ + ": " + (errno ? std::strerror(errno) : "cannot be written");
    f_.reset();
    return std::unexpected(why);
}

std::expected<void, std::string> Recorder::Add(const Input& in) {
    if (!f_) return std::unexpected(path_ + ": the recording is closed");
    Held now = HeldFrom(in);
    changes_.clear();
    DiffHeld(updates_, last_, now, changes_);
    for (const ScriptEvent& e : changes_) {
        line_ = FormatEvent(e);
        line_ += '\n';
        if (std::fputs(line_.c_str(), f_.get()) == EOF) return failed();
    }
    last_ = std::move(now);
    ++updates_;
    if (updates_ % flushPeriod == 0 && std::fflush(f_.get()) != 0) return failed();
    return {};
}

std::expected<void, std::string> Recorder::Close() {
    if (!f_) return std::unexpected(path_ + ": the recording is closed");
    const std::string end = "# " + std::to_string(updates_) + " updates\n";
    if (std::fputs(end.c_str(), f_.get()) == EOF || std::fflush(f_.get()) != 0) return failed();
    // Released first, so the deleter cannot close the file a second time.
    const int closed = std::fclose(f_.release());
    if (closed != 0) return std::unexpected(path_ + ": " + std::strerror(errno));
    return {};
}

Status RecordingGame::Update() {
    if (auto added = rec_.Add(win_.In()); !added) return Status::Fail(added.error());
    return g_.Update();
}

}  // namespace platform
