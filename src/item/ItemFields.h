#pragma once

#include "item/ItemArea.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace pw {

// Every field of an item file, by a typed id; the rows are in ItemFields.def.
enum class FieldId : std::uint8_t {
#define ITEM_FIELD(id, name, area, offset, coding, naming, category, meaning) id,
#define ITEM_BITS(id, name, offset, coding, mask, meaning) id,
#include "item/ItemFields.def"
#undef ITEM_BITS
#undef ITEM_FIELD
};

// How a field's bytes hold its value.
enum class FieldCoding {
    Int32,      // 4-byte signed big-endian
    Low24,      // 3-byte unsigned big-endian, behind a category byte that is not part of it
    Byte,       // one unsigned byte
    LowNibble,  // bits 0-3 of one byte
    HighNibble, // bits 4-7 of one byte
    Bit,        // one bit of a 32-bit big-endian number: 0 or 1
    Masked,     // some bits of a 32-bit big-endian number, unsigned, in place
    Text,       // a text of pro_item.msg, not stored in the item file
};

// What is shown beside a field's number, and where it comes from.
enum class FieldNaming {
    None,
    ItemName,        // pro_item.msg, key textId
    ItemDescription, // pro_item.msg, key textId + 1
    Material,        // proto.msg, "10" + ID, fallback "10"
    DamageType,      // proto.msg, "25" + ID
    Calibre,         // proto.msg, "30"/"3" + ID
    Projectile,      // pro_crit.msg or pro_misc.msg by projectile.file, ID + "00"
    DefaultAmmo,     // pro_item.msg, ID + "00"
    GroundArt,       // line of items.lst
    InventoryArt,    // line of inven.lst
    CritterLooks,    // line of critters.lst
    Stat1,           // stat.msg 100 + value, or -2 "Min value of stat 2"
    Stat,            // stat.msg 100 + value
    CalibreList,     // proto.msg 300 + value
    ItemType,        // fixed list "Armor" ... "Key"
    AttackMode,      // fixed list "None" ... "Burst(Flame)"
    WeaponLooks,     // fixed list "None" ... "Rocket Launcher"
    ProjectileFile,  // fixed list of 256 entries
};

struct FieldSpec {
    FieldId id;
    std::string_view name; // the stable name of the command line and the JSON
    Area area;             // the items that have it: Header for every item, else a kind's
    int offset;            // file offset of the value's first byte; 0 for the texts
    FieldCoding coding;
    FieldNaming naming;
    int categoryByte; // what an edit that changes a 24-bit number writes in the byte before it; -1
                      // none
    std::string_view meaning;
    std::uint32_t mask = 0; // Bit and Masked: their bits of the 32-bit number at `offset`

    // Bytes of the value: 4, 3, 1 (a nibble's byte too); 0 for the texts.
    // Bit and Masked read the whole 32-bit number their bits lie in.
    constexpr int width() const {
        switch (coding) {
        case FieldCoding::Int32:
        case FieldCoding::Bit:
        case FieldCoding::Masked:
            return 4;
        case FieldCoding::Low24:
            return 3;
        case FieldCoding::Text:
            return 0;
        default:
            return 1;
        }
    }
    // The values its bytes can hold.
    constexpr std::int64_t min() const { return coding == FieldCoding::Int32 ? -2147483648LL : 0; }
    constexpr std::int64_t max() const {
        switch (coding) {
        case FieldCoding::Int32:
            return 2147483647LL;
        case FieldCoding::Low24:
            return 0xFFFFFF;
        case FieldCoding::Byte:
            return 255;
        case FieldCoding::LowNibble:
        case FieldCoding::HighNibble:
            return 15;
        case FieldCoding::Bit:
            return 1;
        case FieldCoding::Masked:
            return mask;
        case FieldCoding::Text:
            break;
        }
        return 0;
    }
    // Whether other fields hold bits of its bytes too (a nibble, a flag).
    constexpr bool sharesBytes() const {
        return coding == FieldCoding::LowNibble || coding == FieldCoding::HighNibble ||
               coding == FieldCoding::Bit || coding == FieldCoding::Masked;
    }
    // The file offsets of the bytes that hold its value: for Bit and Masked
    // the bytes its mask reaches, else all its bytes.
    constexpr int firstByte() const {
        if (mask == 0)
            return offset;
        int byte = 0;
        while ((mask >> (8 * (3 - byte)) & 0xFF) == 0)
            ++byte;
        return offset + byte;
    }
    constexpr int lastByte() const {
        if (mask == 0)
            return offset + width() - 1;
        int byte = 3;
        while ((mask >> (8 * (3 - byte)) & 0xFF) == 0)
            --byte;
        return offset + byte;
    }
    constexpr bool isText() const { return coding == FieldCoding::Text; }
    // The part of the item that holds its bytes: a weapon's attack modes lie in the header.
    constexpr Area storedIn() const { return offset < kHeaderSize ? Area::Header : area; }
};

inline constexpr FieldSpec kItemFields[] = {
#define ITEM_FIELD(id, name, area, offset, coding, naming, category, meaning)                      \
    {FieldId::id,         name,     Area::area, offset, FieldCoding::coding,                       \
     FieldNaming::naming, category, meaning},
#define ITEM_BITS(id, name, offset, coding, mask, meaning)                                         \
    {FieldId::id,       name, Area::Header, offset, FieldCoding::coding,                           \
     FieldNaming::None, -1,   meaning,      mask},
#include "item/ItemFields.def"
#undef ITEM_BITS
#undef ITEM_FIELD
};

// The description of a field.
constexpr const FieldSpec& fieldSpec(FieldId id) {
    return kItemFields[static_cast<std::size_t>(id)];
}

// The item field of that stable name (or of a name it had before), or
// nullptr: kItemRecord.findField.
const FieldSpec* findField(std::string_view stableName);

} // namespace pw
