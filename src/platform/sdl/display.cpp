/*
 * Works out whether SDL's video has a driver whose windows a user can see, and words the reason
 * when it has not. CheckDisplay lets chooseDriver set its hint, starts video, asks unseenDriver
 * about the driver SDL settled on, then stops video again. The order matters: SDL reads the hint
 * while video starts, and before that unseenDriver finds no current driver and returns nullopt.
 */
#include "platform/sdl/display.h"

#include <SDL.h>

#include <string_view>

namespace platform::sdl {

namespace {

bool equalNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && SDL_strncasecmp(a.data(), b.data(), a.size()) == 0;
}

// Whether SDL_VIDEODRIVER (one name, or several separated by commas) names driver.
bool askedFor(std::string_view driver) {
    const char* env = SDL_getenv("SDL_VIDEODRIVER");
    std::string_view names = env ? env : "";
    while (!names.empty()) {
        const auto comma = names.find(',');
        // With "x11,dummy" the first pass compares "x11" and the second "dummy"; after the last
        // comma find gives npos, so substr takes the whole rest.
        if (equalNoCase(names.substr(0, comma), driver)) return true;
        if (comma == std::string_view::npos) break;
        names.remove_prefix(comma + 1);
    }
    return false;
}

bool isSet(const char* name) {
    const char* v = SDL_getenv(name);
    return v && *v;
}

// The display variables that are set, or that none is.
std::string noDisplay() {
    std::string set;
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY"}) {
        if (!isSet(name)) continue;
        set += (set.empty() ? "" : ", ") + std::string(name) + "=" + SDL_getenv(name);
    }
    return std::string("no display to open a window on (") +
           (set.empty() ? "DISPLAY and WAYLAND_DISPLAY are not set" : "cannot reach " + set) + ")";
}

}  // namespace

void chooseDriver() {
    if (isSet("SDL_VIDEODRIVER") || isSet("DISPLAY") || isSet("WAYLAND_DISPLAY")) return;
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "kmsdrm");
}

std::optional<std::string> unseenDriver() {
    const char* current = SDL_GetCurrentVideoDriver();
    const std::string_view driver = current ? current : "";
    if (!equalNoCase(driver, "offscreen") && !equalNoCase(driver, "dummy")) return std::nullopt;
    if (askedFor(driver)) return std::nullopt;
    return noDisplay();
}

std::expected<void, std::string> CheckDisplay() {
    chooseDriver();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        if (!isSet("DISPLAY") && !isSet("WAYLAND_DISPLAY")) return std::unexpected(noDisplay());
        return std::unexpected(std::string("cannot open a window: ") + SDL_GetError());
    }
    auto why = unseenDriver();
    // The driver is asked for before this call, since SDL may have no current driver afterwards;
    // why holds its own string and outlives the shutdown.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    if (why) return std::unexpected(*why);
    return {};
}

}  // namespace platform::sdl
