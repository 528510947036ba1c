#pragma once

#include <cstdint>
#include <vector>

namespace pw {

// An image of 8-bit red, green, blue and alpha bytes, row by row, no padding.
struct RgbaImage {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bytes; // width x height x 4
};

// `image` scaled to fit a box of `boxWidth` x `boxHeight` pixels, keeping its
// proportions. Too large, it is made smaller, each new pixel the average of
// the pixels it covers (weighted by their alpha, so that transparent pixels
// lend no colour); otherwise it is enlarged by the largest whole factor that
// fits, at most `maxUp`, each pixel repeated (pixel art stays sharp). An
// empty image comes back as it is; a box without room gives an empty image.
RgbaImage scaleToFit(const RgbaImage& image, int boxWidth, int boxHeight, int maxUp);

} // namespace pw
