// torvik-ico ART OUT.ico: writes the program's Windows icon from its text
// pixel art, in the sizes the shell shows (16 to 256 pixels).
#include <array>
#include <cstdio>
#include <vector>

#include "files/replace.h"
#include "icon/icon.h"
#include "winicon/ico.h"

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fputs("usage: torvik-ico ART OUT.ico\n", stderr);
        return 2;
    }
    const auto icon = icontool::LoadIcon(argv[1]);
    if (!icon) {
        for (const auto& e : icon.error()) std::fprintf(stderr, "%s\n", e.c_str());
        return 1;
    }
    std::vector<canvas::Canvas> sizes;
    for (int size : std::array{16, 24, 32, 48, 256}) sizes.push_back(icontool::Render(*icon, size));
    const std::vector<uint8_t> ico = winicon::EncodeICO(sizes);
    auto written = files::ReplaceFile(argv[2], std::string_view(reinterpret_cast<const char*>(ico.data()), ico.size()));
    if (!written) {
        std::fprintf(stderr, "torvik-ico: %s\n", written.error().c_str());
        return 1;
    }
    return 0;
}
