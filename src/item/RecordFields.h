#pragma once

#include "item/ItemArea.h"
#include "item/PrototypeRows.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace pw {

// A creature's statistics and skills by their position: the offset of its
// value in CritterFields.def, and stat.msg 100 + i, skill.msg 100 + j.
#define CRITTER_ENUMERATOR(id, ...) id,
enum class CritterStat { CRITTER_STATS(CRITTER_ENUMERATOR) };
enum class CritterSkill { CRITTER_SKILLS(CRITTER_ENUMERATOR) };
#undef CRITTER_ENUMERATOR

// Every field of every record file, by a typed id: one id space over the
// tables of the six kinds of prototype, in the order of recordTypes(). The
// window's meta-object compiler reads this header but cannot read an enum
// made of several included tables: it sees the declaration alone.
#ifdef Q_MOC_RUN
enum class FieldId : std::uint16_t;
#else
enum class FieldId : std::uint16_t {
#define ITEM_FIELD(id, name, area, offset, coding, naming, category, meaning) id,
#define ITEM_BITS(id, name, offset, coding, mask, meaning) id,
#define PROTO_FIELD(id, name, area, offset, coding, naming, nameBase, meaning) id,
#define PROTO_BITS(id, name, area, offset, coding, mask, meaning) id,
// The tables in the order of their ids, not sorted:
// clang-format off
#include "item/ItemFields.def"
#include "item/CritterFields.def"
#include "item/SceneryFields.def"
#include "item/WallFields.def"
#include "item/TileFields.def"
#include "item/MiscFields.def"
// clang-format on
#undef PROTO_BITS
#undef PROTO_FIELD
#undef ITEM_BITS
#undef ITEM_FIELD
};
#endif

// How a field's bytes hold its value.
enum class FieldCoding {
    Int32,      // 4-byte signed big-endian
    Low24,      // 3-byte unsigned big-endian, behind a category byte that is not part of it
    Byte,       // one unsigned byte
    LowNibble,  // bits 0-3 of one byte
    HighNibble, // bits 4-7 of one byte
    Bit,        // one bit of a 32-bit big-endian number: 0 or 1
    Masked,     // some bits of a 32-bit big-endian number, unsigned, in place
    Text,       // a text of the record's message file, not stored in the record file
};

// What is shown beside a field's number, and where it comes from.
enum class FieldNaming {
    None,
    ItemName,        // the record's message file (pro_item.msg, pro_crit.msg, ...), key textId
    ItemDescription, // the record's message file, key textId + 1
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
    ProtoMessage,    // proto.msg nameBase + value; none below 0
    Art,             // line (bits 0-11) of the record's art list; none for -1
    HeadArt,         // line (bits 0-11) of heads.lst; none for -1
    AiPacket,        // the section of ai.txt whose packet_num is the value
};

struct FieldSpec {
    FieldId id;
    std::string_view name; // the stable name of the command line and the JSON
    Area area;             // the records that have it: a record's first part for every
                           // one, else a block's
    int offset;            // file offset of the value's first byte; 0 for the texts
    FieldCoding coding;
    FieldNaming naming;
    int categoryByte; // what an edit that changes a 24-bit number writes in the byte before it;
                      // -1 none
    std::string_view meaning;
    std::uint32_t mask = 0; // Bit and Masked: their bits of the 32-bit number at `offset`
    int nameBase = 0;       // ProtoMessage: the proto.msg key of the value 0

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
    // The part of the item that holds its bytes: a weapon's attack modes lie
    // in the header. Every other record's field lies in its own area.
    constexpr Area storedIn() const {
        return isItemArea(area) && offset < kHeaderSize ? Area::Header : area;
    }
};

// Every row of every table, in FieldId order.
inline constexpr FieldSpec kFields[] = {
#define ITEM_FIELD(id, name, area, offset, coding, naming, category, meaning)                      \
    {FieldId::id,         name,     Area::area, offset, FieldCoding::coding,                       \
     FieldNaming::naming, category, meaning},
#define ITEM_BITS(id, name, offset, coding, mask, meaning)                                         \
    {FieldId::id,       name, Area::Header, offset, FieldCoding::coding,                           \
     FieldNaming::None, -1,   meaning,      mask},
#define PROTO_FIELD(id, name, area, offset, coding, naming, nameBase, meaning)                     \
    {FieldId::id,         name, Area::area, offset, FieldCoding::coding,                           \
     FieldNaming::naming, -1,   meaning,    0,      nameBase},
#define PROTO_BITS(id, name, area, offset, coding, mask, meaning)                                  \
    {FieldId::id,       name, Area::area, offset, FieldCoding::coding,                             \
     FieldNaming::None, -1,   meaning,    mask},
// The tables in the order of their ids, not sorted:
// clang-format off
#include "item/ItemFields.def"
#include "item/CritterFields.def"
#include "item/SceneryFields.def"
#include "item/WallFields.def"
#include "item/TileFields.def"
#include "item/MiscFields.def"
// clang-format on
#undef PROTO_BITS
#undef PROTO_FIELD
#undef ITEM_BITS
#undef ITEM_FIELD
};

// The rows of each table: every row counts one.
namespace fieldtables {
#define ITEM_FIELD(...) +1
#define ITEM_BITS(...) +1
#define PROTO_FIELD(...) +1
#define PROTO_BITS(...) +1
inline constexpr std::size_t kItems = 0
#include "item/ItemFields.def"
    ;
inline constexpr std::size_t kCritters = 0
#include "item/CritterFields.def"
    ;
inline constexpr std::size_t kScenery = 0
#include "item/SceneryFields.def"
    ;
inline constexpr std::size_t kWalls = 0
#include "item/WallFields.def"
    ;
inline constexpr std::size_t kTiles = 0
#include "item/TileFields.def"
    ;
inline constexpr std::size_t kMisc = 0
#include "item/MiscFields.def"
    ;
#undef PROTO_BITS
#undef PROTO_FIELD
#undef ITEM_BITS
#undef ITEM_FIELD
} // namespace fieldtables

// Each kind's table, in the order the doors list its fields.
inline constexpr std::span<const FieldSpec> kItemFields{kFields, fieldtables::kItems};
inline constexpr std::span<const FieldSpec> kCritterFields{kItemFields.data() + kItemFields.size(),
                                                           fieldtables::kCritters};
inline constexpr std::span<const FieldSpec> kSceneryFields{
    kCritterFields.data() + kCritterFields.size(), fieldtables::kScenery};
inline constexpr std::span<const FieldSpec> kWallFields{
    kSceneryFields.data() + kSceneryFields.size(), fieldtables::kWalls};
inline constexpr std::span<const FieldSpec> kTileFields{kWallFields.data() + kWallFields.size(),
                                                        fieldtables::kTiles};
inline constexpr std::span<const FieldSpec> kMiscFields{kTileFields.data() + kTileFields.size(),
                                                        fieldtables::kMisc};

// The description of a field.
constexpr const FieldSpec& fieldSpec(FieldId id) {
    return kFields[static_cast<std::size_t>(id)];
}

} // namespace pw
