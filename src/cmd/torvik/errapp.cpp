#include "cmd/torvik/errapp.h"

#include "cmd/torvik/log.h"

namespace torvik {

platform::Status errApp::Update() {
    if (win.In().Pressed(platform::Key::Escape)) return platform::Status::Terminate();
    return platform::Status::Ok();
}

void errApp::Draw(platform::Screen& screen) { screen.DebugText(msg, 6, 6); }

platform::Size errApp::Layout(int, int) { return {320, 240}; }

int showError(platform::Window& win, const std::string& msg) {
    LogLine(msg);
    win.SetTitle("Torvik - ROM problem");
    win.SetSize(960, 720);
    errApp app(win, msg);
    if (auto s = win.Run(app); s.IsFail()) LogFatal(s.Text);
    return 1;
}

}  // namespace torvik
