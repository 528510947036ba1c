/*
 * Decodes .frm pictures and turns their frames into colours. The work has two phases: the
 * constructor walks the whole byte string once, checks it and notes where each frame begins;
 * frame() later looks up such a start and decodes the few numbers there. The picture keeps the raw
 * bytes for its whole life, because the frames it hands out point into them. frameToRgba is the
 * last step and gives an RgbaImage that owns its bytes.
 */
#include "art/FrmPicture.h"

#include "common/Error.h"
#include "common/FileIo.h"

#include <algorithm>
#include <utility>

namespace pw {
namespace {

// Where the header keeps its numbers.
constexpr std::size_t kVersionAt = 0, kFpsAt = 4, kActionFrameAt = 6, kFramesAt = 8,
                      kXShiftsAt = 10, kYShiftsAt = 22, kOffsetsAt = 34, kAreaSizeAt = 58;
constexpr std::uint32_t kVersion = 4;
// A frame's own header: width, height, pixel count, x and y offset.
constexpr std::size_t kFrameHeaderSize = 12;

std::string frameName(int direction, int index) {
    return "frame " + std::to_string(index) + " of direction " + std::to_string(direction);
}

} // namespace

// Puts the number together byte by byte, so the result depends neither on the machine's byte order
// nor on alignment. Nothing is checked here: the caller must know that the four bytes from `at`
// lie within m_bytes.
std::uint32_t FrmPicture::be32(std::size_t at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + at);
    return std::uint32_t{p[0]} << 24 | std::uint32_t{p[1]} << 16 | std::uint32_t{p[2]} << 8 |
           std::uint32_t{p[3]};
}

// As be32, for two bytes: 0x01 0x2C gives 300. The result is unsigned, so callers cast it to
// int16_t where a field can be negative.
std::uint16_t FrmPicture::be16(std::size_t at) const {
    const auto* p = reinterpret_cast<const unsigned char*>(m_bytes.data() + at);
    return static_cast<std::uint16_t>(p[0] << 8 | p[1]);
}

FrmPicture::FrmPicture(std::string bytes, std::string fileName)
    : m_bytes(std::move(bytes)), m_fileName(std::move(fileName)) {
    auto damaged = [&](const std::string& what) {
        return Error("Damaged picture \"" + m_fileName + "\": " + what);
    };
    // This check must come first: the header reads below rely on all 62 bytes being there.
    if (m_bytes.size() < kFrmHeaderSize)
        throw damaged("it has " + std::to_string(m_bytes.size()) + " bytes, fewer than its " +
                      std::to_string(kFrmHeaderSize) + "-byte header");
    if (be32(kVersionAt) != kVersion)
        throw damaged("version " + std::to_string(be32(kVersionAt)) + ", not 4");
    m_framesPerSecond = be16(kFpsAt);
    m_actionFrame = be16(kActionFrameAt);
    m_framesPerDirection = be16(kFramesAt);
    if (m_framesPerDirection == 0)
        throw damaged("it has no frames");
    // Held in 64 bits so that the sums and products below cannot wrap, whatever 32-bit numbers the
    // file gives.
    const std::uint64_t areaSize = be32(kAreaSizeAt);
    const std::uint64_t afterHeader = m_bytes.size() - kFrmHeaderSize;
    if (areaSize > afterHeader)
        throw damaged("its frame area of " + std::to_string(areaSize) +
                      " bytes runs beyond the end of the file, which holds " +
                      std::to_string(afterHeader) + " after the header");

    m_directions = 1;
    for (int d = 1; d < kFrmDirections; ++d)
        if (be32(kOffsetsAt + 4 * d) != be32(kOffsetsAt))
            m_directions = kFrmDirections;

    // Every frame is found and checked now, so that frame() cannot fail on
    // damage and no later reader walks unchecked numbers.
    m_frameStarts.reserve(static_cast<std::size_t>(m_directions) * m_framesPerDirection);
    // With one direction only the first offset is followed, as the other five equal it.
    for (int d = 0; d < m_directions; ++d) {
        std::uint64_t at = be32(kOffsetsAt + 4 * d);
        if (at >= areaSize)
            throw damaged("direction " + std::to_string(d) + " starts at " + std::to_string(at) +
                          ", beyond its frame area of " + std::to_string(areaSize) + " bytes");
        for (int f = 0; f < m_framesPerDirection; ++f) {
            // `at` is never above areaSize here: it starts below it, and each step forward was
            // checked to fit. So the unsigned subtraction cannot wrap, here or in the pixel check
            // further down.
            if (areaSize - at < kFrameHeaderSize)
                throw damaged(frameName(d, f) + " starts at " + std::to_string(at) +
                              ", too near the end of the frame area of " +
                              std::to_string(areaSize) + " bytes for its header");
            // Offsets count from the frame area, but m_frameStarts from the start of the file:
            // offset 0 becomes 62, with the width at 62, the pixel count at 66 and the first pixel
            // at 74.
            const std::size_t start = kFrmHeaderSize + at;
            const std::uint64_t width = be16(start), height = be16(start + 2);
            const std::uint64_t count = be32(start + 4);
            if (count != width * height)
                throw damaged(frameName(d, f) + " is " + std::to_string(width) + " x " +
                              std::to_string(height) + " pixels but gives a pixel count of " +
                              std::to_string(count));
            if (areaSize - at - kFrameHeaderSize < count)
                throw damaged(frameName(d, f) + ": its " + std::to_string(count) +
                              " pixels run beyond the end of the frame area");
            m_frameStarts.push_back(start);
            // The frames of a direction lie back to back: a 10 x 5 frame at 0 takes 12 + 50 bytes,
            // so the next one starts at 62.
            at += kFrameHeaderSize + count;
        }
    }
}

// Clamping keeps the read within the six stored shifts: direction 9 gives the shift of direction
// 5, without an error. The cast restores the sign, so 0xFFFE becomes -2.
int FrmPicture::xShift(int direction) const {
    return static_cast<std::int16_t>(be16(kXShiftsAt + 2 * std::clamp(direction, 0, 5)));
}

int FrmPicture::yShift(int direction) const {
    return static_cast<std::int16_t>(be16(kYShiftsAt + 2 * std::clamp(direction, 0, 5)));
}

FrmFrame FrmPicture::frame(int direction, int index) const {
    if (direction < 0 || direction >= m_directions)
        throw Error("The picture \"" + m_fileName + "\" has no direction " +
                    std::to_string(direction) + ": it has " + std::to_string(m_directions) +
                    (m_directions == 1 ? ", 0" : ", 0 to " + std::to_string(m_directions - 1)));
    if (index < 0 || index >= m_framesPerDirection)
        throw Error("The picture \"" + m_fileName + "\" has no frame " + std::to_string(index) +
                    ": it has " + std::to_string(m_framesPerDirection) + " per direction" +
                    (m_framesPerDirection == 1
                         ? ", 0"
                         : ", 0 to " + std::to_string(m_framesPerDirection - 1)));
    // The starts were stored direction by direction, so with 10 frames per direction, frame 3 of
    // direction 2 is entry 23.
    const std::size_t start =
        m_frameStarts[static_cast<std::size_t>(direction) * m_framesPerDirection + index];
    FrmFrame frame;
    frame.width = be16(start);
    frame.height = be16(start + 2);
    frame.xOffset = static_cast<std::int16_t>(be16(start + 8));
    frame.yOffset = static_cast<std::int16_t>(be16(start + 10));
    // This is a view into m_bytes, not a copy, so the frame must not outlive the picture.
    frame.pixels = {reinterpret_cast<const std::uint8_t*>(m_bytes.data()) + start +
                        kFrameHeaderSize,
                    static_cast<std::size_t>(frame.width) * frame.height};
    return frame;
}

FrmPicture readFrmPicture(const std::string& path) {
    const std::uint64_t size = fileSize(path);
    if (size > kMaxFrmFileSize)
        throw Error("\"" + path + "\" is not a picture file: it has " + std::to_string(size) +
                    " bytes, more than the " + std::to_string(kMaxFrmFileSize) +
                    " a picture may have");
    return FrmPicture(readFile(path), path);
}

RgbaImage frameToRgba(const FrmFrame& frame, const Palette& palette) {
    RgbaImage image;
    image.width = frame.width;
    image.height = frame.height;
    image.bytes.resize(frame.pixels.size() * 4);
    std::uint8_t* out = image.bytes.data();
    for (const std::uint8_t index : frame.pixels) {
        // An 8-bit index cannot go beyond the 256 entries, so no pixel value needs a check.
        const Rgba& c = palette.colour(index);
        out[0] = c.r;
        out[1] = c.g;
        out[2] = c.b;
        out[3] = c.a;
        out += 4;
    }
    return image;
}

} // namespace pw
