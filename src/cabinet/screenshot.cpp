// F12: the picture as last shown, before window scaling, as a PNG file in
// the screenshots folder under a name no earlier file has.
#include <cctype>
#include <chrono>
#include <cstdio>
#include <ctime>

#include "cabinet/presenter.h"
#include "cabinet/settings.h"
#include "canvas/png.h"
#include "files/path.h"

namespace cabinet {

namespace {

// "torvik-20261215-191500-123" for the local time now.
std::string stampedName() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t t = std::chrono::system_clock::to_time_t(now);
    const auto ms =
        std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm local{};
#ifdef _WIN32
    localtime_s(&local, &t);
#else
    localtime_r(&t, &local);
#endif
    char name[64];
    std::snprintf(name, sizeof name, "torvik-%04d%02d%02d-%02d%02d%02d-%03d", local.tm_year + 1900,
                  local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec,
                  static_cast<int>(ms));
    return name;
}

// Creates a new empty file named base.png, or base-2.png, base-3.png, ...
// in folder, so that no existing file is ever written over; its path, or
// empty when none could be made.
std::filesystem::path claimName(const std::filesystem::path& folder, const std::string& base) {
    constexpr int tries = 100;
    for (int i = 1; i <= tries; ++i) {
        const std::string name = i == 1 ? base + ".png" : base + "-" + std::to_string(i) + ".png";
        const std::filesystem::path path = folder / name;
        // Exclusive: two claims never share a name.
        const files::Created made = files::CreateNewFile(path);
        if (made == files::Created::New) return path;
        if (made == files::Created::Failed) return {};  // not a taken name: the folder refuses
    }
    return {};
}

std::string upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

}  // namespace

void Presenter::Screenshot(const scene& s, const std::filesystem::path& folder) {
    constexpr std::string_view failed = "SCREENSHOT NOT SAVED";
    if (folder.empty() || !makeFolders(folder)) {
        Say(failed);
        return;
    }
    // Before the first draw there is no shown picture: the one a draw would show.
    const canvas::Canvas& pic = shown ? *shown : Compose(s);
    const std::filesystem::path path = claimName(folder, stampedName());
    if (path.empty()) {
        Say(failed);
        return;
    }
    if (!canvas::WritePNG(pic, files::Utf8(path))) {
        std::error_code ec;
        std::filesystem::remove(path, ec);
        Say(failed);
        return;
    }
    Say("SAVED " + upper(path.filename().string()));
}

}  // namespace cabinet
