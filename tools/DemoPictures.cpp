/*
 * Writes a palette and a set of drawn pictures into a game folder, so that the demo items have
 * something to show. writeDemoPictures reads the folder's two picture lists and pairs line i of
 * each with entry i of kLooks, a hue and a shape. For each pair, draw fills boxes and ellipses on
 * a Canvas of palette indices and rims them, and frameOf passes the pixels on as a frame. The
 * colours exist only through the palette: fill, outline and burning compute indices that must
 * match the layout demoPalette lays down.
 */
#include "DemoPictures.h"

#include "art/ArtWriter.h"
#include "art/PicturePlaces.h"
#include "common/FileIo.h"
#include "text/ListFile.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <vector>

namespace {

using Entries = std::array<std::array<std::uint8_t, 3>, 256>;

// Eight hues of 24 shades each from index 32, a grey ramp below them, a few
// unused entries, and warm colours in the range the game animates.
constexpr int kHueStart = 32, kShades = 24;
// Red, green and blue as fractions, before shading. A hue is used by its index here, 0 to 7; an 8
// would land on the unused entries from 32 + 8 * 24 = 224.
constexpr double kHues[8][3] = {{0.75, 0.2, 0.15}, {0.6, 0.4, 0.2},   {0.85, 0.75, 0.2},
                                {0.3, 0.6, 0.25},  {0.25, 0.45, 0.8}, {0.55, 0.3, 0.7},
                                {0.7, 0.7, 0.72},  {0.8, 0.55, 0.35}};
constexpr int kFirstAnimated = 229;

// Colour parts run from 0 to 63, and 255 marks an entry as unused. Entry 0 stays black, since that
// index means transparent. The ranges are 1 to 31 grey, 32 to 223 hues, 224 to 228 unused, 229 to
// 254 warm colours and 255 unused.
Entries demoPalette() {
    Entries e{};
    for (int i = 1; i < kHueStart; ++i) {
        const auto v = static_cast<std::uint8_t>(i * 2);
        e[i] = {v, v, v};
    }
    for (int h = 0; h < 8; ++h)
        for (int s = 0; s < kShades; ++s) {
            // Runs from 0.15 for shade 0 to 1.0 for shade 23, so even the darkest shade keeps some
            // of its hue. The min below is needed for the brightest parts: 63 * 0.85 * 1.2 is
            // 64.26, over the limit of 63.
            const double light = 0.15 + 0.85 * s / (kShades - 1);
            auto& entry = e[kHueStart + h * kShades + s];
            for (int c = 0; c < 3; ++c)
                entry[c] =
                    static_cast<std::uint8_t>(std::min(63.0, 63 * kHues[h][c] * light * 1.2));
        }
    for (int i = kHueStart + 8 * kShades; i < kFirstAnimated; ++i)
        e[i] = {255, 255, 255}; // unused, as real palettes leave some
    for (int i = kFirstAnimated; i < 255; ++i) {
        const int k = i - kFirstAnimated;
        // k goes up to 25, so green ends at 57 and blue at 8, both within 63.
        e[i] = {63, static_cast<std::uint8_t>(20 + k * 1.5), static_cast<std::uint8_t>(k / 3)};
    }
    e[255] = {255, 255, 255};
    return e;
}

// A canvas of palette indices; 0 is transparent.
struct Canvas {
    int width, height;
    std::vector<std::uint8_t> pixels;
    Canvas(int w, int h) : width(w), height(h), pixels(static_cast<std::size_t>(w) * h, 0) {}

    // Shaded from light at the top left to dark at the bottom right.
    void fill(int hue, double x0, double y0, double x1, double y1, bool round) {
        // Visits canvas pixels only, so a box reaching over the edge is clipped. x1 must differ
        // from x0 and y1 from y0, because both differences are divisors.
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                // The position of the pixel's centre within the box, from 0 to 1 each way.
                const double u = (x + 0.5 - x0) / (x1 - x0), v = (y + 0.5 - y0) / (y1 - y0);
                if (u < 0 || u > 1 || v < 0 || v > 1)
                    continue;
                // Keeps the ellipse that touches the box's sides: 0.25 is the square of the radius
                // 0.5.
                if (round && (u - 0.5) * (u - 0.5) + (v - 0.5) * (v - 0.5) > 0.25)
                    continue;
                // At the top left 1.3 * 23 gives 29, cut to 23; the middle gives 14; the bottom
                // right comes to 0 and is raised to 2. The limits keep the index within its own
                // hue.
                const int shade = std::clamp(
                    static_cast<int>((1.3 - 0.6 * u - 0.7 * v) * (kShades - 1)), 2, kShades - 1);
                pixels[static_cast<std::size_t>(y) * width + x] =
                    static_cast<std::uint8_t>(kHueStart + hue * kShades + shade);
            }
    }
    // A dark rim around everything drawn, so shapes read on any background.
    void outline() {
        // Marks go into a copy while the tests read the old pixels. Done in place, each new rim
        // pixel would count as drawn and the rim would spread right and down.
        std::vector<std::uint8_t> out = pixels;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                if (at(x, y))
                    continue;
                // Only the four direct neighbours count, not the diagonal ones. The rim colour,
                // index 3, is a dark grey from the ramp.
                if (at(x - 1, y) || at(x + 1, y) || at(x, y - 1) || at(x, y + 1))
                    out[static_cast<std::size_t>(y) * width + x] = 3;
            }
        pixels = out;
    }
    // Anything outside the canvas reads as transparent, so outline needs no special case at the
    // edges.
    std::uint8_t at(int x, int y) const {
        if (x < 0 || y < 0 || x >= width || y >= height)
            return 0;
        return pixels[static_cast<std::size_t>(y) * width + x];
    }
};

// What the demo items look like, in item order: a hue and a shape.
enum Shape {
    Coat,
    Plate,
    Tin,
    Bag,
    Bottle,
    Jar,
    Wrench,
    Bomb,
    Gun,
    Pistol,
    Box,
    Pouch,
    Clip,
    Compass,
    Candles,
    Key
};
// The first number is an index into kHues. The position is the item's number, so a new look in the
// middle shifts the pictures of all items after it.
constexpr int kLooks[][2] = {{1, Coat},   {6, Plate},   {6, Tin},     {3, Bag},
                             {0, Bottle}, {4, Jar},     {6, Wrench},  {0, Bomb},
                             {1, Gun},    {5, Pistol},  {7, Box},     {1, Pouch},
                             {4, Clip},   {2, Compass}, {2, Candles}, {2, Key}};

// Parts are painted in order and later ones cover earlier ones, so details such as a strap or a
// needle come last. The rim is drawn once at the end, around the joined shape; after each part it
// would leave lines inside.
void draw(Canvas& c, int hue, int shape) {
    const double w = c.width - 2, h = c.height - 2; // room for the outline
    // Maps fractions of the shape to pixels, leaving one free on each side. At width 71, 0 to 1
    // becomes 1 to 70, which fills columns 1 to 69 and leaves 0 and 70 for the rim.
    auto part = [&](int partHue, double x0, double y0, double x1, double y1, bool round = false) {
        c.fill(partHue, 1 + x0 * w, 1 + y0 * h, 1 + x1 * w, 1 + y1 * h, round);
    };
    switch (shape) {
    case Coat:
        part(hue, 0.25, 0.05, 0.75, 1.0);
        part(hue, 0.0, 0.1, 0.3, 0.75);
        part(hue, 0.7, 0.1, 1.0, 0.75);
        break;
    case Plate:
        part(hue, 0.05, 0.1, 0.95, 0.9, true);
        part(hue, 0.3, 0.3, 0.7, 0.7);
        break;
    case Tin:
        part(hue, 0.05, 0.3, 0.95, 0.95);
        part(hue, 0.05, 0.15, 0.95, 0.45, true);
        break;
    case Bag:
        part(hue, 0.0, 0.25, 1.0, 1.0, true);
        part(1, 0.35, 0.0, 0.65, 0.35);
        break;
    case Bottle:
        part(hue, 0.3, 0.35, 0.7, 1.0);
        part(3, 0.42, 0.0, 0.58, 0.4);
        break;
    case Jar:
        part(hue, 0.1, 0.2, 0.9, 1.0, true);
        part(6, 0.25, 0.05, 0.75, 0.25);
        break;
    case Wrench:
        part(hue, 0.0, 0.35, 0.8, 0.65);
        part(hue, 0.65, 0.1, 1.0, 0.9, true);
        break;
    case Bomb:
        part(hue, 0.1, 0.25, 0.9, 1.0, true);
        part(2, 0.45, 0.0, 0.55, 0.3);
        break;
    case Gun:
        part(hue, 0.0, 0.2, 1.0, 0.5);
        part(1, 0.55, 0.45, 0.75, 1.0);
        break;
    case Pistol:
        part(hue, 0.0, 0.15, 0.9, 0.5);
        part(hue, 0.6, 0.45, 0.85, 1.0);
        break;
    case Box:
        part(hue, 0.0, 0.15, 1.0, 1.0);
        part(1, 0.0, 0.0, 1.0, 0.25);
        break;
    case Pouch:
        part(hue, 0.05, 0.2, 0.95, 1.0, true);
        part(2, 0.4, 0.0, 0.6, 0.3);
        break;
    case Clip:
        part(hue, 0.25, 0.0, 0.75, 1.0);
        break;
    case Compass:
        part(hue, 0.0, 0.0, 1.0, 1.0, true);
        part(6, 0.2, 0.2, 0.8, 0.8, true);
        part(0, 0.47, 0.25, 0.53, 0.55);
        break;
    case Candles:
        part(hue, 0.05, 0.3, 0.3, 1.0);
        part(hue, 0.38, 0.15, 0.62, 1.0);
        part(hue, 0.7, 0.4, 0.95, 1.0);
        break;
    case Key:
        part(hue, 0.0, 0.15, 0.45, 0.85, true);
        part(hue, 0.4, 0.4, 1.0, 0.6);
        part(hue, 0.8, 0.55, 0.9, 0.8);
        break;
    }
    c.outline();
}

pw::FrmFrameData frameOf(const Canvas& c) {
    return {c.width, c.height, 0, 0, c.pixels};
}

pw::FrmContent still(int width, int height, int hue, int shape) {
    Canvas canvas(width, height);
    draw(canvas, hue, shape);
    pw::FrmContent content;
    // The outer braces hold the directions and the inner ones the frames of a direction: one of
    // each here.
    content.directions = {{frameOf(canvas)}};
    return content;
}

// The fire bomb on the ground burns: six directions of four frames, its
// flame in the colours the game animates.
pw::FrmContent burning(int width, int height, int hue) {
    pw::FrmContent content;
    content.framesPerSecond = 8;
    for (int d = 0; d < 6; ++d) {
        content.directions.emplace_back();
        for (int f = 0; f < 4; ++f) {
            Canvas canvas(width, height);
            draw(canvas, hue, Bomb);
            // The flame is 3 to 5 rows high, changing with frame and direction: 3, 4, 5, 3 in the
            // first. It covers four columns around the middle and is painted after draw, over the
            // fuse and its rim. The indices stay within 229 to 253. Pixels are written without a
            // bounds check, so the canvas must be at least 4 wide and 5 high.
            for (int y = 0; y < 3 + (f + d) % 3; ++y)
                for (int x = width / 2 - 2; x <= width / 2 + 1; ++x)
                    canvas.pixels[static_cast<std::size_t>(y) * width + x] =
                        static_cast<std::uint8_t>(kFirstAnimated + (x + y + f) % 25);
            content.directions.back().push_back(frameOf(canvas));
        }
    }
    return content;
}

} // namespace

// items.lst and inven.lst must already be in the folder, as they supply the names of the files
// written here. Pictures stop at `count` or at the end of kLooks, whichever comes first, and a
// list that is shorter only misses its own pictures.
void writeDemoPictures(const std::string& filesFolder, int count) {
    pw::writeFileSafely(pw::joinPath(filesFolder, "color.pal"),
                        pw::paletteFileBytes(demoPalette()));
    const auto ground = pw::loadListFile(pw::joinPath(filesFolder, "items.lst"));
    const auto inventory = pw::loadListFile(pw::joinPath(filesFolder, "inven.lst"));
    const int looks = static_cast<int>(std::size(kLooks));
    for (int i = 0; i < count && i < looks; ++i) {
        // Ground pictures are 37 wide and 25, 29 or 33 high in turn. Only the bomb burns, at its
        // own size of 31 by 27.
        const int hue = kLooks[i][0], shape = kLooks[i][1];
        // Odd sizes, as real pictures have.
        if (i < static_cast<int>(ground.size()))
            pw::writeFileSafely(pw::joinPath(filesFolder, pw::pictureNameOf(ground[i])),
                                pw::frmFileBytes(shape == Bomb
                                                     ? burning(31, 27, hue)
                                                     : still(37, 25 + i % 3 * 4, hue, shape)));
        // A separate check, because the two lists may differ in length. Widths alternate between
        // 71 and 89 and heights go through 47, 53, 59 and 65; the bomb, entry 7, is a still
        // picture of 89 by 65 here.
        if (i < static_cast<int>(inventory.size()))
            pw::writeFileSafely(
                pw::joinPath(filesFolder, pw::pictureNameOf(inventory[i])),
                pw::frmFileBytes(still(71 + i % 2 * 18, 47 + i % 4 * 6, hue, shape)));
    }
}
