// torvik-icon: draws the program's icon from its text pixel art as PNG files.
//   torvik-icon ART --png SIZE OUT [--png SIZE OUT]...
#include <charconv>
#include <iostream>
#include <string>
#include <utility>
#include <vector>

#include "canvas/png.h"
#include "icon/icon.h"

// Checks the whole command line before reading the art, then parses the art once and renders it
// separately for each requested size, in command-line order. Exit code 2 means a bad command line,
// 1 an art or write failure. The first failed write ends the run, and PNGs already written are
// left in place.
int main(int argc, char** argv) {
    std::string art;
    std::vector<std::pair<int, std::string>> outputs;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        if (a == "--png") {
            int size = 0;
            const std::string n = i + 1 < argc ? argv[i + 1] : "";
            auto [end, ec] = std::from_chars(n.data(), n.data() + n.size(), size);
            // from_chars stops at the first non-digit, so "64px" would pass as 64 without the end
            // check. A missing or empty size sets ec instead.
            if (i + 2 >= argc || ec != std::errc() || end != n.data() + n.size() || size < 1 || size > 4096) {
                std::cerr << "torvik-icon: --png needs a size of 1 to 4096 and a file\n";
                return 2;
            }
            outputs.emplace_back(size, argv[i + 2]);
            // Steps over the size and file name, so neither is taken for the art path.
            i += 2;
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "torvik-icon: unknown option " << a << "\n";
            return 2;
        } else if (art.empty()) {
            art = a;
        } else {
            std::cerr << "torvik-icon: one art file only\n";
            return 2;
        }
    }
    if (art.empty() || outputs.empty()) {
        std::cerr << "usage: torvik-icon ART --png SIZE OUT [--png SIZE OUT]...\n";
        return 2;
    }
    auto icon = icontool::LoadIcon(art);
    if (!icon) {
        for (const auto& e : icon.error()) std::cerr << e << "\n";
        return 1;
    }
    for (const auto& [size, path] : outputs) {
        if (!canvas::WritePNG(icontool::Render(*icon, size), path)) {
            std::cerr << path << ": cannot be written\n";
            return 1;
        }
    }
    return 0;
}
