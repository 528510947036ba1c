#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace pw {

constexpr int kHeaderSize = 57;
constexpr int kBlockStart = 57;
constexpr int kKindCodeOffset = 35;

// Four bytes, highest first, to a signed 32-bit two's-complement number.
std::int32_t bytesToInt(std::uint8_t b0, std::uint8_t b1, std::uint8_t b2, std::uint8_t b3);

// The kind text of kind codes 0-4 ("armor" ... "ammo"), empty for any other code.
std::string_view kindTextOf(int kindCode);

// The one in-memory copy of the open item file: the common header and a
// separate block for each of the five kinds that have one. Every byte is
// addressed by a kind text ("none" for the header) and its file offset.
class ItemImage {
  public:
    std::string itemKind; // kind text of the block in use, or empty
    std::string itemFile; // path of the item last opened, empty until then

    // The bytes of an area for a kind text, compared exactly; empty for any other text.
    std::span<std::uint8_t> area(std::string_view kind);
    std::span<const std::uint8_t> area(std::string_view kind) const;

    // Stores `value` big-endian at `fileOffset` of the kind's area; a
    // `topByte` of 0 or more replaces its high byte. Unknown kinds store nothing.
    void putInt(std::string_view kind, std::int32_t value, int fileOffset, int topByte);
    void putByte(std::string_view kind, int fileOffset, std::uint8_t value);

    std::int32_t int32At(std::string_view kind, int fileOffset) const;
    std::int32_t low24At(std::string_view kind,
                         int fileOffset) const; // the 3 bytes after a category byte
    std::uint8_t byteAt(std::string_view kind, int fileOffset) const;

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
    // the block of m_readKind, none when it is empty), and the kind code they
    // belong to: written back only while the image is stored in that same layout.
    std::string m_tail;
    int m_readKindCode = -1;
    std::string m_readKind;
    // Set when the last load did not read this file's header: the header then
    // belongs to another item and must never be written under this path.
    bool m_headerIsForeign = false;
};

} // namespace pw
