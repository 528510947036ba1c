#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace pw {

// The part of a palette file the pictures need: 256 entries of red, green and
// blue, one byte each, 0-63. A colour lookup table follows them in the game's
// files; it is not read.
inline constexpr std::size_t kPaletteEntries = 256;
inline constexpr std::size_t kPaletteColourBytes = kPaletteEntries * 3;

// One colour with 8-bit channels; alpha 0 is transparent.
struct Rgba {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
    friend bool operator==(const Rgba&, const Rgba&) = default;
};

// The colours of a palette file (color.pal). A channel of 0-63 stands for
// four times its value; an entry with a channel above 63 is unused, and index
// 0 is transparent. Pixels of either are shown transparent. The entries the
// game animates (229-254) keep their stored colour.
class Palette {
  public:
    // From the bytes of a palette file, of which the first 768 are read.
    // Fewer throw Error("Damaged palette \"<fileName>\": ...").
    static Palette fromBytes(std::string_view bytes, const std::string& fileName);

    // The colour that pixel index `index` shows.
    const Rgba& colour(std::uint8_t index) const { return m_colours[index]; }
    // False for an entry with a channel above 63 (and for none other).
    bool used(std::uint8_t index) const { return m_used[index]; }

  private:
    std::array<Rgba, kPaletteEntries> m_colours{};
    std::array<bool, kPaletteEntries> m_used{};
};

// Reads the colours of the palette file at `path` (it may pass through a data
// archive); only its first 768 bytes are read. Read failures throw as
// readFileHead does, a short file as Palette::fromBytes.
Palette readPalette(const std::string& path);

} // namespace pw
