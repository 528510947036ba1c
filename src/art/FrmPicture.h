#pragma once

#include "art/Palette.h"
#include "art/RgbaImage.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace pw {

// The size of a picture file's header, and the most directions one holds.
inline constexpr std::size_t kFrmHeaderSize = 62;
inline constexpr int kFrmDirections = 6;
// Item pictures take a few KiB and the largest animations a few MiB; a file
// beyond this is refused before it is read.
inline constexpr std::uint64_t kMaxFrmFileSize = 32 * 1024 * 1024;

// One frame: its size, its offset from the previous frame, and its pixels,
// one palette index each, row by row from the top.
struct FrmFrame {
    int width = 0;
    int height = 0;
    int xOffset = 0;
    int yOffset = 0;
    std::span<const std::uint8_t> pixels; // width x height, into the picture's bytes
};

// A picture file (.frm), all numbers big-endian: a 62-byte header (version 4,
// frames per second, action frame, frames per direction, six x shifts, six y
// shifts, six offsets of each direction's first frame into the frame area,
// the frame area's size), then the frame area. Each frame: width, height,
// pixel count, x and y offset, then the pixels. When all six offsets are
// equal the picture has one direction, otherwise six.
//
// The constructor checks every number against the bytes: the header's
// length and version, that there are frames, that the frame area lies in the
// file, and for each frame of each direction that its header and its pixels
// lie in the frame area and that its pixel count is its width x height.
// Bytes after the frame area are ignored. A failed check throws
// Error("Damaged picture \"<fileName>\": <what>").
class FrmPicture {
  public:
    FrmPicture(std::string bytes, std::string fileName);

    const std::string& fileName() const { return m_fileName; }
    int directionCount() const { return m_directions; }
    int framesPerDirection() const { return m_framesPerDirection; }
    int framesPerSecond() const { return m_framesPerSecond; }
    int actionFrame() const { return m_actionFrame; }
    int xShift(int direction) const;
    int yShift(int direction) const;

    // Frame `index` of `direction` (both from 0). A number beyond the
    // picture's throws Error naming the file and what it has.
    FrmFrame frame(int direction, int index) const;

  private:
    std::string m_bytes;
    std::string m_fileName;
    int m_directions = 1;
    int m_framesPerDirection = 0;
    int m_framesPerSecond = 0;
    int m_actionFrame = 0;
    std::vector<std::size_t> m_frameStarts; // direction by direction, into m_bytes

    std::uint32_t be32(std::size_t at) const;
    std::uint16_t be16(std::size_t at) const;
};

// Reads the picture file at `path` (it may pass through a data archive). A
// file larger than kMaxFrmFileSize is refused before it is read; read
// failures throw as readFile does, damage as FrmPicture's constructor.
FrmPicture readFrmPicture(const std::string& path);

// The colours of a frame's pixels through `palette`; index 0 and unused
// entries are transparent.
RgbaImage frameToRgba(const FrmFrame& frame, const Palette& palette);

} // namespace pw
