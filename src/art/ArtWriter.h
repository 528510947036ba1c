#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

// Writes picture and palette files in the layout FrmPicture.h and Palette.h
// read, for the demo, the tests and the benchmarks.
namespace pw {

struct FrmFrameData {
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    std::vector<std::uint8_t> pixels; // width x height palette indices, row by row
};

struct FrmContent {
    int framesPerSecond = 10;
    int actionFrame = 0;
    std::array<int, 6> xShifts{};
    std::array<int, 6> yShifts{};
    // One direction, or six, each with the same number of frames.
    std::vector<std::vector<FrmFrameData>> directions;
};

// The bytes of a picture file: the header, then each direction's frames in
// turn. One direction gets six equal offsets. Throws Error for content the
// layout cannot hold (another number of directions, directions of unequal
// length, pixels that are not width x height).
std::string frmFileBytes(const FrmContent& content);

// The bytes of a palette file: the 256 entries as given (0-63 each, above
// for an unused entry), then a colour lookup table of zeros.
std::string paletteFileBytes(const std::array<std::array<std::uint8_t, 3>, 256>& entries);

} // namespace pw
