#include "cmd/torvik/errapp.h"

#include <algorithm>
#include <filesystem>

#include "cmd/torvik/log.h"
#include "files/home.h"
#include "files/path.h"
#include "platform/debugfont.h"

namespace torvik {

namespace {

constexpr int screenW = 320, screenH = 240, textAt = 6;

// A folder as the user would write it: absolute, without a trailing
// separator (a root keeps its own), the home folder as "~", and when too
// long for a line of the window, its end after "...".
std::string folderText(const std::string& dir) {
    namespace fs = std::filesystem;
    std::error_code ec;
    fs::path p = fs::absolute(files::Utf8Path(dir), ec);
    if (ec) p = files::Utf8Path(dir);
    p = p.lexically_normal();
    while (p.has_relative_path() && !p.has_filename()) p = p.parent_path();
    return files::Utf8(p);
}

// home is folderText of the home folder, or empty when there is none to
// shorten (none given, or a root).
std::string shownFolder(const std::string& dir, const std::string& home, size_t width) {
    std::string s = folderText(dir);
    const char separator = static_cast<char>(std::filesystem::path::preferred_separator);
    if (!home.empty() && (s == home || s.starts_with(home + separator))) s = "~" + s.substr(home.size());
    if (s.size() > width) s = "..." + s.substr(s.size() - (width - 3));
    return s;
}

}  // namespace

std::string errorWindowText(const std::string& msg, const std::vector<std::string>& searched,
                            const std::string& home) {
    constexpr size_t columns = (screenW - textAt) / platform::DebugCellW;
    std::string text = msg;
    if (!searched.empty()) {
        text += "\n\nSearched, in this order:";
        const bool homeIsRoot = !files::Utf8Path(home).has_relative_path();
        const std::string homeText = home.empty() || homeIsRoot ? "" : folderText(home);
        std::vector<std::string> shown;
        for (const auto& dir : searched) {
            auto folder = shownFolder(dir, homeText, columns - 2);
            if (std::ranges::find(shown, folder) != shown.end()) continue;
            text += "\n  " + folder;
            shown.push_back(std::move(folder));
        }
    }
    return text + "\n\nTo try Torvik without a ROM set: torvik --demo";
}

platform::Status errApp::Update() {
    if (win.In().Pressed(platform::Key::Escape)) return platform::Status::Terminate();
    return platform::Status::Ok();
}

void errApp::Draw(platform::Screen& screen) { screen.DebugText(msg, textAt, textAt); }

platform::Size errApp::Layout(int, int) { return {screenW, screenH}; }

int showError(platform::Window& win, const std::string& msg, const std::vector<std::string>& searched) {
    LogLine(msg);
    win.SetTitle("Torvik - ROM problem");
    win.SetSize(960, 720);
    errApp app(win, errorWindowText(msg, searched, files::HomeFolder(files::ProcessEnv())));
    if (auto s = win.Run(app); s.IsFail()) LogFatal(s.Text);
    return 1;
}

}  // namespace torvik
