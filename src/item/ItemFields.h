#pragma once

#include "item/ItemArea.h"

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
// control that shows it.
struct ItemField {
    std::string_view name;
    Area area;
    int offset;
    FieldCoding coding;
    int topByte; // category byte written by a save; -1 for none
};

// Every field shown in one control, in file order per area. The attack-mode
// byte (27) and the kind code (35) have code of their own; a save writes the
// projectile identifier (81-84) as one number whose category byte is the
// position of fireFileList.
inline constexpr ItemField kItemFields[] = {
    {"itemIDfield", Area::Header, 0, FieldCoding::Int32, -1},
    {"textIDfield", Area::Header, 4, FieldCoding::Int32, -1},
    {"groundArtList", Area::Header, 8, FieldCoding::Int32, -1},
    {"materialIDfield", Area::Header, 36, FieldCoding::Int32, -1},
    {"weightField", Area::Header, 44, FieldCoding::Int32, -1},
    {"priceField", Area::Header, 48, FieldCoding::Int32, -1},
    {"invenArtList", Area::Header, 52, FieldCoding::Low24, 7},

    {"ACfield", Area::Armor, 57, FieldCoding::Int32, -1},
    {"DRnormalField", Area::Armor, 61, FieldCoding::Int32, -1},
    {"DRlaserField", Area::Armor, 65, FieldCoding::Int32, -1},
    {"DRfireField", Area::Armor, 69, FieldCoding::Int32, -1},
    {"DRplasmaField", Area::Armor, 73, FieldCoding::Int32, -1},
    {"DRelectricField", Area::Armor, 77, FieldCoding::Int32, -1},
    {"DRempField", Area::Armor, 81, FieldCoding::Int32, -1},
    {"DRexpField", Area::Armor, 85, FieldCoding::Int32, -1},
    {"DTnormalField", Area::Armor, 89, FieldCoding::Int32, -1},
    {"DTlaserField", Area::Armor, 93, FieldCoding::Int32, -1},
    {"DTfireField", Area::Armor, 97, FieldCoding::Int32, -1},
    {"DTplasmaField", Area::Armor, 101, FieldCoding::Int32, -1},
    {"DTelectricField", Area::Armor, 105, FieldCoding::Int32, -1},
    {"DTempField", Area::Armor, 109, FieldCoding::Int32, -1},
    {"DTexpField", Area::Armor, 113, FieldCoding::Int32, -1},
    {"maleLooksList", Area::Armor, 121, FieldCoding::Low24, 1},
    {"femaleLooksList", Area::Armor, 125, FieldCoding::Low24, 1},

    {"containerCapacity", Area::Container, 57, FieldCoding::Int32, -1},

    {"statList1", Area::Drug, 57, FieldCoding::Int32, -1},
    {"statList2", Area::Drug, 61, FieldCoding::Int32, -1},
    {"statList3", Area::Drug, 65, FieldCoding::Int32, -1},
    {"effectField11", Area::Drug, 69, FieldCoding::Int32, -1},
    {"effectField12", Area::Drug, 73, FieldCoding::Int32, -1},
    {"effectField13", Area::Drug, 77, FieldCoding::Int32, -1},
    {"midTermField", Area::Drug, 81, FieldCoding::Int32, -1},
    {"effectField21", Area::Drug, 85, FieldCoding::Int32, -1},
    {"effectField22", Area::Drug, 89, FieldCoding::Int32, -1},
    {"effectField23", Area::Drug, 93, FieldCoding::Int32, -1},
    {"longTermField", Area::Drug, 97, FieldCoding::Int32, -1},
    {"effectField31", Area::Drug, 101, FieldCoding::Int32, -1},
    {"effectField32", Area::Drug, 105, FieldCoding::Int32, -1},
    {"effectField33", Area::Drug, 109, FieldCoding::Int32, -1},
    {"addictionField", Area::Drug, 113, FieldCoding::Int32, -1},
    {"withdrawField", Area::Drug, 121, FieldCoding::Int32, -1},

    {"looksList", Area::Weapon, 60, FieldCoding::Byte, -1},
    {"minDmgField", Area::Weapon, 61, FieldCoding::Int32, -1},
    {"maxDmgField", Area::Weapon, 65, FieldCoding::Int32, -1},
    {"damageTypeIDfield", Area::Weapon, 72, FieldCoding::Byte, -1},
    {"range1Field", Area::Weapon, 73, FieldCoding::Int32, -1},
    {"range2Field", Area::Weapon, 77, FieldCoding::Int32, -1},
    // The projectile identifier: the file choice is its category byte.
    {"fireFileList", Area::Weapon, 81, FieldCoding::Byte, -1},
    {"fireArtIDField", Area::Weapon, 81, FieldCoding::Low24, -1},
    {"minSTfield", Area::Weapon, 85, FieldCoding::Int32, -1},
    {"ap1field", Area::Weapon, 89, FieldCoding::Int32, -1},
    {"ap2field", Area::Weapon, 93, FieldCoding::Int32, -1},
    {"reloadAP", Area::Weapon, 97, FieldCoding::Int32, -1},
    {"burstAmmoField", Area::Weapon, 105, FieldCoding::Int32, -1},
    {"ammoTypeIDfield", Area::Weapon, 109, FieldCoding::Int32, -1},
    {"ammoIDfield", Area::Weapon, 113, FieldCoding::Int32, -1},
    {"capacityField", Area::Weapon, 117, FieldCoding::Int32, -1},
    {"fireSoundIDfield", Area::Weapon, 121, FieldCoding::Byte, -1},

    {"ammoTypeList", Area::Ammo, 57, FieldCoding::Int32, -1},
    {"ammo_capacity", Area::Ammo, 61, FieldCoding::Int32, -1},
    {"ACmodField", Area::Ammo, 65, FieldCoding::Int32, -1},
    {"DRmodField", Area::Ammo, 69, FieldCoding::Int32, -1},
    {"ACdmgMod", Area::Ammo, 73, FieldCoding::Int32, -1},
    {"DRdmgMod", Area::Ammo, 77, FieldCoding::Int32, -1},
};

// Fixed offsets of the fields with their own handling.
inline constexpr int kAttackModeOffset = 27; // header: low nibble row 1, high nibble row 2
inline constexpr int kProjectileOffset = 81; // weapon: file choice byte + 24-bit number

// The field named `name`, or nullptr.
const ItemField* findItemField(std::string_view name);

} // namespace pw
