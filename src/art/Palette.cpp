/*
 * Turns the first 768 bytes of a palette file into 256 colours, scaling each channel to 8 bits.
 * readPalette fetches just those bytes and leaves the length check to fromBytes.
 */
#include "art/Palette.h"

#include "common/Error.h"
#include "common/FileIo.h"

namespace pw {

Palette Palette::fromBytes(std::string_view bytes, const std::string& fileName) {
    if (bytes.size() < kPaletteColourBytes)
        throw Error("Damaged palette \"" + fileName + "\": it has " + std::to_string(bytes.size()) +
                    " bytes, fewer than the " + std::to_string(kPaletteColourBytes) +
                    " of its 256 colours");
    Palette palette;
    for (std::size_t i = 0; i < kPaletteEntries; ++i) {
        const auto r = static_cast<std::uint8_t>(bytes[i * 3]);
        const auto g = static_cast<std::uint8_t>(bytes[i * 3 + 1]);
        const auto b = static_cast<std::uint8_t>(bytes[i * 3 + 2]);
        // 63 is the highest valid channel and becomes 252. Entry 0 can count as used, yet like the
        // unused ones it keeps the default Rgba, whose alpha is 0.
        palette.m_used[i] = r < 64 && g < 64 && b < 64;
        if (palette.m_used[i] && i != 0)
            palette.m_colours[i] =
                Rgba{static_cast<std::uint8_t>(r * 4), static_cast<std::uint8_t>(g * 4),
                     static_cast<std::uint8_t>(b * 4), 255};
    }
    return palette;
}

Palette readPalette(const std::string& path) {
    return Palette::fromBytes(readFileHead(path, kPaletteColourBytes), path);
}

} // namespace pw
