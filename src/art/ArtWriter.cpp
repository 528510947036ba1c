/*
 * Builds picture and palette files as byte strings in memory. A picture's frames are gathered in
 * one area first, because the header put in front of it holds each direction's offset and the
 * area's size. Numbers go out high byte first, and a malformed picture throws an Error instead of
 * returning bytes.
 */
#include "art/ArtWriter.h"

#include "art/FrmPicture.h"
#include "art/Palette.h"
#include "common/Error.h"

namespace pw {
namespace {

// The palette's colour lookup table, which the editor does not read.
constexpr std::size_t kLookupTableSize = 32768;

// Keeps the low 16 bits, so a negative shift is stored as two's complement: -2 becomes FF FE.
void put16(std::string& out, int value) {
    out += static_cast<char>((value >> 8) & 0xFF);
    out += static_cast<char>(value & 0xFF);
}

void put32(std::string& out, std::uint32_t value) {
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((value >> shift) & 0xFF);
}

} // namespace

std::string frmFileBytes(const FrmContent& content) {
    const auto& directions = content.directions;
    // This also rules out an empty list, which the uses of directions[0] below rely on.
    if (directions.size() != 1 && directions.size() != kFrmDirections)
        throw Error("A picture has 1 or 6 directions, not " + std::to_string(directions.size()));
    std::string area;
    // With one direction, the other five offsets stay zero.
    std::array<std::uint32_t, kFrmDirections> offsets{};
    for (std::size_t d = 0; d < directions.size(); ++d) {
        if (directions[d].size() != directions[0].size())
            throw Error("The directions of a picture have the same number of frames");
        // Counted from the start of the frame area, not of the file: after one 2 x 3 frame (12
        // header bytes and 6 pixels) the next direction starts at 18.
        offsets[d] = static_cast<std::uint32_t>(area.size());
        for (const auto& frame : directions[d]) {
            if (frame.pixels.size() != static_cast<std::size_t>(frame.width) * frame.height)
                throw Error("A frame's pixels are its width x height");
            put16(area, frame.width);
            put16(area, frame.height);
            put32(area, static_cast<std::uint32_t>(frame.pixels.size()));
            put16(area, frame.xOffset);
            put16(area, frame.yOffset);
            area.append(frame.pixels.begin(), frame.pixels.end());
        }
    }
    std::string out;
    put32(out, 4);
    put16(out, content.framesPerSecond);
    put16(out, content.actionFrame);
    put16(out, static_cast<int>(directions[0].size()));
    for (int shift : content.xShifts)
        put16(out, shift);
    for (int shift : content.yShifts)
        put16(out, shift);
    for (std::uint32_t offset : offsets)
        put32(out, offset);
    put32(out, static_cast<std::uint32_t>(area.size()));
    return out + area;
}

std::string paletteFileBytes(const std::array<std::array<std::uint8_t, 3>, 256>& entries) {
    std::string out;
    out.reserve(kPaletteColourBytes + kLookupTableSize);
    for (const auto& entry : entries)
        out.append(entry.begin(), entry.end());
    out.append(kLookupTableSize, '\0');
    return out;
}

} // namespace pw
