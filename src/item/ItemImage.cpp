#include "item/ItemImage.h"

#include "common/Error.h"
#include "common/FileIo.h"
#include "item/ItemFile.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace pw {

namespace {

int areaStart(Area area) {
    return area == Area::Header ? 0 : kBlockStart;
}

} // namespace

std::span<const std::uint8_t> ItemImage::area(Area which) const {
    switch (which) {
    case Area::Header:
        return m_header;
    case Area::Armor:
        return m_armor;
    case Area::Container:
        return m_container;
    case Area::Drug:
        return m_drug;
    case Area::Weapon:
        return m_weapon;
    case Area::Ammo:
        return m_ammo;
    default:
        break; // another record type's part: no item has it
    }
    return {};
}

std::span<std::uint8_t> ItemImage::area(Area which) {
    auto bytes = std::as_const(*this).area(which);
    return {const_cast<std::uint8_t*>(bytes.data()), bytes.size()};
}

std::span<const std::uint8_t> ItemImage::blockOfItemKind() const {
    auto block = blockAreaOf(itemKind);
    return block ? area(*block) : std::span<const std::uint8_t>{};
}

void ItemImage::putInt(Area which, std::int32_t value, int fileOffset, int topByte) {
    auto u = static_cast<std::uint32_t>(value);
    std::uint8_t bytes[4] = {static_cast<std::uint8_t>(u >> 24), static_cast<std::uint8_t>(u >> 16),
                             static_cast<std::uint8_t>(u >> 8), static_cast<std::uint8_t>(u)};
    if (topByte >= 0)
        bytes[0] = static_cast<std::uint8_t>(topByte & 0xFF);
    std::size_t at = static_cast<std::size_t>(fileOffset - areaStart(which));
    std::copy(bytes, bytes + 4, area(which).subspan(at, 4).begin());
}

void ItemImage::putByte(Area which, int fileOffset, std::uint8_t value) {
    area(which)[static_cast<std::size_t>(fileOffset - areaStart(which))] = value;
}

std::int64_t ItemImage::field(FieldId id) const {
    const FieldSpec& layout = fieldSpec(id);
    const Area where = layout.storedIn();
    return decodeField(layout, area(where).data(), areaStart(where));
}

void ItemImage::setField(FieldId id, std::int64_t value) {
    const FieldSpec& layout = fieldSpec(id);
    checkFieldValue(layout, value);
    const Area where = layout.storedIn();
    encodeField(layout, area(where).data(), value, areaStart(where));
}

std::int32_t ItemImage::int32At(Area which, int fileOffset) const {
    auto b = area(which).subspan(static_cast<std::size_t>(fileOffset - areaStart(which)), 4);
    return bytesToInt(b[0], b[1], b[2], b[3]);
}

std::uint8_t ItemImage::byteAt(Area which, int fileOffset) const {
    return area(which)[static_cast<std::size_t>(fileOffset - areaStart(which))];
}

// State after a failure: `itemKind` is empty and `itemFile` holds `path`; the
// header holds this file's first 57 bytes when it has them (otherwise the old
// header stays, and storeItem refuses to write it here); a block cut short
// holds what could be read at its start.
void ItemImage::startLoad(const std::string& path) {
    itemKind.clear();
    itemFile = path;
    m_headerIsForeign = true;
    m_tail.clear();
    m_read.clear();
    m_readKindCode = -1;
    m_readBlock.reset();
}

void ItemImage::loadItem(const std::string& path) {
    startLoad(path);
    // Item files are small: one read serves the header, the block and the tail.
    loadBytes(path, readItemFile(path));
}

void ItemImage::loadBytes(const std::string& path, std::string_view file) {
    startLoad(path);

    if (file.size() < m_header.size())
        throw FileError("Read beyond end of file", path);
    std::memcpy(m_header.data(), file.data(), m_header.size());
    m_headerIsForeign = false;

    const int code = m_header[kKindCodeOffset];
    const std::optional<Area> kindBlock = blockAreaOf(code);
    std::size_t handled = m_header.size();
    if (kindBlock) {
        auto block = area(*kindBlock);
        std::size_t available = std::min(block.size(), file.size() - handled);
        std::memcpy(block.data(), file.data() + handled, available);
        if (available < block.size()) {
            // Keep every byte behind the header, so a save cannot shorten the file.
            m_tail = file.substr(handled);
            m_readKindCode = code;
            throw FileError("Read beyond end of file", path);
        }
        handled += block.size();
    }
    m_tail = file.substr(handled);
    m_readKindCode = code;
    m_readBlock = kindBlock;
    m_read = file;
    itemKind = kindTextOf(code);
}

std::string ItemImage::fileBytes() const {
    if (m_headerIsForeign)
        throw Error("The item file \"" + itemFile +
                    "\" could not be read completely and is not overwritten");
    std::string out(reinterpret_cast<const char*>(m_header.data()), m_header.size());
    // While byte 35 still holds the kind that was read, the file keeps the
    // layout it was read with, whatever itemKind says: the block of that kind
    // and every byte behind it. After a load cut short in its block that kind
    // is empty and the kept bytes start right behind the header.
    bool readLayout = m_header[kKindCodeOffset] == m_readKindCode;
    auto block = !readLayout   ? blockOfItemKind()
                 : m_readBlock ? area(*m_readBlock)
                               : std::span<const std::uint8_t>{};
    out.append(reinterpret_cast<const char*>(block.data()), block.size());
    if (readLayout)
        out += m_tail;
    return out;
}

void ItemImage::storeItem() const {
    writeFileSafely(itemFile, fileBytes());
}

} // namespace pw
