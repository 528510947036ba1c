// Writes the invented demo items into a folder: 00000001.pro, 00000002.pro, ...
// Item n has the ID n and the text ID n * 100, so its name and description are
// entries n00 and n01 of demo/files/pro_item.msg, and a weapon's default ammo ID
// (looked up as the ID followed by "00") names an ammo item. Picture numbers are
// lines of the demo's items.lst, inven.lst and critters.lst.
//
// Usage: make_demo_items FOLDER [FILES]
//   FILES: the demo's text files, which then get an invented palette and a
//   picture for each item (DemoPictures.h).

#include "DemoPictures.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "item/ItemBytes.h"
#include "item/ItemFields.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kArmor = 0, kContainer = 1, kDrug = 2, kWeapon = 3, kAmmo = 4, kMisc = 5, kKey = 6;

struct FieldValue {
    std::string_view control; // a name in the field table
    std::int32_t value;
};

struct DemoItem {
    int kindCode;
    std::int32_t material;
    std::int32_t weight;
    std::int32_t price;
    std::vector<FieldValue> fields = {}; // fields of the kind block
    std::uint8_t attackModes = 0;        // weapons: low nibble primary, high nibble secondary
    std::int32_t projectile = 0;         // weapons: file choice byte and projectile number
    // Misc items and keys: the bytes behind the header, which the editor carries
    // through unchanged; some are not zero so that a save visibly keeps them.
    std::string tail = {};
};

// In file order; the comment is the name in pro_item.msg.
const std::vector<DemoItem> kDemoItems = {
    // 1 Patched Leather Coat
    {.kindCode = kArmor,
     .material = 7,
     .weight = 10,
     .price = 150,
     .fields = {{"ACfield", 10},
                {"DRnormalField", 20},
                {"DRlaserField", 0},
                {"DRfireField", 10},
                {"DRplasmaField", 5},
                {"DRelectricField", 20},
                {"DRempField", 0},
                {"DRexpField", 15},
                {"DTnormalField", 1},
                {"DTlaserField", 0},
                {"DTfireField", 1},
                {"DTplasmaField", 0},
                {"DTelectricField", 2},
                {"DTempField", 0},
                {"DTexpField", 1},
                {"maleLooksList", 2},
                {"femaleLooksList", 3}}},
    // 2 Riveted Scrap Plate
    {.kindCode = kArmor,
     .material = 2,
     .weight = 28,
     .price = 420,
     .fields = {{"ACfield", 15},
                {"DRnormalField", 30},
                {"DRlaserField", 10},
                {"DRfireField", 15},
                {"DRplasmaField", 10},
                {"DRelectricField", 5},
                {"DRempField", 0},
                {"DRexpField", 25},
                {"DTnormalField", 3},
                {"DTlaserField", 1},
                {"DTfireField", 2},
                {"DTplasmaField", 1},
                {"DTelectricField", 0},
                {"DTempField", 0},
                {"DTexpField", 3},
                {"maleLooksList", 4},
                {"femaleLooksList", 5}}},
    // 3 Dented Lunch Tin
    {.kindCode = kContainer,
     .material = 2,
     .weight = 1,
     .price = 4,
     .fields = {{"containerCapacity", 5}}},
    // 4 Canvas Duffel Bag
    {.kindCode = kContainer,
     .material = 6,
     .weight = 3,
     .price = 25,
     .fields = {{"containerCapacity", 40}}},
    // 5 Bitterroot Tonic: Stamina, Wits and Nerve
    {.kindCode = kDrug,
     .material = 0,
     .weight = 1,
     .price = 30,
     .fields = {{"statList1", 7},
                {"statList2", 2},
                {"statList3", 1},
                {"effectField11", 3},
                {"effectField12", 1},
                {"effectField13", 0},
                {"midTermField", 60},
                {"effectField21", -1},
                {"effectField22", 0},
                {"effectField23", 1},
                {"longTermField", 240},
                {"effectField31", -2},
                {"effectField32", -1},
                {"effectField33", 0},
                {"addictionField", 10},
                {"withdrawField", 1440}}},
    // 6 Grey Fog Draught: the first statistic is -2, "Min value of stat 2"
    {.kindCode = kDrug,
     .material = 4,
     .weight = 1,
     .price = 85,
     .fields = {{"statList1", -2},
                {"statList2", 14},
                {"statList3", 1},
                {"effectField11", 5},
                {"effectField12", 10},
                {"effectField13", -2},
                {"midTermField", 120},
                {"effectField21", 0},
                {"effectField22", 5},
                {"effectField23", -1},
                {"longTermField", 480},
                {"effectField31", 0},
                {"effectField32", 0},
                {"effectField33", 3},
                {"addictionField", 35},
                {"withdrawField", 2880}}},
    // 7 Rusty Pipe Wrench: Swing, then Punch; no projectile, no ammo
    {.kindCode = kWeapon,
     .material = 1,
     .weight = 4,
     .price = 40,
     .fields = {{"looksList", 3},
                {"minDmgField", 3},
                {"maxDmgField", 9},
                {"damageTypeIDfield", 0},
                {"range1Field", 1},
                {"range2Field", 1},
                {"minSTfield", 4},
                {"ap1field", 3},
                {"ap2field", 2},
                {"reloadAP", 0},
                {"burstAmmoField", 0},
                {"ammoTypeIDfield", 0},
                {"ammoIDfield", -1},
                {"capacityField", 0},
                {"fireSoundIDfield", 1}},
     .attackModes = 0x13,
     .projectile = -1},
    // 8 Tin Can Firebomb: Throw, then Punch; flies as pro_misc.msg entry 500
    {.kindCode = kWeapon,
     .material = 2,
     .weight = 1,
     .price = 35,
     .fields = {{"looksList", 0},
                {"minDmgField", 10},
                {"maxDmgField", 20},
                {"damageTypeIDfield", 2},
                {"range1Field", 12},
                {"range2Field", 1},
                {"minSTfield", 3},
                {"ap1field", 4},
                {"ap2field", 3},
                {"reloadAP", 0},
                {"burstAmmoField", 0},
                {"ammoTypeIDfield", 0},
                {"ammoIDfield", -1},
                {"capacityField", 0},
                {"fireSoundIDfield", 2}},
     .attackModes = 0x15,
     .projectile = 0x05000005},
    // 9 Hissing Rivet Gun: Burst, then Single; pro_crit.msg entry 200; loaded with item 11
    {.kindCode = kWeapon,
     .material = 1,
     .weight = 7,
     .price = 600,
     .fields = {{"looksList", 6},
                {"minDmgField", 4},
                {"maxDmgField", 9},
                {"damageTypeIDfield", 0},
                {"range1Field", 18},
                {"range2Field", 24},
                {"minSTfield", 5},
                {"ap1field", 6},
                {"ap2field", 4},
                {"reloadAP", 2},
                {"burstAmmoField", 5},
                {"ammoTypeIDfield", 2},
                {"ammoIDfield", 11},
                {"capacityField", 20},
                {"fireSoundIDfield", 3}},
     .attackModes = 0x76,
     .projectile = 0x01000002},
    // 10 Glass Needle Pistol: Single only; pro_crit.msg entry 400; loaded with item 13
    {.kindCode = kWeapon,
     .material = 0,
     .weight = 2,
     .price = 450,
     .fields = {{"looksList", 5},
                {"minDmgField", 6},
                {"maxDmgField", 12},
                {"damageTypeIDfield", 0},
                {"range1Field", 20},
                {"range2Field", 0},
                {"minSTfield", 3},
                {"ap1field", 4},
                {"ap2field", 0},
                {"reloadAP", 2},
                {"burstAmmoField", 0},
                {"ammoTypeIDfield", 12},
                {"ammoIDfield", 13},
                {"capacityField", 8},
                {"fireSoundIDfield", 4}},
     .attackModes = 0x06,
     .projectile = 0x01000004},
    // 11 Box of Hot Rivets
    {.kindCode = kAmmo,
     .material = 3,
     .weight = 2,
     .price = 60,
     .fields = {{"ammoTypeList", 2},
                {"ammo_capacity", 20},
                {"ACmodField", 0},
                {"DRmodField", -10},
                {"ACdmgMod", 1},
                {"DRdmgMod", 1}}},
    // 12 Pouch of Pebble Shot
    {.kindCode = kAmmo,
     .material = 7,
     .weight = 1,
     .price = 5,
     .fields = {{"ammoTypeList", 1},
                {"ammo_capacity", 30},
                {"ACmodField", 0},
                {"DRmodField", 0},
                {"ACdmgMod", 1},
                {"DRdmgMod", 1}}},
    // 13 Glass Needle Clip: a two-digit calibre
    {.kindCode = kAmmo,
     .material = 0,
     .weight = 1,
     .price = 90,
     .fields = {{"ammoTypeList", 12},
                {"ammo_capacity", 10},
                {"ACmodField", -5},
                {"DRmodField", 20},
                {"ACdmgMod", 2},
                {"DRdmgMod", 1}}},
    // 14 Cracked Pocket Compass
    {.kindCode = kMisc, .material = 0, .weight = 1, .price = 35, .tail = std::string(12, '\0')},
    // 15 Bundle of Candle Stubs: material -1 shows the fallback "Unknown material"
    {.kindCode = kMisc,
     .material = -1,
     .weight = 1,
     .price = 3,
     .tail = std::string("\0\0\0\0\0\0\0\x05\0\0\0\0", 12)},
    // 16 Brass Cellar Key
    {.kindCode = kKey,
     .material = 1,
     .weight = 0,
     .price = 0,
     .tail = std::string("\0\0\0\x10", 4)},
};

// Sets a field by the window control that shows it, with the category byte
// the window writes in front of a picture or looks number.
void setField(std::string& item, std::string_view control, std::int64_t value) {
    const pw::FieldSpec* field = pw::findFieldByControl(control);
    if (!field)
        throw pw::Error("make_demo_items: no field " + std::string(control));
    pw::writeFieldValue(item, *field, value);
    if (field->categoryByte >= 0)
        item[static_cast<std::size_t>(field->offset - 1)] = static_cast<char>(field->categoryByte);
}

void writeItem(const std::filesystem::path& folder, int number, const DemoItem& item) {
    char name[16];
    std::snprintf(name, sizeof name, "%08d.pro", number);

    std::string bytes(static_cast<std::size_t>(pw::kItemRecord.fullSize(item.kindCode)), '\0');
    bytes[pw::kKindCodeOffset] = static_cast<char>(item.kindCode);
    setField(bytes, "itemIDfield", number);
    setField(bytes, "textIDfield", number * 100);
    // Every item has its own picture line, in item order.
    setField(bytes, "groundArtList", number - 1);
    setField(bytes, "invenArtList", number - 1);
    setField(bytes, "materialIDfield", item.material);
    setField(bytes, "weightField", item.weight);
    setField(bytes, "priceField", item.price);
    if (item.kindCode == kWeapon) {
        bytes[27] = static_cast<char>(item.attackModes);
        const auto projectile = static_cast<std::uint32_t>(item.projectile);
        pw::writeFieldValue(bytes, pw::fieldSpec(pw::FieldId::ProjectileFile), projectile >> 24);
        pw::writeFieldValue(bytes, pw::fieldSpec(pw::FieldId::ProjectileId), projectile & 0xFFFFFF);
    }
    for (const FieldValue& f : item.fields)
        setField(bytes, f.control, f.value);
    pw::writeFileSafely((folder / name).string(), bytes + item.tail);
}

} // namespace

int main(int argc, char** argv) {
    if (argc != 2 && argc != 3) {
        std::cerr << "usage: make_demo_items FOLDER [FILES]\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argv[1];
        std::filesystem::create_directories(folder);
        int number = 1;
        std::string list; // the game loads the items its list names, line N being item N
        for (const DemoItem& item : kDemoItems) {
            char name[16];
            std::snprintf(name, sizeof name, "%08d.pro\r\n", number);
            list += name;
            writeItem(folder, number++, item);
        }
        pw::writeFileSafely((folder / "items.lst").string(), list);
        if (argc == 3)
            writeDemoPictures(argv[2], static_cast<int>(kDemoItems.size()));
    } catch (const std::exception& e) {
        std::cerr << "make_demo_items: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
