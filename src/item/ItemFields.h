#pragma once

#include <cstdint>
#include <span>
#include <string_view>

namespace pw {

// How a field's bytes hold its number.
enum class FieldCoding {
    Int32, // 4-byte signed big-endian
    Low24, // the 3-byte number behind a category byte at the field's offset
    Byte,  // one unsigned byte
};

// One field of the item file the editor shows and writes. `name` is the
// control that shows it; `kind` the area ("none" for the header).
struct ItemField {
    std::string_view name;
    std::string_view kind;
    int offset;
    FieldCoding coding;
    int topByte; // category byte written by a save; -1 for none
};

// Every field shown in one control, in file order per area. The attack-mode
// byte (27) and the kind code (35) have code of their own; a save writes the
// projectile identifier (81-84) as one number whose category byte is the
// position of fireFileList.
inline constexpr ItemField kItemFields[] = {
    {"itemIDfield", "none", 0, FieldCoding::Int32, -1},
    {"textIDfield", "none", 4, FieldCoding::Int32, -1},
    {"groundArtList", "none", 8, FieldCoding::Int32, -1},
    {"materialIDfield", "none", 36, FieldCoding::Int32, -1},
    {"weightField", "none", 44, FieldCoding::Int32, -1},
    {"priceField", "none", 48, FieldCoding::Int32, -1},
    {"invenArtList", "none", 52, FieldCoding::Low24, 7},

    {"ACfield", "armor", 57, FieldCoding::Int32, -1},
    {"DRnormalField", "armor", 61, FieldCoding::Int32, -1},
    {"DRlaserField", "armor", 65, FieldCoding::Int32, -1},
    {"DRfireField", "armor", 69, FieldCoding::Int32, -1},
    {"DRplasmaField", "armor", 73, FieldCoding::Int32, -1},
    {"DRelectricField", "armor", 77, FieldCoding::Int32, -1},
    {"DRempField", "armor", 81, FieldCoding::Int32, -1},
    {"DRexpField", "armor", 85, FieldCoding::Int32, -1},
    {"DTnormalField", "armor", 89, FieldCoding::Int32, -1},
    {"DTlaserField", "armor", 93, FieldCoding::Int32, -1},
    {"DTfireField", "armor", 97, FieldCoding::Int32, -1},
    {"DTplasmaField", "armor", 101, FieldCoding::Int32, -1},
    {"DTelectricField", "armor", 105, FieldCoding::Int32, -1},
    {"DTempField", "armor", 109, FieldCoding::Int32, -1},
    {"DTexpField", "armor", 113, FieldCoding::Int32, -1},
    {"maleLooksList", "armor", 121, FieldCoding::Low24, 1},
    {"femaleLooksList", "armor", 125, FieldCoding::Low24, 1},

    {"containerCapacity", "container", 57, FieldCoding::Int32, -1},

    {"statList1", "drug", 57, FieldCoding::Int32, -1},
    {"statList2", "drug", 61, FieldCoding::Int32, -1},
    {"statList3", "drug", 65, FieldCoding::Int32, -1},
    {"effectField11", "drug", 69, FieldCoding::Int32, -1},
    {"effectField12", "drug", 73, FieldCoding::Int32, -1},
    {"effectField13", "drug", 77, FieldCoding::Int32, -1},
    {"midTermField", "drug", 81, FieldCoding::Int32, -1},
    {"effectField21", "drug", 85, FieldCoding::Int32, -1},
    {"effectField22", "drug", 89, FieldCoding::Int32, -1},
    {"effectField23", "drug", 93, FieldCoding::Int32, -1},
    {"longTermField", "drug", 97, FieldCoding::Int32, -1},
    {"effectField31", "drug", 101, FieldCoding::Int32, -1},
    {"effectField32", "drug", 105, FieldCoding::Int32, -1},
    {"effectField33", "drug", 109, FieldCoding::Int32, -1},
    {"addictionField", "drug", 113, FieldCoding::Int32, -1},
    {"withdrawField", "drug", 121, FieldCoding::Int32, -1},

    {"looksList", "weapon", 60, FieldCoding::Byte, -1},
    {"minDmgField", "weapon", 61, FieldCoding::Int32, -1},
    {"maxDmgField", "weapon", 65, FieldCoding::Int32, -1},
    {"damageTypeIDfield", "weapon", 72, FieldCoding::Byte, -1},
    {"range1Field", "weapon", 73, FieldCoding::Int32, -1},
    {"range2Field", "weapon", 77, FieldCoding::Int32, -1},
    // The projectile identifier: the file choice is its category byte.
    {"fireFileList", "weapon", 81, FieldCoding::Byte, -1},
    {"fireArtIDField", "weapon", 81, FieldCoding::Low24, -1},
    {"minSTfield", "weapon", 85, FieldCoding::Int32, -1},
    {"ap1field", "weapon", 89, FieldCoding::Int32, -1},
    {"ap2field", "weapon", 93, FieldCoding::Int32, -1},
    {"reloadAP", "weapon", 97, FieldCoding::Int32, -1},
    {"burstAmmoField", "weapon", 105, FieldCoding::Int32, -1},
    {"ammoTypeIDfield", "weapon", 109, FieldCoding::Int32, -1},
    {"ammoIDfield", "weapon", 113, FieldCoding::Int32, -1},
    {"capacityField", "weapon", 117, FieldCoding::Int32, -1},
    {"fireSoundIDfield", "weapon", 121, FieldCoding::Byte, -1},

    {"ammoTypeList", "ammo", 57, FieldCoding::Int32, -1},
    {"ammo_capacity", "ammo", 61, FieldCoding::Int32, -1},
    {"ACmodField", "ammo", 65, FieldCoding::Int32, -1},
    {"DRmodField", "ammo", 69, FieldCoding::Int32, -1},
    {"ACdmgMod", "ammo", 73, FieldCoding::Int32, -1},
    {"DRdmgMod", "ammo", 77, FieldCoding::Int32, -1},
};

// Fixed offsets of the fields with their own handling.
inline constexpr int kAttackModeOffset = 27; // header: low nibble row 1, high nibble row 2
inline constexpr int kProjectileOffset = 81; // weapon: file choice byte + 24-bit number

// The field named `name`, or nullptr.
const ItemField* findItemField(std::string_view name);

} // namespace pw
