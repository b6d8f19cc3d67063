// The ROM table and the selection of chip images from the archives' members.
#include "assets/loader.h"

#include <algorithm>
#include <array>
#include <span>
#include <string_view>

#include "assets/archive.h"

namespace assets {

namespace {

enum class region { main, tiles, sprites, prom };

struct chip {
    std::array<std::string_view, 2> names;  // primary, then the alternate ("" when none)
    region dest;
    std::size_t offset;
    std::size_t size;
};

// In load order. Every name is lower case without '-', so it is its own key.
constexpr std::array<chip, 12> chips{{
    {{"912r03.c4", ""}, region::main, 0x6000, 0x2000},
    {{"912r04.c14", ""}, region::main, 0x8000, 0x4000},
    {{"912r05.c15", ""}, region::main, 0xC000, 0x4000},
    {{"912p06.e12", "912n06.e12"}, region::tiles, 0x0000, 0x2000},
    {{"912p07.e13", "912n07.e13"}, region::tiles, 0x2000, 0x2000},
    {{"912p02.k18", "912n02.k18"}, region::sprites, 0x0000, 0x4000},
    {{"912p01.k17", "912n01.k17"}, region::sprites, 0x4000, 0x4000},
    {{"912n10.e14", ""}, region::prom, 0x000, 0x100},
    {{"912n11.e15", ""}, region::prom, 0x100, 0x100},
    {{"912n12.e16", ""}, region::prom, 0x200, 0x100},
    {{"912n09.f1", ""}, region::prom, 0x300, 0x100},
    {{"912n08.h19", ""}, region::prom, 0x400, 0x100},
}};

// The alternate name of the first tile chip marks the second revision.
constexpr std::string_view valdrineMark = "912n06.e12";

std::span<uint8_t> regionOf(ROMs& r, region dest) {
    switch (dest) {
        case region::main:
            return r.Main;
        case region::tiles:
            return r.Tiles;
        case region::sprites:
            return r.Sprites;
        case region::prom:
            return r.PROM;
    }
    return {};
}

// Every accepted name with the chip's size: no more of a member is kept.
Wanted acceptedNames() {
    Wanted names;
    for (const auto& c : chips)
        for (auto name : c.names)
            if (!name.empty()) names.emplace(name, c.size);
    return names;
}

}  // namespace

std::expected<std::unique_ptr<ROMs>, LoadError> Load(const std::vector<std::string>& paths) {
    const auto wanted = acceptedNames();
    Contents found;
    for (const auto& path : paths) {
        auto read = readArchive(path, wanted, found);
        if (!read) return std::unexpected(read.error());
    }

    auto roms = std::make_unique<ROMs>();
    std::vector<std::string> missing;
    for (const auto& c : chips) {
        bool placed = false;
        for (auto name : c.names) {
            if (name.empty()) continue;
            auto it = found.find(name);
            if (it == found.end() || it->second.size() < c.size) continue;
            std::copy_n(it->second.begin(), c.size, regionOf(*roms, c.dest).begin() + c.offset);
            if (name == valdrineMark) roms->Valdrine = true;
            placed = true;
            break;
        }
        if (!placed) missing.emplace_back(c.names[0]);
    }
    if (!missing.empty()) {
        std::ranges::sort(missing);
        return std::unexpected(MissingError{std::move(missing)});
    }
    return roms;
}

}  // namespace assets
