/*
 * Scales images to a box, by whole-number repetition when they fit and by averaging when they do
 * not. scaleToFit chooses the way and works out the new size; enlarged and reduced then fill a new
 * image. Both rely on scaleToFit having ruled out empty images and sizes below 1.
 */
#include "art/RgbaImage.h"

#include <algorithm>
#include <cstddef>

namespace pw {
namespace {

RgbaImage enlarged(const RgbaImage& image, int factor) {
    RgbaImage out;
    out.width = image.width * factor;
    out.height = image.height * factor;
    out.bytes.resize(static_cast<std::size_t>(out.width) * out.height * 4);
    const std::size_t rowBytes = static_cast<std::size_t>(out.width) * 4;
    for (int y = 0; y < image.height; ++y) {
        // Each source row is widened once into the first of its `factor` output rows, and that row
        // is then copied to the others below it.
        std::uint8_t* row = out.bytes.data() + static_cast<std::size_t>(y) * factor * rowBytes;
        const std::uint8_t* in = image.bytes.data() + static_cast<std::size_t>(y) * image.width * 4;
        for (int x = 0; x < image.width; ++x)
            for (int k = 0; k < factor; ++k)
                std::copy_n(in + x * 4, 4, row + (static_cast<std::size_t>(x) * factor + k) * 4);
        for (int k = 1; k < factor; ++k)
            std::copy_n(row, rowBytes, row + k * rowBytes);
    }
    return out;
}

// Each new pixel covers the source pixels from its start to the next one's
// (at least one); colours are weighted by alpha.
RgbaImage reduced(const RgbaImage& image, int width, int height) {
    RgbaImage out;
    out.width = width;
    out.height = height;
    out.bytes.resize(static_cast<std::size_t>(width) * height * 4);
    // Holds one entry more than there are columns, so that the last pixel also finds its end.
    // Reducing 5 columns to 2 gives the starts 0, 2 and 5: the pixels cover columns 0-1 and 2-4.
    std::vector<int> columnStart(static_cast<std::size_t>(width) + 1);
    for (int x = 0; x <= width; ++x)
        columnStart[x] = static_cast<int>(static_cast<long long>(x) * image.width / width);
    std::uint8_t* o = out.bytes.data();
    for (int y = 0; y < height; ++y) {
        const int y0 = static_cast<int>(static_cast<long long>(y) * image.height / height);
        const int y1 = std::max(
            y0 + 1, static_cast<int>(static_cast<long long>(y + 1) * image.height / height));
        for (int x = 0; x < width; ++x) {
            const int x0 = columnStart[x];
            const int x1 = std::max(x0 + 1, columnStart[x + 1]);
            unsigned long r = 0, g = 0, b = 0, a = 0;
            for (int sy = y0; sy < y1; ++sy) {
                const std::uint8_t* p =
                    image.bytes.data() + (static_cast<std::size_t>(sy) * image.width + x0) * 4;
                for (int sx = x0; sx < x1; ++sx, p += 4) {
                    r += static_cast<unsigned long>(p[0]) * p[3];
                    g += static_cast<unsigned long>(p[1]) * p[3];
                    b += static_cast<unsigned long>(p[2]) * p[3];
                    a += p[3];
                }
            }
            const unsigned long covered = static_cast<unsigned long>(x1 - x0) * (y1 - y0);
            // Adding half the divisor rounds to nearest. A red of 200 at alpha 255 beside a fully
            // transparent pixel gives (51000 + 127) / 255 = 200, so the colour stays, while alpha
            // becomes (255 + 1) / 2 = 128. With no alpha at all there is nothing to divide by, and
            // the colour is black.
            if (a > 0) {
                o[0] = static_cast<std::uint8_t>((r + a / 2) / a);
                o[1] = static_cast<std::uint8_t>((g + a / 2) / a);
                o[2] = static_cast<std::uint8_t>((b + a / 2) / a);
            } else {
                o[0] = o[1] = o[2] = 0;
            }
            o[3] = static_cast<std::uint8_t>((a + covered / 2) / covered);
            o += 4;
        }
    }
    return out;
}

} // namespace

RgbaImage scaleToFit(const RgbaImage& image, int boxWidth, int boxHeight, int maxUp) {
    if (image.width <= 0 || image.height <= 0)
        return image;
    if (boxWidth <= 0 || boxHeight <= 0)
        return {};
    if (image.width <= boxWidth && image.height <= boxHeight) {
        // A 10 x 20 image in a 45 x 45 box allows 4 across and 2 down, so the factor is 2 if maxUp
        // permits. A maxUp below 1 still gives 1.
        const int factor =
            std::max(1, std::min({maxUp, boxWidth / image.width, boxHeight / image.height}));
        return factor == 1 ? image : enlarged(image, factor);
    }
    // The side that overflows more decides; the other keeps the proportion.
    int width = boxWidth, height = boxHeight;
    // Compares the proportions by cross-multiplying, without fractions: 100 x 50 in a 40 x 40 box
    // compares 4000 with 2000, so the width stays 40 and the height becomes 20.
    if (static_cast<long long>(image.width) * boxHeight >=
        static_cast<long long>(image.height) * boxWidth)
        height = static_cast<int>(static_cast<long long>(image.height) * boxWidth / image.width);
    else
        width = static_cast<int>(static_cast<long long>(image.width) * boxHeight / image.height);
    // A very flat or narrow image can round to 0: 1000 x 1 in a 10 x 10 box would get height 0,
    // which reduced cannot divide by.
    return reduced(image, std::max(1, width), std::max(1, height));
}

} // namespace pw
