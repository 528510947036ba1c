/*
 * Runs the picture command on FRM pictures built in memory and compares the PNG it writes with
 * pixels worked out here. framePixels and testEntries supply the indices and the palette,
 * expectedRgba combines the two into the RGBA bytes that should come out, and readPng decodes what
 * the command really wrote. The palette is in turn given, found by the command itself and taken
 * from a game folder with an archive. The last test goes through the refusals, comparing their
 * messages whole.
 */
#include "CliFixture.h"

#include "art/ArtWriter.h"
#include "common/ArchiveWriter.h"
#include "common/VirtualFs.h"

#include <png.h>

#include <array>

namespace {

using Entries = std::array<std::array<std::uint8_t, 3>, 256>;

// A palette whose entry i is (i % 64, 63 - i % 64, 5), with entry 9 unused.
Entries testEntries(std::uint8_t blue = 5) {
    // Red and green depend only on the index, so blue tells one test palette from another: the
    // tests pass 20, 30 and 40 and see from the picture which palette was used.
    Entries entries{};
    // The remainder keeps red and green within 0 to 63, the range expectedRgba takes as a colour.
    // Entry 70 becomes (6, 57, blue).
    for (int i = 0; i < 256; ++i)
        entries[i] = {static_cast<std::uint8_t>(i % 64), static_cast<std::uint8_t>(63 - i % 64),
                      blue};
    // A component above 63 makes the entry unused, so pixels of index 9 must come out transparent.
    entries[9] = {255, 255, 255};
    return entries;
}

// The RGBA bytes the formats give for `pixels` through `entries`.
std::vector<std::uint8_t> expectedRgba(const std::vector<std::uint8_t>& pixels,
                                       const Entries& entries) {
    // Grows by four bytes per pixel in input order, the same layout readPng asks of libpng, so the
    // two vectors compare directly.
    std::vector<std::uint8_t> out;
    for (std::uint8_t p : pixels) {
        // Entry 229 of the default palette is (37, 26, 5), which times 4 gives (148, 104, 20) with
        // alpha 255. The brightest component, 63, gives 252.
        const auto& e = entries[p];
        // Index 0 is transparent whatever its entry holds. testEntries gives it an ordinary
        // colour, (0, 63, blue), so code that looked only at the entry would fail the comparison.
        if (p == 0 || e[0] > 63 || e[1] > 63 || e[2] > 63)
            out.insert(out.end(), {0, 0, 0, 0});
        else
            out.insert(out.end(),
                       {static_cast<std::uint8_t>(e[0] * 4), static_cast<std::uint8_t>(e[1] * 4),
                        static_cast<std::uint8_t>(e[2] * 4), 255});
    }
    return out;
}

// A decoded picture with four bytes per pixel, rows from the top. It stays 0 by 0 and empty when
// the file is no PNG.
struct Png {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgba;
};

// Decodes a PNG file with libpng, independently of the code under test.
Png readPng(const std::string& path) {
    const std::string bytes = TempDir::read(path);
    // libpng's simplified API needs the structure zeroed and its version set before the first
    // call.
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    Png out;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        // The fatal assertions cannot be used in a function that returns a value, so the failure
        // is recorded and an empty picture returned.
        ADD_FAILURE() << "not a PNG: " << path;
        return out;
    }
    // Must be set between the two reads: libpng converts whatever the file stores to this format,
    // and PNG_IMAGE_SIZE is worked out from it.
    image.format = PNG_FORMAT_RGBA;
    out.width = static_cast<int>(image.width);
    out.height = static_cast<int>(image.height);
    out.rgba.resize(PNG_IMAGE_SIZE(image));
    // A row stride of 0 stands for tightly packed rows. No background is given because the alpha
    // channel is kept.
    EXPECT_TRUE(png_image_finish_read(&image, nullptr, out.rgba.data(), 0, nullptr));
    return out;
}

// Pixels that use every interesting index: transparent 0, unused 9, the
// animated range, the last entry.
std::vector<std::uint8_t> framePixels(int width, int height, int seed) {
    const std::uint8_t pick[] = {0, 9, 1, 63, 64, 229, 254, 255, 100, 7, 0, 33};
    std::vector<std::uint8_t> pixels;
    // seed moves the starting point in the list, which wraps after its 12 entries: a 3 by 1 frame
    // with seed 2 gets 1, 63, 64.
    for (int i = 0; i < width * height; ++i)
        pixels.push_back(pick[(i + seed) % std::size(pick)]);
    return pixels;
}

class PictureTest : public CliFixture {
  protected:
    // Keeps archives cached while one test ran from reaching the next.
    void TearDown() override { pw::clearArchiveCache(); }

    // Six directions of three frames of odd sizes, each different.
    pw::FrmContent sixDirections() {
        pw::FrmContent content;
        for (int d = 0; d < 6; ++d) {
            content.directions.emplace_back();
            for (int f = 0; f < 3; ++f) {
                // The size alone identifies a frame: the height gives f, and the width then gives
                // d. Direction 3, frame 1 is 8 by 2.
                const int width = 3 + 2 * f + d, height = 1 + f;
                content.directions.back().push_back(
                    {width, height, f, -d, framePixels(width, height, 5 * d + f)});
            }
        }
        return content;
    }
};

TEST_F(PictureTest, EachFrameAndDirectionGivesThePixelsThePaletteColours) {
    const pw::FrmContent content = sixDirections();
    const std::string frm = dir.write("lantern.frm", pw::frmFileBytes(content));
    const std::string pal = dir.write("my.pal", pw::paletteFileBytes(testEntries()));
    // The first frame of all, the last of the first direction, one from the middle and the very
    // last, 12 by 3.
    const std::pair<int, int> picks[] = {{0, 0}, {0, 2}, {3, 1}, {5, 2}};
    for (const auto& [direction, frame] : picks) {
        SCOPED_TRACE(::testing::Message() << "direction " << direction << " frame " << frame);
        // The same name serves each pick, so later runs replace an existing file, and a picture
        // left over from the run before would have the wrong size.
        const std::string out = dir.file("out.png");
        const auto run = cli({"picture", frm, "--palette", pal, "--frame", std::to_string(frame),
                              "--direction", std::to_string(direction), "-o", out});
        ASSERT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, "");
        const auto& expected = content.directions[direction][frame];
        const Png png = readPng(out);
        EXPECT_EQ(png.width, expected.width);
        EXPECT_EQ(png.height, expected.height);
        EXPECT_EQ(png.rgba, expectedRgba(expected.pixels, testEntries()));
        // - is standard output, never a file of that name.
        const auto piped = cli({"picture", frm, "--palette", pal, "--frame", std::to_string(frame),
                                "--direction", std::to_string(direction), "-o", "-"});
        ASSERT_EQ(piped.code, 0) << piped.err;
        EXPECT_EQ(piped.out, TempDir::read(out));
    }
    // A relative path, so this looks in the working directory, where a file named - would have
    // appeared.
    EXPECT_FALSE(std::filesystem::exists("-"));
}

TEST_F(PictureTest, ThePaletteIsFoundAtTheRootOfTheDataWhenNotGiven) {
    pw::FrmContent content;
    content.directions = {{{5, 3, 0, 0, framePixels(5, 3, 1)}}};
    // The picture lies two folders below data, so color.pal has to be found by going up from it.
    std::filesystem::create_directories(pw::toFsPath(dir.file("data/art/inven")));
    const std::string frm = dir.write("data/art/inven/cup.frm", pw::frmFileBytes(content));
    const std::string out = dir.file("cup.png");

    auto run = cli({"picture", frm, "-o", out});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "No palette found for \"" + frm + "\": give one with --palette color.pal\n");
    EXPECT_FALSE(std::filesystem::exists(pw::toFsPath(out)));

    // Blue 20 instead of the default 5 shows that the colours come from this file.
    dir.write("data/color.pal", pw::paletteFileBytes(testEntries(20)));
    run = cli({"picture", frm, "-o", out});
    ASSERT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(readPng(out).rgba, expectedRgba(content.directions[0][0].pixels, testEntries(20)));
}

TEST_F(PictureTest, WithGameThePictureAndPaletteAreReadThroughTheLayers) {
    const pw::FrmContent content = sixDirections();
    // One pixel, against 3 by 1 for the first frame of the archive's cup, so the output's size
    // shows which copy was read.
    pw::FrmContent loose;
    loose.directions = {{{1, 1, 0, 0, {1}}}};
    pw::ArchiveWriter master;
    // The stored names use backslashes and mixed case while the commands ask with forward slashes
    // and other capitals, so the lookup has to bridge both. The two palettes differ in blue, 30
    // and 40.
    master.compressed("art\\items\\lantern.frm", pw::frmFileBytes(content))
        .compressed("ART\\ITEMS\\CUP.FRM", pw::frmFileBytes(content))
        .stored("COLOR.PAL", pw::paletteFileBytes(testEntries(30)))
        .compressed("other.pal", pw::paletteFileBytes(testEntries(40)));
    std::filesystem::create_directories(pw::toFsPath(dir.file("game/data/art/items")));
    dir.write("game/master.dat", master.bytes());
    dir.write("game/data/art/items/cup.frm", pw::frmFileBytes(loose));
    const std::string out = dir.file("out.png");

    auto result = run({"--game", dir.file("game"), "picture", "art/items/Lantern.frm",
                       "--direction", "4", "--frame", "1", "-o", out});
    ASSERT_EQ(result.code, 0) << result.err;
    EXPECT_EQ(readPng(out).rgba, expectedRgba(content.directions[4][1].pixels, testEntries(30)));

    // The loose copy wins; a palette given is a path inside the game too.
    result = run({"--game", dir.file("game"), "picture", "art/items/cup.frm", "--palette",
                  "other.pal", "-o", out});
    ASSERT_EQ(result.code, 0) << result.err;
    // Entry 1 of that palette is (1, 62, 40), so the whole picture is the four bytes 4, 248, 160,
    // 255.
    EXPECT_EQ(readPng(out).rgba, expectedRgba({1}, testEntries(40)));

    result = run({"--game", dir.file("game"), "picture", "art/items/none.frm", "-o", out});
    EXPECT_EQ(result.code, 1);
    EXPECT_EQ(result.err,
              "Cannot open file \"art/items/none.frm\". No layer of the game holds it\n");
}

TEST_F(PictureTest, FailuresNameTheFileAndWriteNothing) {
    pw::FrmContent content;
    // Frame 1 exists but is 0 by 0, which is a different failure from asking for frame 2 or
    // direction 1, which do not exist.
    content.directions = {{{3, 1, 0, 0, {1, 2, 3}}, {0, 0, 0, 0, {}}}};
    const std::string frm = dir.write("cup.frm", pw::frmFileBytes(content));
    // 70 bytes leave 8 after the 62 of the header, while the frame area needs 27: 12 for each of
    // the two frame headers and 3 pixels.
    const std::string damaged = dir.write("bad.frm", pw::frmFileBytes(content).substr(0, 70));
    // The cases without --palette rely on this file lying beside cup.frm, so that each fails for
    // its own reason and not for want of a palette.
    const std::string pal = dir.write("color.pal", pw::paletteFileBytes(testEntries()));
    const std::string cutPal =
        dir.write("cut.pal", pw::paletteFileBytes(testEntries()).substr(0, 9));
    const std::string out = dir.file("out.png");
    struct Case {
        std::vector<std::string> args;
        std::string err;
    };
    const Case cases[] = {
        {{"picture", damaged, "-o", out},
         "Damaged picture \"" + damaged +
             "\": its frame area of 27 bytes runs beyond the end of the file, which holds 8 after "
             "the header\n"},
        {{"picture", dir.file("none.frm"), "-o", out},
         "Cannot open file \"" + dir.file("none.frm") + "\". File not found\n"},
        {{"picture", frm, "--frame", "2", "-o", out},
         "The picture \"" + frm + "\" has no frame 2: it has 2 per direction, 0 to 1\n"},
        {{"picture", frm, "--direction", "1", "-o", out},
         "The picture \"" + frm + "\" has no direction 1: it has 1, 0\n"},
        {{"picture", frm, "--frame", "1", "-o", out},
         "Frame 1 of direction 0 of \"" + frm + "\" has no pixels, and a PNG needs at least one\n"},
        {{"picture", frm, "--palette", cutPal, "-o", out},
         "Damaged palette \"" + cutPal +
             "\": it has 9 bytes, fewer than the 768 of its 256 colours\n"},
        {{"picture", frm, "-o", dir.file("no/such/folder/out.png")},
         "Cannot write file \"" + dir.file("no/such/folder/out.png") + "\". Invalid filename\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.err);
        const auto run = cli(c.args);
        EXPECT_EQ(run.code, 1);
        EXPECT_EQ(run.err, c.err);
        EXPECT_FALSE(std::filesystem::exists(pw::toFsPath(out)));
    }
    // Leaving out -o is a mistake in the command line, hence exit code 2 and not the 1 of the
    // failures above.
    const auto usage = cli({"picture", frm});
    EXPECT_EQ(usage.code, 2);
}

} // namespace
