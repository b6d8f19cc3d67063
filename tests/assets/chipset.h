/*
 * Pairs each chip's name and size with the span it fills in a loaded record, and generates
 * contents from the name alone, so that a test can compute the expected bytes again instead of
 * keeping them. fullSet turns the table into archive members; after a load, the spans from the
 * same table are compared with the same generated images. missingOf reduces a load result to the
 * list of missing names.
 */
#pragma once
// The twelve chips as the loader tests make them: where each lands in the
// record, contents that tell one chip from another, and a whole set.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "assets/loader.h"
#include "support/zipfixture.h"

namespace assetstest {

using testsupport::ZipMember;

struct chipPlace {
    std::string name;  // primary name
    // Empty when the chip has a single name.
    std::string alternate;
    std::size_t size;
    // The span is a view into the record passed in, so it must not outlive that record.
    std::function<std::span<const uint8_t>(const assets::ROMs&)> where;
};

inline std::span<const uint8_t> at(std::span<const uint8_t> field, std::size_t offset, std::size_t size) {
    return field.subspan(offset, size);
}

// The size stands both in its own column and in the span, and the two have to agree. The table is
// built once and lives on, so references handed out by place stay valid.
inline const std::vector<chipPlace>& chipPlaces() {
    static const std::vector<chipPlace> places = {
        {"912r03.c4", "", 0x2000, [](const auto& r) { return at(r.Main, 0x6000, 0x2000); }},
        {"912r04.c14", "", 0x4000, [](const auto& r) { return at(r.Main, 0x8000, 0x4000); }},
        {"912r05.c15", "", 0x4000, [](const auto& r) { return at(r.Main, 0xC000, 0x4000); }},
        {"912p06.e12", "912n06.e12", 0x2000, [](const auto& r) { return at(r.Tiles, 0, 0x2000); }},
        {"912p07.e13", "912n07.e13", 0x2000, [](const auto& r) { return at(r.Tiles, 0x2000, 0x2000); }},
        {"912p02.k18", "912n02.k18", 0x4000, [](const auto& r) { return at(r.Sprites, 0, 0x4000); }},
        {"912p01.k17", "912n01.k17", 0x4000, [](const auto& r) { return at(r.Sprites, 0x4000, 0x4000); }},
        {"912n10.e14", "", 0x100, [](const auto& r) { return at(r.PROM, 0x000, 0x100); }},
        {"912n11.e15", "", 0x100, [](const auto& r) { return at(r.PROM, 0x100, 0x100); }},
        {"912n12.e16", "", 0x100, [](const auto& r) { return at(r.PROM, 0x200, 0x100); }},
        {"912n09.f1", "", 0x100, [](const auto& r) { return at(r.PROM, 0x300, 0x100); }},
        {"912n08.h19", "", 0x100, [](const auto& r) { return at(r.PROM, 0x400, 0x100); }},
    };
    return places;
}

// Takes a primary name from the table; alternates are not searched.
inline const chipPlace& place(const std::string& name) {
    return *std::ranges::find(chipPlaces(), name, &chipPlace::name);
}

// Contents that differ from chip to chip and from one seed to the next, so
// that a misplaced or wrong image shows.
inline std::vector<uint8_t> image(std::size_t size, unsigned seed) {
    std::vector<uint8_t> b(size);
    // The i >> 8 term keeps one 256-byte page from repeating the last: with seed 1, byte 0 is 37
    // and byte 256 is 38.
    for (std::size_t i = 0; i < size; ++i) b[i] = static_cast<uint8_t>(seed * 37 + i * 7 + (i >> 8));
    return b;
}

// The sum may wrap around, which is well defined for unsigned. The cast gives the same value
// whether or not char is signed.
inline unsigned seedOf(const std::string& name) {
    unsigned s = 0;
    for (char c : name) s = s * 31 + static_cast<unsigned char>(c);
    return s;
}

inline std::vector<uint8_t> imageFor(const std::string& name) {
    return image(place(name).size, seedOf(name));
}

// Every chip under its primary name except those in `leaveOut`; deflated and
// stored alternate.
inline std::vector<ZipMember> fullSet(const std::vector<std::string>& leaveOut = {}) {
    std::vector<ZipMember> members;
    bool deflate = false;
    for (const auto& c : chipPlaces()) {
        if (std::ranges::find(leaveOut, c.name) != leaveOut.end()) continue;
        members.push_back({c.name, imageFor(c.name), deflate});
        // Switches only for chips that are put in, so leaving one out changes how those after it
        // are stored.
        deflate = !deflate;
    }
    return members;
}

// The loaded span goes first: a longer b is cut to it and may match, while a shorter b fails on
// length.
inline bool same(std::span<const uint8_t> a, const std::vector<uint8_t>& b) {
    return std::ranges::equal(a, std::span<const uint8_t>(b).first(std::min(b.size(), a.size())));
}

inline std::vector<std::string> missingOf(
    const std::expected<std::unique_ptr<assets::ROMs>, assets::LoadError>& r) {
    if (r) return {};
    auto* m = std::get_if<assets::MissingError>(&r.error());
    if (!m) {
        ADD_FAILURE() << "not a missing-files error: " << assets::Text(r.error());
        // A made-up name, so that a caller asking whether the list is empty does not take this
        // error for a successful load.
        return {"<open error>"};
    }
    return m->Missing;
}

}  // namespace assetstest
