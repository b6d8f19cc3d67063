// torvik-pack: cuts the cartridge's program, tile, sprite and colour images
// into the board's chips and packs them.
//   torvik-pack --main FILE --tiles FILE --sprites FILE --prom FILE
//               [--chip NAME=REGION:OFFSET:SIZE]... [--dir DIR] [--zip OUT] [--cpp OUT]
// The program image holds 0x6000-0xFFFF; chip offsets in it are CPU addresses.
#include <filesystem>
#include <iostream>
#include <string>
#include <vector>

#include "files.h"
#include "pack.h"

// Collects the options first, then cuts the chips, then writes to the directory, the zip and the
// C++ file in that order, each only if asked for. A bad command line gives 2, other failures 1.
int main(int argc, char** argv) {
    using namespace carttools;
    std::vector<Region> regions;
    std::vector<std::string> chipArgs;
    std::string dir, zip, cpp;
    for (int i = 1; i < argc; i++) {
        const std::string a = argv[i];
        // Each option takes a value, so this test can come before the option is known.
        if (i + 1 >= argc) {
            std::cerr << "torvik-pack: " << a << " needs a value\n";
            return 2;
        }
        const std::string v = argv[++i];
        if (a == "--main" || a == "--tiles" || a == "--sprites" || a == "--prom") {
            auto bytes = ReadText(v);
            if (!bytes) {
                std::cerr << v << ": cannot read\n";
                return 1;
            }
            // Dropping the two dashes gives the region's name, "--main" becoming "main", which
            // CutChip and ImagesSource compare with. Only the program has a base other than 0.
            regions.push_back({a.substr(2), a == "--main" ? 0x6000 : 0,
                               std::vector<uint8_t>(bytes->begin(), bytes->end())});
        } else if (a == "--chip") {
            // Chips are cut after the loop, so a --chip may stand before the option that loads its
            // region.
            chipArgs.push_back(v);
        } else if (a == "--dir") {
            dir = v;
        } else if (a == "--zip") {
            zip = v;
        } else if (a == "--cpp") {
            cpp = v;
        } else {
            std::cerr << "torvik-pack: unknown option " << a << "\n";
            return 2;
        }
    }

    // The chips are cut before anything is written, so a bad chip argument leaves no output
    // behind.
    std::vector<Chip> chips;
    for (const auto& arg : chipArgs) {
        auto chip = CutChip(arg, regions);
        if (!chip) {
            std::cerr << "torvik-pack: " << chip.error() << "\n";
            return 1;
        }
        chips.push_back(std::move(*chip));
    }
    if (!dir.empty()) {
        std::error_code ec;
        // The error is not looked at here: if the directory is missing, the first write into it
        // fails and is reported.
        std::filesystem::create_directories(dir, ec);
        for (const auto& c : chips)
            if (!WriteFile((std::filesystem::path(dir) / c.Name).string(), c.Bytes)) {
                std::cerr << "torvik-pack: cannot write " << c.Name << " in " << dir << "\n";
                return 1;
            }
    }
    if (!zip.empty())
        if (auto r = WriteZip(zip, chips); !r) {
            std::cerr << "torvik-pack: " << r.error() << "\n";
            return 1;
        }
    // This takes the whole regions, so it works without any --chip.
    if (!cpp.empty() && !WriteFile(cpp, ImagesSource(regions))) {
        std::cerr << "torvik-pack: cannot write " << cpp << "\n";
        return 1;
    }
    return 0;
}
