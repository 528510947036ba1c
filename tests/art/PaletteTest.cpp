/*
 * Checks how stored palette bytes become colours, which entries count as used, and how a frame's
 * pixels are looked up. The palettes are built from a table of 256 red, green and blue triples by
 * paletteFileBytes and parsed by fromBytes, or by readPalette from a file. The last test joins a
 * palette with a parsed picture through frameToRgba.
 */
#include "art/Palette.h"

#include "art/ArtWriter.h"
#include "art/FrmPicture.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <array>
#include <ostream>

namespace pw {
// GoogleTest finds this by the argument's namespace, so it has to be in pw. The channels are
// widened to int because they would print as characters otherwise.
void PrintTo(const Rgba& c, std::ostream* os) {
    *os << "rgba(" << int{c.r} << ", " << int{c.g} << ", " << int{c.b} << ", " << int{c.a} << ")";
}
} // namespace pw

namespace {

using Entries = std::array<std::array<std::uint8_t, 3>, 256>;

// Every entry a different grey, but for the cases the table names.
Entries greys() {
    Entries entries{};
    for (int i = 0; i < 256; ++i) {
        // The remainder stays within 0 to 63, so each entry counts as used until a test overwrites
        // it. Greys repeat every 64 entries: 5 and 69 are alike.
        const auto v = static_cast<std::uint8_t>(i % 64);
        entries[i] = {v, v, v};
    }
    return entries;
}

TEST(Palette, ColoursAreFourTimesTheStoredValuesAndUnusedEntriesAreTransparent) {
    Entries entries = greys();
    entries[0] = {10, 20, 30};    // index 0 is transparent whatever it holds
    entries[1] = {63, 0, 1};      // the brightest value
    entries[2] = {64, 0, 0};      // unused: one channel above 63
    entries[3] = {0, 0, 255};     // unused
    entries[4] = {255, 255, 255}; // unused, as real palettes mark them
    entries[230] = {60, 10, 0};   // an animated entry keeps its stored colour
    entries[255] = {0, 63, 63};
    const pw::Palette palette = pw::Palette::fromBytes(pw::paletteFileBytes(entries), "color.pal");

    struct Case {
        int index;
        pw::Rgba colour;
        bool used;
    };
    // The brightest stored value, 63, gives 252 and not 255. Entry 0 is transparent and yet used,
    // so transparency alone does not mark an unused entry.
    const Case cases[] = {
        {0, {0, 0, 0, 0}, true},        {1, {252, 0, 4, 255}, true},
        {2, {0, 0, 0, 0}, false},       {3, {0, 0, 0, 0}, false},
        {4, {0, 0, 0, 0}, false},       {5, {20, 20, 20, 255}, true},
        {230, {240, 40, 0, 255}, true}, {255, {0, 252, 252, 255}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.index);
        EXPECT_EQ(palette.colour(static_cast<std::uint8_t>(c.index)), c.colour);
        EXPECT_EQ(palette.used(static_cast<std::uint8_t>(c.index)), c.used);
    }
}

TEST(Palette, OnlyTheColoursAreNeeded) {
    const std::string bytes = pw::paletteFileBytes(greys());
    // 256 colours of three bytes make 768, the shortest palette accepted; one byte less is
    // refused.
    const pw::Palette shortest = pw::Palette::fromBytes(bytes.substr(0, 768), "color.pal");
    EXPECT_EQ(shortest.colour(63), (pw::Rgba{252, 252, 252, 255}));
    EXPECT_EQ(errorOf([&] { pw::Palette::fromBytes(bytes.substr(0, 767), "cut.pal"); }),
              "Damaged palette \"cut.pal\": it has 767 bytes, fewer than the 768 of its 256 "
              "colours");
    EXPECT_EQ(errorOf([&] { pw::Palette::fromBytes("", "none.pal"); }),
              "Damaged palette \"none.pal\": it has 0 bytes, fewer than the 768 of its 256 "
              "colours");

    TempDir dir;
    EXPECT_EQ(pw::readPalette(dir.write("color.pal", bytes)).colour(2), (pw::Rgba{8, 8, 8, 255}));
    const std::string cut = dir.write("cut.pal", bytes.substr(0, 700));
    EXPECT_EQ(errorOf([&] { pw::readPalette(cut); }),
              "Damaged palette \"" + cut +
                  "\": it has 700 bytes, fewer than the 768 of its 256 colours");
}

TEST(Palette, AFrameShowsItsPixelsThroughThePalette) {
    Entries entries = greys();
    entries[7] = {1, 2, 3};
    entries[8] = {99, 0, 0}; // unused
    const pw::Palette palette = pw::Palette::fromBytes(pw::paletteFileBytes(entries), "color.pal");
    pw::FrmContent content;
    // One row of three pixels: an ordinary colour, the transparent index and an unused entry.
    content.directions = {{{3, 1, 0, 0, {7, 0, 8}}}};
    const pw::FrmPicture picture(pw::frmFileBytes(content), "x.frm");
    const pw::RgbaImage image = pw::frameToRgba(picture.frame(0, 0), palette);
    EXPECT_EQ(image.width, 3);
    EXPECT_EQ(image.height, 1);
    // Four bytes per pixel: 7 gives 1, 2, 3 times four and full alpha, while 0 and 8 both give
    // four zeros.
    EXPECT_EQ(image.bytes, (std::vector<std::uint8_t>{4, 8, 12, 255, 0, 0, 0, 0, 0, 0, 0, 0}));
}

} // namespace
