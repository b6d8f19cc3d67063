/*
 * Runs the X command-line tools as child processes and turns their exit status, text and image
 * output into values. FindWindow comes first, since the id it returns is what the other window
 * calls take. Most failures come back as false or an empty optional.
 */
#include "program/xtools.h"

#include <sstream>
#include <thread>

#include "program/process.h"
#include "support/zipfixture.h"

namespace programtest {

namespace {

std::string trimmed(const std::string& s) {
    // Text of whitespace alone has no first match, so begin is tested before the subtraction uses
    // it.
    const auto begin = s.find_first_not_of(" \n\r\t"), end = s.find_last_not_of(" \n\r\t");
    return begin == std::string::npos ? "" : s.substr(begin, end + 1 - begin);
}

// Makes a title literal inside a search pattern: "a.b" becomes "a\.b", which no longer matches
// "axb".
std::string escapeRegex(const std::string& s) {
    std::string out;
    for (char c : s) {
        if (std::string_view("\\^$.|?*+()[]{}").find(c) != std::string_view::npos) out += '\\';
        out += c;
    }
    return out;
}

// A binary PPM (P6) with 8-bit samples.
std::optional<canvas::Canvas> readPPM(const std::vector<uint8_t>& data) {
    std::string head(data.begin(), data.begin() + static_cast<long>(std::min<size_t>(data.size(), 64)));
    std::istringstream in(head);
    std::string magic;
    int w = 0, h = 0, max = 0;
    if (!(in >> magic >> w >> h >> max) || magic != "P6" || max != 255 || w <= 0 || h <= 0)
        return std::nullopt;
    const auto start = static_cast<size_t>(in.tellg()) + 1;  // one whitespace byte after the maximum
    // A 2 x 1 picture with the header "P6\n2 1\n255\n" has start 11 and needs 17 bytes. Fewer are
    // refused, as the loop below reads without checks; extra bytes are ignored.
    if (data.size() < start + static_cast<size_t>(w) * static_cast<size_t>(h) * 3) return std::nullopt;
    canvas::Canvas c(w, h);
    for (size_t i = 0, n = static_cast<size_t>(w) * static_cast<size_t>(h); i < n; i++) {
        c.Pix[i * 4] = data[start + i * 3];
        c.Pix[i * 4 + 1] = data[start + i * 3 + 1];
        c.Pix[i * 4 + 2] = data[start + i * 3 + 2];
        c.Pix[i * 4 + 3] = 255;
    }
    return c;
}

}  // namespace

bool Xdotool(const std::vector<std::string>& args) {
    std::vector<std::string> argv{"xdotool"};
    argv.insert(argv.end(), args.begin(), args.end());
    return RunToEnd(argv, {}, std::chrono::seconds(10)).Status == 0;
}

std::optional<std::string> FindWindow(const std::string& title, std::chrono::milliseconds timeout) {
    const auto deadline = std::chrono::steady_clock::now() + timeout;
    // Searches at least once, even with a zero timeout. The deadline is checked only between
    // searches, so a slow one can outlast it.
    do {
        const Ran r = RunToEnd({"xdotool", "search", "--name", "^" + escapeRegex(title) + "$"}, {},
                               std::chrono::seconds(10));
        std::istringstream ids(r.Out);
        std::string id;
        if (r.Status == 0 && ids >> id) return id;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    } while (std::chrono::steady_clock::now() < deadline);
    return std::nullopt;
}

std::string WindowName(const std::string& id) {
    return trimmed(RunToEnd({"xdotool", "getwindowname", id}).Out);
}

std::optional<Geometry> WindowGeometry(const std::string& id) {
    const Ran r = RunToEnd({"xwininfo", "-id", id});
    if (r.Status != 0) return std::nullopt;
    Geometry g;
    int found = 0;
    std::istringstream lines(r.Out);
    for (std::string line; std::getline(lines, line);) {
        const auto colon = line.find(':');
        if (colon == std::string::npos) continue;
        // The labels may be indented, hence the trim; they must then match exactly, so other lines
        // with a colon are passed over.
        const std::string key = trimmed(line.substr(0, colon)), value = line.substr(colon + 1);
        int* field = key == "Absolute upper-left X"   ? &g.X
                     : key == "Absolute upper-left Y" ? &g.Y
                     : key == "Width"                 ? &g.W
                     : key == "Height"                ? &g.H
                                                      : nullptr;
        if (field && (std::istringstream(value) >> *field)) found++;
    }
    // A partial answer counts as failure, so a caller never takes a default 0 for a measured
    // value.
    if (found != 4) return std::nullopt;
    return g;
}

std::optional<canvas::Canvas> Screenshot(const std::string& id) {
    testsupport::TempDir dir;
    const auto file = dir.Path() / "shot.ppm";
    // Depth 8 and the ppm: prefix ask for the format readPPM accepts, whose maximum sample must be
    // 255.
    if (RunToEnd({"import", "-window", id, "-depth", "8", "ppm:" + file.string()}).Status != 0)
        return std::nullopt;
    return readPPM(testsupport::ReadBytes(file));
}

// With --sync xdotool waits for the focus to change, so keys sent right afterwards reach this
// window.
bool Focus(const std::string& id) { return Xdotool({"windowfocus", "--sync", id}); }

}  // namespace programtest
