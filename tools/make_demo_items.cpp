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
    std::string_view name; // a stable name of the field table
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
     .fields = {{"armorClass", 10},
                {"resistance.normal", 20},
                {"resistance.laser", 0},
                {"resistance.fire", 10},
                {"resistance.plasma", 5},
                {"resistance.electric", 20},
                {"resistance.emp", 0},
                {"resistance.explosion", 15},
                {"threshold.normal", 1},
                {"threshold.laser", 0},
                {"threshold.fire", 1},
                {"threshold.plasma", 0},
                {"threshold.electric", 2},
                {"threshold.emp", 0},
                {"threshold.explosion", 1},
                {"looks.male", 2},
                {"looks.female", 3}}},
    // 2 Riveted Scrap Plate
    {.kindCode = kArmor,
     .material = 2,
     .weight = 28,
     .price = 420,
     .fields = {{"armorClass", 15},
                {"resistance.normal", 30},
                {"resistance.laser", 10},
                {"resistance.fire", 15},
                {"resistance.plasma", 10},
                {"resistance.electric", 5},
                {"resistance.emp", 0},
                {"resistance.explosion", 25},
                {"threshold.normal", 3},
                {"threshold.laser", 1},
                {"threshold.fire", 2},
                {"threshold.plasma", 1},
                {"threshold.electric", 0},
                {"threshold.emp", 0},
                {"threshold.explosion", 3},
                {"looks.male", 4},
                {"looks.female", 5}}},
    // 3 Dented Lunch Tin
    {.kindCode = kContainer,
     .material = 2,
     .weight = 1,
     .price = 4,
     .fields = {{"capacity", 5}}},
    // 4 Canvas Duffel Bag
    {.kindCode = kContainer,
     .material = 6,
     .weight = 3,
     .price = 25,
     .fields = {{"capacity", 40}}},
    // 5 Bitterroot Tonic: Stamina, Wits and Nerve
    {.kindCode = kDrug,
     .material = 0,
     .weight = 1,
     .price = 30,
     .fields = {{"effect1.stat", 7},
                {"effect2.stat", 2},
                {"effect3.stat", 1},
                {"effect1.immediate", 3},
                {"effect2.immediate", 1},
                {"effect3.immediate", 0},
                {"delay.midTerm", 60},
                {"effect1.midTerm", -1},
                {"effect2.midTerm", 0},
                {"effect3.midTerm", 1},
                {"delay.longTerm", 240},
                {"effect1.longTerm", -2},
                {"effect2.longTerm", -1},
                {"effect3.longTerm", 0},
                {"addiction.chance", 10},
                {"addiction.withdrawTime", 1440}}},
    // 6 Grey Fog Draught: the first statistic is -2, "Min value of stat 2"
    {.kindCode = kDrug,
     .material = 4,
     .weight = 1,
     .price = 85,
     .fields = {{"effect1.stat", -2},
                {"effect2.stat", 14},
                {"effect3.stat", 1},
                {"effect1.immediate", 5},
                {"effect2.immediate", 10},
                {"effect3.immediate", -2},
                {"delay.midTerm", 120},
                {"effect1.midTerm", 0},
                {"effect2.midTerm", 5},
                {"effect3.midTerm", -1},
                {"delay.longTerm", 480},
                {"effect1.longTerm", 0},
                {"effect2.longTerm", 0},
                {"effect3.longTerm", 3},
                {"addiction.chance", 35},
                {"addiction.withdrawTime", 2880}}},
    // 7 Rusty Pipe Wrench: Swing, then Punch; no projectile, no ammo
    {.kindCode = kWeapon,
     .material = 1,
     .weight = 4,
     .price = 40,
     .fields = {{"looks", 3},
                {"damage.min", 3},
                {"damage.max", 9},
                {"damage.type", 0},
                {"attack1.range", 1},
                {"attack2.range", 1},
                {"minStrength", 4},
                {"attack1.ap", 3},
                {"attack2.ap", 2},
                {"criticalFailure", 0},
                {"ammo.burst", 0},
                {"ammo.calibre", 0},
                {"ammo.default", -1},
                {"ammo.capacity", 0},
                {"fireSound", 1}},
     .attackModes = 0x13,
     .projectile = -1},
    // 8 Tin Can Firebomb: Throw, then Punch; flies as pro_misc.msg entry 500
    {.kindCode = kWeapon,
     .material = 2,
     .weight = 1,
     .price = 35,
     .fields = {{"looks", 0},
                {"damage.min", 10},
                {"damage.max", 20},
                {"damage.type", 2},
                {"attack1.range", 12},
                {"attack2.range", 1},
                {"minStrength", 3},
                {"attack1.ap", 4},
                {"attack2.ap", 3},
                {"criticalFailure", 0},
                {"ammo.burst", 0},
                {"ammo.calibre", 0},
                {"ammo.default", -1},
                {"ammo.capacity", 0},
                {"fireSound", 2}},
     .attackModes = 0x15,
     .projectile = 0x05000005},
    // 9 Hissing Rivet Gun: Burst, then Single; pro_crit.msg entry 200; loaded with item 11
    {.kindCode = kWeapon,
     .material = 1,
     .weight = 7,
     .price = 600,
     .fields = {{"looks", 6},
                {"damage.min", 4},
                {"damage.max", 9},
                {"damage.type", 0},
                {"attack1.range", 18},
                {"attack2.range", 24},
                {"minStrength", 5},
                {"attack1.ap", 6},
                {"attack2.ap", 4},
                {"criticalFailure", 2},
                {"ammo.burst", 5},
                {"ammo.calibre", 2},
                {"ammo.default", 11},
                {"ammo.capacity", 20},
                {"fireSound", 3}},
     .attackModes = 0x76,
     .projectile = 0x01000002},
    // 10 Glass Needle Pistol: Single only; pro_crit.msg entry 400; loaded with item 13
    {.kindCode = kWeapon,
     .material = 0,
     .weight = 2,
     .price = 450,
     .fields = {{"looks", 5},
                {"damage.min", 6},
                {"damage.max", 12},
                {"damage.type", 0},
                {"attack1.range", 20},
                {"attack2.range", 0},
                {"minStrength", 3},
                {"attack1.ap", 4},
                {"attack2.ap", 0},
                {"criticalFailure", 2},
                {"ammo.burst", 0},
                {"ammo.calibre", 12},
                {"ammo.default", 13},
                {"ammo.capacity", 8},
                {"fireSound", 4}},
     .attackModes = 0x06,
     .projectile = 0x01000004},
    // 11 Box of Hot Rivets
    {.kindCode = kAmmo,
     .material = 3,
     .weight = 2,
     .price = 60,
     .fields = {{"calibre", 2},
                {"magazineSize", 20},
                {"modifier.ac", 0},
                {"modifier.dr", -10},
                {"modifier.acDamage", 1},
                {"modifier.drDamage", 1}}},
    // 12 Pouch of Pebble Shot
    {.kindCode = kAmmo,
     .material = 7,
     .weight = 1,
     .price = 5,
     .fields = {{"calibre", 1},
                {"magazineSize", 30},
                {"modifier.ac", 0},
                {"modifier.dr", 0},
                {"modifier.acDamage", 1},
                {"modifier.drDamage", 1}}},
    // 13 Glass Needle Clip: a two-digit calibre
    {.kindCode = kAmmo,
     .material = 0,
     .weight = 1,
     .price = 90,
     .fields = {{"calibre", 12},
                {"magazineSize", 10},
                {"modifier.ac", -5},
                {"modifier.dr", 20},
                {"modifier.acDamage", 2},
                {"modifier.drDamage", 1}}},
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

// Sets a field by its stable name, with the category byte in front of a
// picture or looks number.
void setField(std::string& item, std::string_view name, std::int64_t value) {
    const pw::FieldSpec* field = pw::findField(name);
    if (!field)
        throw pw::Error("make_demo_items: no field " + std::string(name));
    pw::writeFieldValue(item, *field, value);
    if (field->categoryByte >= 0)
        item[static_cast<std::size_t>(field->offset - 1)] = static_cast<char>(field->categoryByte);
}

void writeItem(const std::filesystem::path& folder, int number, const DemoItem& item) {
    char name[16];
    std::snprintf(name, sizeof name, "%08d.pro", number);

    std::string bytes(static_cast<std::size_t>(pw::kItemRecord.fullSize(item.kindCode)), '\0');
    bytes[pw::kKindCodeOffset] = static_cast<char>(item.kindCode);
    setField(bytes, "itemId", number);
    setField(bytes, "textId", number * 100);
    // Every item has its own picture line, in item order.
    setField(bytes, "groundArt", number - 1);
    setField(bytes, "inventoryArt", number - 1);
    setField(bytes, "material", item.material);
    setField(bytes, "weight", item.weight);
    setField(bytes, "price", item.price);
    if (item.kindCode == kWeapon) {
        bytes[27] = static_cast<char>(item.attackModes);
        const auto projectile = static_cast<std::uint32_t>(item.projectile);
        pw::writeFieldValue(bytes, pw::fieldSpec(pw::FieldId::ProjectileFile), projectile >> 24);
        pw::writeFieldValue(bytes, pw::fieldSpec(pw::FieldId::ProjectileId), projectile & 0xFFFFFF);
    }
    for (const FieldValue& f : item.fields)
        setField(bytes, f.name, f.value);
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
