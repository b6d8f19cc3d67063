// torvik-gfx: turns text pixel art and colour tables into the board's
// graphics ROM images and an include file of their names.
//   torvik-gfx ART... -c COLOURS --tiles OUT --sprites OUT --prom OUT [--names OUT]
#include <iostream>
#include <string>
#include <vector>

#include "art.h"
#include "files.h"
#include "names.h"
#include "palette.h"
#include "planar.h"

// Reads the options, then the art, then the colours, and writes only when these had no fault. The
// exit code is 2 for a bad command line, 1 for bad input or a failed write, and 0 otherwise.
int main(int argc, char** argv) {
    using namespace carttools;
    std::vector<std::string> arts;
    std::string colours, tiles, sprites, prom, names;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        std::string* target = a == "-c"          ? &colours
                              : a == "--tiles"   ? &tiles
                              : a == "--sprites" ? &sprites
                              : a == "--prom"    ? &prom
                              : a == "--names"   ? &names
                                                 : nullptr;
        // An option takes the next word whatever it looks like, and when it is repeated the last
        // value wins.
        if (target) {
            if (i + 1 >= argc) {
                std::cerr << "torvik-gfx: " << a << " needs a value\n";
                return 2;
            }
            *target = argv[++i];
        } else if (!a.empty() && a[0] == '-') {
            std::cerr << "torvik-gfx: unknown option " << a << "\n";
            return 2;
        } else {
            arts.push_back(a);
        }
    }
    // The names file may be left out, and so may the art; the images are then blank.
    if (colours.empty() || tiles.empty() || sprites.empty() || prom.empty()) {
        std::cerr
            << "usage: torvik-gfx ART... -c COLOURS --tiles OUT --sprites OUT --prom OUT [--names OUT]\n";
        return 2;
    }

    // A fault only clears this flag, so one run reports the faults of the art files and the colour
    // table together.
    bool ok = true;
    // One Art is shared by the art files, so codes given automatically depend on the order of the
    // files on the command line.
    Art art;
    for (const auto& path : arts) {
        auto text = ReadText(path);
        if (!text) {
            std::cerr << path << ": cannot read\n";
            ok = false;
            continue;
        }
        if (auto r = ParseArt(path, *text, art); !r) {
            for (const auto& e : r.error()) std::cerr << e << "\n";
            ok = false;
        }
    }
    Palette palette;
    if (auto text = ReadText(colours); !text) {
        std::cerr << colours << ": cannot read\n";
        ok = false;
    } else if (auto p = ParsePalette(colours, *text); !p) {
        for (const auto& e : p.error()) std::cerr << e << "\n";
        ok = false;
    } else {
        palette = *p;
    }
    // ParseArt may have left part of a faulty file in art, so nothing may be written from it past
    // this point.
    if (!ok) return 1;

    const auto prom_ = std::vector<uint8_t>(palette.PROM.begin(), palette.PROM.end());
    // The chain stops at the first failed write; outputs written before it stay on disk.
    const bool written = WriteFile(tiles, TileImage(art.Tiles)) &&
                         WriteFile(sprites, SpriteImage(art.Sprites)) && WriteFile(prom, prom_) &&
                         (names.empty() || WriteFile(names, NamesInclude(art, palette)));
    if (!written) {
        std::cerr << "torvik-gfx: cannot write the outputs\n";
        return 1;
    }
    return 0;
}
