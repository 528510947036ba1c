#include "art/RgbaImage.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// An opaque image whose pixel (x, y) has red x and green y.
pw::RgbaImage gradient(int width, int height) {
    pw::RgbaImage image{width, height, {}};
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            image.bytes.insert(image.bytes.end(), {static_cast<std::uint8_t>(x),
                                                   static_cast<std::uint8_t>(y), 0, 255});
    return image;
}

std::vector<std::uint8_t> pixel(const pw::RgbaImage& image, int x, int y) {
    const auto at = image.bytes.begin() + (static_cast<std::ptrdiff_t>(y) * image.width + x) * 4;
    return {at, at + 4};
}

TEST(ScaleToFit, SizesKeepTheProportionNeverBeyondTheBoxOrTheLargestFactor) {
    struct Case {
        int width, height, boxWidth, boxHeight, maxUp;
        int expectedWidth, expectedHeight;
    };
    const Case cases[] = {
        {10, 10, 100, 100, 2, 20, 20}, // enlarged, but twice at most
        {10, 10, 100, 100, 4, 40, 40}, // a larger limit (a screen of two device pixels a point)
        {30, 10, 50, 100, 2, 30, 10},  // a factor of 1.67 is not whole: kept as it is
        {10, 30, 100, 65, 3, 20, 60},  // the height decides the factor
        {30, 20, 30, 20, 2, 30, 20},   // fits exactly
        {200, 100, 50, 50, 2, 50, 25}, // too wide: the width decides
        {100, 200, 50, 50, 2, 25, 50}, // too tall: the height decides
        {101, 7, 50, 50, 2, 50, 3},    // odd sizes round down, to stay in the box
        {1000, 1, 50, 50, 2, 50, 1},   // never thinner than a pixel
        {7, 3, 0, 50, 2, 0, 0},        // no room
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.width << "x" << c.height << " in " << c.boxWidth
                                          << "x" << c.boxHeight << " up to " << c.maxUp);
        const pw::RgbaImage scaled =
            pw::scaleToFit(gradient(c.width, c.height), c.boxWidth, c.boxHeight, c.maxUp);
        EXPECT_EQ(scaled.width, c.expectedWidth);
        EXPECT_EQ(scaled.height, c.expectedHeight);
        EXPECT_EQ(scaled.bytes.size(), static_cast<std::size_t>(scaled.width) * scaled.height * 4);
    }
}

TEST(ScaleToFit, EnlargingRepeatsEachPixel) {
    const pw::RgbaImage scaled = pw::scaleToFit(gradient(3, 2), 9, 9, 3);
    ASSERT_EQ(scaled.width, 9);
    for (int y = 0; y < 6; ++y)
        for (int x = 0; x < 9; ++x) {
            SCOPED_TRACE(::testing::Message() << x << "," << y);
            EXPECT_EQ(pixel(scaled, x, y), pixel(gradient(3, 2), x / 3, y / 3));
        }
}

TEST(ScaleToFit, ReducingAveragesColourOverTheOpaquePixels) {
    // Two by two: red, a transparent pixel of another colour, blue at half
    // alpha, and a green opaque pixel; reduced to one pixel.
    pw::RgbaImage image{2, 2, {200, 0, 0, 255, 0, 255, 255, 0, 0, 0, 200, 128, 0, 100, 0, 255}};
    const pw::RgbaImage scaled = pw::scaleToFit(image, 1, 1, 2);
    ASSERT_EQ(scaled.width, 1);
    ASSERT_EQ(scaled.height, 1);
    // Weights 255, 0, 128, 255 of 638: the transparent pixel's cyan lends nothing.
    EXPECT_EQ(pixel(scaled, 0, 0), (std::vector<std::uint8_t>{80, 40, 40, 160}));

    // Halving a gradient keeps its order: each new pixel the mean of two columns.
    const pw::RgbaImage half = pw::scaleToFit(gradient(8, 1), 4, 4, 2);
    ASSERT_EQ(half.width, 4);
    for (int x = 0; x < 4; ++x)
        EXPECT_EQ(pixel(half, x, 0)[0], 2 * x + 1) << x; // (2x + 2x+1) / 2 rounded
}

TEST(ScaleToFit, AnEmptyImageStaysEmpty) {
    const pw::RgbaImage scaled = pw::scaleToFit(pw::RgbaImage{}, 10, 10, 2);
    EXPECT_EQ(scaled.width, 0);
    EXPECT_TRUE(scaled.bytes.empty());
}

} // namespace
