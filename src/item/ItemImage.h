#pragma once

#include "item/ItemArea.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pw {

constexpr int kHeaderSize = 57;
constexpr int kBlockStart = 57;
constexpr int kKindCodeOffset = 35;

// Four bytes, highest first, to a signed 32-bit two's-complement number.
std::int32_t bytesToInt(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

// The one in-memory copy of the open item file: the common header and a
// separate block for each of the five kinds that have one. Every byte is
// addressed by its area and its file offset.
class ItemImage {
  public:
    std::string itemKind; // kind text of the block in use, or empty
    std::string itemFile; // path of the item last opened, empty until then

    // The bytes of an area.
    std::span<std::uint8_t> area(Area area);
    std::span<const std::uint8_t> area(Area area) const;
    // The bytes of the block of `itemKind`; empty when it names none.
    std::span<const std::uint8_t> blockOfItemKind() const;

    // Stores `value` big-endian at `fileOffset` of the area; a `topByte` of 0
    // or more replaces its high byte.
    void putInt(Area area, std::int32_t value, int fileOffset, int topByte);
    void putByte(Area area, int fileOffset, std::uint8_t value);

    std::int32_t int32At(Area area, int fileOffset) const;
    std::int32_t low24At(Area area, int fileOffset) const; // the 3 bytes after a category byte
    std::uint8_t byteAt(Area area, int fileOffset) const;

    // Reads an item file by its kind code into the image. Throws Error with
    // the file's I/O message; see the .cpp for the state after a failure.
    void loadItem(const std::string& path);

    // Writes the image to `itemFile`, replacing it safely. While header byte 35
    // holds the kind code that was read, that is the layout read (the header,
    // the block of the kind read and the bytes behind it, whatever `itemKind`
    // says); otherwise the header and the block of `itemKind`.
    void storeItem() const;

  private:
    std::array<std::uint8_t, 57> m_header{};
    std::array<std::uint8_t, 72> m_armor{};
    std::array<std::uint8_t, 8> m_container{};
    std::array<std::uint8_t, 68> m_drug{};
    std::array<std::uint8_t, 65> m_weapon{};
    std::array<std::uint8_t, 24> m_ammo{};

    // Bytes of the loaded file behind the part the load read (the header and
    // the block of m_readBlock, if any), and the kind code they belong to:
    // written back only while the image is stored in that same layout.
    std::string m_tail;
    int m_readKindCode = -1;
    std::optional<Area> m_readBlock;
    // Set when the last load did not read this file's header: the header then
    // belongs to another item and must never be written under this path.
    bool m_headerIsForeign = false;
};

} // namespace pw
