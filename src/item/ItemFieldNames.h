#pragma once

#include "item/ItemArea.h"

#include <cstdint>
#include <string_view>
#include <vector>

namespace pw {

// How a named field's bytes hold its value.
enum class FieldForm {
    Int32,      // 4-byte signed big-endian
    Low24,      // 3-byte unsigned big-endian, behind a category byte that is not part of it
    Byte,       // one unsigned byte
    LowNibble,  // bits 0-3 of one byte
    HighNibble, // bits 4-7 of one byte
    Text,       // a text of pro_item.msg, not stored in the item file
};

// What the editor shows beside a field's number, and where it comes from.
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

// A field under the stable name that the command-line tool uses in every
// command. Fields with a control take their place in the file from the
// editor's field table (kItemFields), so that table alone fixes the layout.
struct StableField {
    std::string_view name;
    Area area;  // the header for every item, else the block of its kind
    int offset; // first byte of the value; 0 for the texts
    int width;  // bytes of the value; 0 for the texts
    FieldForm form;
    FieldNaming naming;
    std::string_view meaning;
    std::int64_t min, max; // the values the bytes can hold
};

// Every named field, in the order show and dump list them: the common fields,
// then each kind's fields in file order.
const std::vector<StableField>& stableFields();

// The field of that stable name, or nullptr.
const StableField* findStableField(std::string_view name);

// The stable name of the editor's control `control` (an entry of kItemFields),
// or an empty view.
std::string_view stableNameOfControl(std::string_view control);

} // namespace pw
