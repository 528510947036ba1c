/*
 * Builds the list of named item fields that a tool can look up by stable name, joining
 * hand-written rows of name, naming rule and meaning with places taken from the editor's layout
 * table. Each row passes through fieldOf, which either uses a fixed place, treats the field as a
 * text, or looks up the row's control for area, offset and coding. The finished list is made on
 * the first call of stableFields() and kept; findStableField searches it, so it can trigger that
 * build. stableNameOfControl goes the other way and reads the raw rows, needing no list.
 */
#include "item/ItemFieldNames.h"

#include "item/ItemFields.h"
#include "item/ItemImage.h"

#include <stdexcept>
#include <string>

namespace pw {
namespace {

// Stable name, the editor's control (empty for fields with code of their own),
// the naming rule and the meaning. Order: common fields, then kinds in file order.
struct Entry {
    std::string_view name;
    // The key fieldOf uses to find the field's place. It must match a control of the layout table
    // exactly, since an unmatched one makes the building of the whole list throw.
    std::string_view control;
    FieldNaming naming;
    std::string_view meaning;
};

// Row order is the order of stableFields(). A new row with an empty control becomes a text without
// bytes unless fieldOf gets a branch for its name, as "kind" and the two attack modes have.
constexpr Entry kEntries[] = {
    {"kind", "", FieldNaming::ItemType,
     "item type: 0 Armor, 1 Container, 2 Drug, 3 Weapon, 4 Ammo, 5 Misc, 6 Key"},
    {"itemId", "itemIDfield", FieldNaming::None, "item identifier"},
    {"textId", "textIDfield", FieldNaming::None, "key of the name in pro_item.msg"},
    {"name", "", FieldNaming::ItemName, "name: pro_item.msg entry textId"},
    {"description", "", FieldNaming::ItemDescription, "description: pro_item.msg entry textId + 1"},
    {"groundArt", "groundArtList", FieldNaming::GroundArt,
     "picture on the ground: line of items.lst"},
    {"inventoryArt", "invenArtList", FieldNaming::InventoryArt,
     "picture in the inventory: line of inven.lst (byte 52 is its category byte)"},
    {"material", "materialIDfield", FieldNaming::Material, "material: proto.msg entry 10 + ID"},
    {"weight", "weightField", FieldNaming::None, "weight"},
    {"price", "priceField", FieldNaming::None, "base price"},

    {"armorClass", "ACfield", FieldNaming::None, "armor class"},
    {"resistance.normal", "DRnormalField", FieldNaming::None, "damage resistance %, normal"},
    {"resistance.laser", "DRlaserField", FieldNaming::None, "damage resistance %, laser"},
    {"resistance.fire", "DRfireField", FieldNaming::None, "damage resistance %, fire"},
    {"resistance.plasma", "DRplasmaField", FieldNaming::None, "damage resistance %, plasma"},
    {"resistance.electric", "DRelectricField", FieldNaming::None, "damage resistance %, electric"},
    {"resistance.emp", "DRempField", FieldNaming::None, "damage resistance %, EMP"},
    {"resistance.explosion", "DRexpField", FieldNaming::None, "damage resistance %, explosions"},
    {"threshold.normal", "DTnormalField", FieldNaming::None, "damage threshold, normal"},
    {"threshold.laser", "DTlaserField", FieldNaming::None, "damage threshold, laser"},
    {"threshold.fire", "DTfireField", FieldNaming::None, "damage threshold, fire"},
    {"threshold.plasma", "DTplasmaField", FieldNaming::None, "damage threshold, plasma"},
    {"threshold.electric", "DTelectricField", FieldNaming::None, "damage threshold, electric"},
    {"threshold.emp", "DTempField", FieldNaming::None, "damage threshold, EMP"},
    {"threshold.explosion", "DTexpField", FieldNaming::None, "damage threshold, explosions"},
    {"looks.male", "maleLooksList", FieldNaming::CritterLooks,
     "looks of a male wearer: line of critters.lst (byte 121 is its category byte)"},
    {"looks.female", "femaleLooksList", FieldNaming::CritterLooks,
     "looks of a female wearer: line of critters.lst (byte 125 is its category byte)"},

    {"capacity", "containerCapacity", FieldNaming::None, "capacity (lbs)"},

    {"effect1.stat", "statList1", FieldNaming::Stat1,
     "first statistic: stat.msg entry 100 + value, or -2 for the minimum of the second"},
    {"effect2.stat", "statList2", FieldNaming::Stat,
     "second statistic: stat.msg entry 100 + value"},
    {"effect3.stat", "statList3", FieldNaming::Stat, "third statistic: stat.msg entry 100 + value"},
    {"effect1.immediate", "effectField11", FieldNaming::None, "first statistic, immediate change"},
    {"effect2.immediate", "effectField12", FieldNaming::None, "second statistic, immediate change"},
    {"effect3.immediate", "effectField13", FieldNaming::None, "third statistic, immediate change"},
    {"delay.midTerm", "midTermField", FieldNaming::None, "minutes until the mid-term changes"},
    {"effect1.midTerm", "effectField21", FieldNaming::None, "first statistic, mid-term change"},
    {"effect2.midTerm", "effectField22", FieldNaming::None, "second statistic, mid-term change"},
    {"effect3.midTerm", "effectField23", FieldNaming::None, "third statistic, mid-term change"},
    {"delay.longTerm", "longTermField", FieldNaming::None, "minutes until the long-term changes"},
    {"effect1.longTerm", "effectField31", FieldNaming::None, "first statistic, long-term change"},
    {"effect2.longTerm", "effectField32", FieldNaming::None, "second statistic, long-term change"},
    {"effect3.longTerm", "effectField33", FieldNaming::None, "third statistic, long-term change"},
    {"addiction.chance", "addictionField", FieldNaming::None, "addiction chance, percent"},
    {"addiction.withdrawTime", "withdrawField", FieldNaming::None, "withdrawal time"},

    {"attack1.mode", "", FieldNaming::AttackMode,
     "primary attack mode (low nibble of byte 27): 0 None ... 8 Burst(Flame)"},
    {"attack2.mode", "", FieldNaming::AttackMode, "secondary attack mode (high nibble of byte 27)"},
    {"looks", "looksList", FieldNaming::WeaponLooks,
     "looks in the hand: 0 None ... 10 Rocket Launcher"},
    {"damage.min", "minDmgField", FieldNaming::None, "minimum damage"},
    {"damage.max", "maxDmgField", FieldNaming::None, "maximum damage"},
    {"damage.type", "damageTypeIDfield", FieldNaming::DamageType,
     "damage type: proto.msg entry 25 + ID"},
    {"attack1.range", "range1Field", FieldNaming::None, "range of the primary attack"},
    {"attack2.range", "range2Field", FieldNaming::None, "range of the secondary attack"},
    {"projectile.file", "fireFileList", FieldNaming::ProjectileFile,
     "message file of the projectile: 1 pro_crit.msg, 5 pro_misc.msg, 255 None"},
    {"projectile.id", "fireArtIDField", FieldNaming::Projectile,
     "projectile: entry ID + 00 of the file projectile.file chooses"},
    {"minStrength", "minSTfield", FieldNaming::None, "minimum strength"},
    {"attack1.ap", "ap1field", FieldNaming::None, "action points of the primary attack"},
    {"attack2.ap", "ap2field", FieldNaming::None, "action points of the secondary attack"},
    {"reloadAp", "reloadAP", FieldNaming::None, "action points to reload"},
    {"ammo.burst", "burstAmmoField", FieldNaming::None, "rounds of a burst"},
    {"ammo.calibre", "ammoTypeIDfield", FieldNaming::Calibre,
     "calibre: proto.msg entry 30 + ID (3 + ID from two characters on)"},
    {"ammo.default", "ammoIDfield", FieldNaming::DefaultAmmo,
     "default ammunition: pro_item.msg entry ID + 00"},
    {"ammo.capacity", "capacityField", FieldNaming::None, "rounds the weapon holds"},
    {"fireSound", "fireSoundIDfield", FieldNaming::None, "fire sound"},

    {"calibre", "ammoTypeList", FieldNaming::CalibreList, "calibre: proto.msg entry 300 + value"},
    {"magazineSize", "ammo_capacity", FieldNaming::None, "rounds per magazine"},
    {"modifier.ac", "ACmodField", FieldNaming::None, "armor class modifier"},
    {"modifier.dr", "DRmodField", FieldNaming::None, "damage resistance modifier"},
    {"modifier.acDamage", "ACdmgMod", FieldNaming::None, "damage modifier, armor class"},
    {"modifier.drDamage", "DRdmgMod", FieldNaming::None, "damage modifier, damage resistance"},
};

// Held in 64 bits like StableField::min and max, so that a value outside the 32-bit range can be
// compared with the limits before it is narrowed.
constexpr std::int64_t kInt32Min = -2147483648LL;
constexpr std::int64_t kInt32Max = 2147483647LL;

// Turns one row into a full field. The views are copied, not the characters, which is fine because
// they point to string literals that live as long as the program.
StableField fieldOf(const Entry& e) {
    // Starts as a text: no offset, no width and a range of 0 to 0. The branches below replace what
    // differs, and the minimum stays 0 except for Int32.
    StableField f{e.name, Area::Header, 0, 0, FieldForm::Text, e.naming, e.meaning, 0, 0};
    if (e.name == "kind")
        return {e.name, Area::Header, kKindCodeOffset, 1, FieldForm::Byte, e.naming, e.meaning,
                0,      255};
    // Both modes share one byte and so get the same offset and width; the form alone tells them
    // apart. A byte of 0x83 holds primary mode 3 and secondary mode 8, each limited to 0 to 15. A
    // writer must therefore keep the other nibble.
    if (e.name == "attack1.mode" || e.name == "attack2.mode")
        return {e.name,
                Area::Weapon,
                kAttackModeOffset,
                1,
                e.name == "attack1.mode" ? FieldForm::LowNibble : FieldForm::HighNibble,
                e.naming,
                e.meaning,
                0,
                15};
    // Only the name and description get here with an empty control. This test has to follow the
    // two above, whose rows also lack a control and would otherwise come out as texts of width 0.
    if (e.control.empty())
        return f;
    // A miss means that the two tables disagree, which no user input can cause, hence a
    // logic_error instead of an ordinary input error.
    const ItemField* layout = findItemField(e.control);
    if (!layout)
        throw std::logic_error("no field " + std::string(e.control) + " in the field table");
    f.area = layout->area;
    switch (layout->coding) {
    case FieldCoding::Int32:
        f.offset = layout->offset;
        f.width = 4;
        f.form = FieldForm::Int32;
        f.min = kInt32Min;
        f.max = kInt32Max;
        break;
    case FieldCoding::Low24:
        // The layout's offset is that of the category byte, and the value starts one byte later.
        // With the category at byte 52 the field gets offset 53 and width 3, covering bytes 53 to
        // 55, so writing the number leaves the category alone.
        f.offset = layout->offset + 1;
        f.width = 3;
        f.form = FieldForm::Low24;
        f.max = 0xFFFFFF;
        break;
    case FieldCoding::Byte:
        f.offset = layout->offset;
        f.width = 1;
        f.form = FieldForm::Byte;
        f.max = 255;
        break;
    }
    return f;
}

} // namespace

const std::vector<StableField>& stableFields() {
    // Initialized once, even when several threads call at the same time. If fieldOf throws,
    // nothing is kept and the next call tries again. The vector is const afterwards, so pointers
    // to its elements stay valid until the program ends.
    static const std::vector<StableField> fields = [] {
        std::vector<StableField> all;
        for (const auto& e : kEntries)
            all.push_back(fieldOf(e));
        return all;
    }();
    return fields;
}

// A linear search for the exact, case-sensitive name.
const StableField* findStableField(std::string_view name) {
    for (const auto& f : stableFields())
        if (f.name == name)
            return &f;
    return nullptr;
}

std::string_view stableNameOfControl(std::string_view control) {
    // Without the test for an empty control, an empty argument would match the first row without
    // one and return "kind".
    for (const auto& e : kEntries)
        if (!control.empty() && e.control == control)
            return e.name;
    return {};
}

} // namespace pw
