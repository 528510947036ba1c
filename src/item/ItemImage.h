#pragma once

#include "item/FieldCodec.h"
#include "item/ItemArea.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

namespace pw {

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

    // A field by its id, through the one codec, in the area that stores it
    // (the header, or the field's block whatever `itemKind` says).
    std::int64_t field(FieldId id) const;
    // Throws Error when the field's bytes cannot hold `value` (checkFieldValue).
    void setField(FieldId id, std::int64_t value);

    std::int32_t int32At(Area area, int fileOffset) const;
    std::uint8_t byteAt(Area area, int fileOffset) const;

    // Reads an item file (readItemFile: through an archive, at most 64 KiB)
    // by its kind code into the image. Throws Error with the file's I/O
    // message; see the .cpp for the state after a failure.
    void loadItem(const std::string& path);
    // The same from the bytes of a file at `path` already in memory.
    void loadBytes(const std::string& path, std::string_view file);

    // The bytes storeItem writes. While header byte 35 holds the kind code that
    // was read, that is the layout read (the header, the block of the kind
    // read and the bytes behind it, whatever `itemKind` says); otherwise the
    // header and the block of `itemKind`. Throws Error when the last load did
    // not read this file's header.
    std::string fileBytes() const;

    // The file's bytes as the last load read them (empty when it failed).
    const std::string& bytesAsRead() const { return m_read; }

    // Writes fileBytes() to `itemFile`, replacing it safely.
    void storeItem() const;

  private:
    void startLoad(const std::string& path);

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
    std::string m_read;
    int m_readKindCode = -1;
    std::optional<Area> m_readBlock;
    // Set when the last load did not read this file's header: the header then
    // belongs to another item and must never be written under this path.
    bool m_headerIsForeign = false;
};

} // namespace pw
