// What a snapshot says about itself: the ROM set it belongs to, and the
// messages the cabinet shows when one cannot be used.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "dipui/draw.h"
#include "dipui/font.h"
#include "snapshot/fingerprint.h"
#include "snapshot/reason.h"

namespace {

using snapshot::Reason;

TEST(Fingerprint, EveryImageAndTheAlternateNameCount) {
    // Kept on the heap, as the images together take well over 64 KB.
    auto base = std::make_unique<assets::ROMs>();
    for (size_t i = 0; i < base->Main.size(); ++i) base->Main[i] = static_cast<uint8_t>(i * 7);
    const uint64_t fp = snapshot::Fingerprint(*base);
    // A copy at another address must give the same fingerprint, so only the content may count.
    EXPECT_EQ(snapshot::Fingerprint(*std::make_unique<assets::ROMs>(*base)), fp);
    // The changes reach high indexes as well as low ones, to catch a fingerprint that stops short
    // of an image's end, and the flag, which is in no image.
    const std::function<void(assets::ROMs&)> changes[] = {
        [](assets::ROMs& r) { r.Main[0xFFFF] ^= 1; }, [](assets::ROMs& r) { r.Main[0x6000] ^= 0x80; },
        [](assets::ROMs& r) { r.Tiles[100] ^= 1; },   [](assets::ROMs& r) { r.Sprites[32767] ^= 1; },
        [](assets::ROMs& r) { r.PROM[1279] ^= 1; },   [](assets::ROMs& r) { r.Valdrine = true; },
    };
    // Every change is applied to a fresh copy of the base, so each must alter the fingerprint by
    // itself.
    for (size_t i = 0; i < std::size(changes); ++i) {
        auto other = std::make_unique<assets::ROMs>(*base);
        changes[i](*other);
        EXPECT_NE(snapshot::Fingerprint(*other), fp) << "change " << i;
    }
}

TEST(SnapshotMessages, NameTheSlotAndTheReason) {
    EXPECT_EQ(snapshot::Message(3, Reason::OtherROMSet), "STATE 3: OTHER ROM SET");
    EXPECT_EQ(snapshot::Message(3, Reason::Damaged), "STATE 3: DAMAGED");
    EXPECT_EQ(snapshot::Message(0, Reason::NewerVersion), "STATE 0: NEWER VERSION");
    // A missing file has its own wording, without the colon and reason of the others.
    EXPECT_EQ(snapshot::Message(7, Reason::Missing), "NO STATE 7");
}

TEST(SnapshotMessages, EveryMessageDrawsInTheMachineFontAndFitsThePicture) {
    // Relies on Missing being the first and NotSaved the last enumerator, with no gaps between. A
    // reason added outside that range would go untested.
    for (int r = static_cast<int>(Reason::Missing); r <= static_cast<int>(Reason::NotSaved); ++r) {
        const std::string text = snapshot::Message(9, static_cast<Reason>(r));
        // A character that draws as the question mark counts as absent from the font, unless it is
        // one.
        for (char c : text)
            EXPECT_TRUE(c == '?' || dipui::glyphs(static_cast<char32_t>(c)) != dipui::glyphs(U'?'))
                << "'" << c << "' in " << text;
        // Leaves 8 of the 224 pixels free, so a message may be at most 216 wide.
        EXPECT_LE(dipui::TextWidth(text) + 8, 224) << text;
    }
}

}  // namespace
