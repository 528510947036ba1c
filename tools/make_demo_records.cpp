// Writes the invented demo prototypes of the other kinds, each kind in a
// folder of its own beside the items with the list the game loads them by:
// critters/, scenery/, walls/, tiles/ and misc/ under FOLDER. Their names are
// entries of the demo's pro_crit.msg, pro_scen.msg, pro_wall.msg,
// pro_tile.msg and pro_misc.msg.
//
// Usage: make_demo_records FOLDER

#include "common/Error.h"
#include "common/FileIo.h"
#include "item/ItemBytes.h"
#include "item/RecordType.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <iostream>
#include <string>
#include <string_view>
#include <vector>

namespace {

// Turns a table of field names and values into binary record files. The table pairs each record
// with a type descriptor and a byte size, and main goes through the types from pw::recordTypes(),
// picking out the table entries of each in table order. Every picked entry becomes a zeroed buffer
// that gets its type code, a running number and then its named values, each looked up in that
// type's own field table. The buffer is saved under its number, and the type's list file is
// written once its records are done. Creature entries get their derived statistics from a helper
// while the table is built.
struct FieldValue {
    std::string_view name; // a stable name of the kind's field table
    std::int64_t value;
};

// The type pointer is both the source of the field table and the key main groups by, so it is
// compared by address. The size fixes the length of the written file, and fields not named here
// stay zero unless main sets them.
struct DemoRecord {
    const pw::RecordType* type;
    int size; // bytes: a 412-byte creature has no damage type
    std::vector<FieldValue> fields;
};

// Written as a negative number because it is the signed 32-bit reading of that pattern: 0xCCCCCCCC
// is 3435973836, and minus 4294967296 that gives -858993460.
constexpr std::int64_t kFiller =
    -858993460; // 0xCCCCCCCC, what the game's files hold in unused words

// A creature's primary statistics, then its hit points and action points.
std::vector<FieldValue> creature(std::int64_t textId, std::vector<std::int64_t> stats,
                                 std::int64_t hitPoints, std::vector<FieldValue> more) {
    // In the order of the stats argument, which must hold exactly these seven values. The formulas
    // below rely on the positions: 0 is strength, 1 perception and 5 agility.
    static constexpr std::string_view kPrimary[] = {
        "base.strength",     "base.perception", "base.endurance", "base.charisma",
        "base.intelligence", "base.agility",    "base.luck"};
    // Action points, carry weight and sequence are worked out from the primary statistics. For the
    // stats {6, 7, 5, 3, 4, 8, 5} they are 5 + 8 / 2 = 9, 25 + 25 * 6 = 175 and 2 * 7 = 14. The
    // division drops the remainder, so agility 7 gives 5 + 3 = 8.
    std::vector<FieldValue> fields = {{"textId", textId},
                                      {"light.radius", 0},
                                      {"script", -1},
                                      {"headArt", -1},
                                      {"base.hitPoints", hitPoints},
                                      {"base.actionPoints", 5 + stats[5] / 2},
                                      {"base.carryWeight", 25 + 25 * stats[0]},
                                      {"base.sequence", 2 * stats[1]}};
    for (std::size_t i = 0; i < stats.size(); ++i)
        fields.push_back({kPrimary[i], stats[i]});
    // Appended last, and main writes fields in order, so a name repeated in more replaces the
    // value set above.
    fields.insert(fields.end(), more.begin(), more.end());
    return fields;
}

// The position among records of the same type decides the ID and file name, so inserting one in
// the middle renumbers those after it. The order between types has no effect.
const std::vector<DemoRecord> kDemoRecords = {
    // pro_crit.msg 1100: Dune Strider
    {&pw::kCritterRecord, 416,
     creature(1100, {6, 7, 5, 3, 4, 8, 5}, 40,
              {{"art", 0x01000000},
               {"aiPacket", 1},
               {"team", 2},
               {"flags.look", 1},
               {"flags.talk", 1},
               {"critterFlags.barter", 1},
               {"bonus.strength", 1},
               {"base.threshold.normal", 2},
               {"base.resistance.normal", 10},
               {"skill.smallGuns", 45},
               {"skill.outdoorsman", 70},
               {"bodyType", 0},
               {"experience", 60},
               {"killType", 0},
               {"damageType", 0}})},
    // 1200: Cave Crawler
    {&pw::kCritterRecord, 416,
     creature(1200, {8, 4, 9, 1, 1, 6, 3}, 75,
              {{"art", 0x01000001},
               {"aiPacket", 7},
               {"team", 5},
               {"flags.look", 1},
               {"critterFlags.noSteal", 1},
               {"critterFlags.noDrop", 1},
               {"base.unarmedDamage", 4},
               {"base.threshold.normal", 4},
               {"base.resistance.poison", 50},
               {"skill.unarmed", 80},
               {"bodyType", 1},
               {"experience", 120},
               {"killType", 1},
               {"damageType", 0}})},
    // 1300: Old Scout, in the 412-byte layout of the first game
    {&pw::kCritterRecord, 412,
     creature(1300, {5, 8, 6, 6, 7, 7, 6}, 35,
              {{"art", 0x01000002},
               {"aiPacket", 1},
               {"team", 2},
               {"flags.look", 1},
               {"flags.talk", 1},
               {"skill.firstAid", 55},
               {"skill.sneak", 60},
               {"bodyType", 0},
               {"experience", 40}})},
    // pro_scen.msg 100: Riveted Door ... 500: Rusted Pump
    {&pw::kSceneryRecord,
     49,
     {{"textId", 100},
      {"art", 0x02000000},
      {"script", -1},
      {"subtype", 0},
      {"material", 1},
      {"sound", 68},
      {"door.openFlags", 0},
      {"door.extra", kFiller},
      {"flags.look", 1}}},
    {&pw::kSceneryRecord,
     49,
     {{"textId", 200},
      {"art", 0x02000001},
      {"script", -1},
      {"subtype", 1},
      {"material", 2},
      {"sound", 0},
      {"stairs.destination", (1 << 29) | 12345},
      {"stairs.map", 3}}},
    {&pw::kSceneryRecord,
     49,
     {{"textId", 300},
      {"art", 0x02000002},
      {"script", -1},
      {"subtype", 2},
      {"material", 1},
      {"elevator.type", 4},
      {"elevator.level", 1}}},
    {&pw::kSceneryRecord,
     45,
     {{"textId", 400},
      {"art", 0x02000003},
      {"script", -1},
      {"subtype", 3},
      {"material", 3},
      {"ladder.destination", 20100}}},
    {&pw::kSceneryRecord,
     45,
     {{"textId", 500},
      {"art", 0x02000004},
      {"script", -1},
      {"subtype", 5},
      {"material", 1},
      {"generic.extra", kFiller},
      {"flags.look", 1},
      {"flags.use", 1}}},
    // pro_wall.msg 100: Sandstone Wall
    {&pw::kWallRecord,
     36,
     {{"textId", 100},
      {"art", 0x03000000},
      {"script", -1},
      {"material", 4},
      {"flags.lightThrough", 0}}},
    // pro_tile.msg 100: Cracked Flagstones
    {&pw::kTileRecord, 28, {{"textId", 100}, {"art", 0x04000000}, {"script", -1}, {"material", 4}}},
    // pro_misc.msg 1000: Glow Marker
    {&pw::kMiscRecord,
     28,
     {{"textId", 1000}, {"art", 0x05000000}, {"light.radius", 3}, {"light.intensity", 40000}}},
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::cerr << "usage: make_demo_records FOLDER\n";
        return 2;
    }
    try {
        const std::filesystem::path root = argv[1];
        for (const pw::RecordType* type : pw::recordTypes()) {
            // The items have their own generator, make_demo_items.
            if (type == &pw::kItemRecord)
                continue;
            // Keeps only the last part of the game path, so "a/b" gives "b". Without a slash,
            // rfind returns npos, and adding 1 wraps to 0, which keeps the whole name.
            const std::filesystem::path folder =
                root / std::string(type->gameFolder.substr(type->gameFolder.rfind('/') + 1));
            std::string list;
            int number = 0;
            for (const DemoRecord& record : kDemoRecords) {
                if (record.type != type)
                    continue;
                // Counted before use, so each type starts at 1 and record N stands on line N of
                // its list.
                ++number;
                std::string bytes(static_cast<std::size_t>(record.size), '\0');
                bytes[0] = static_cast<char>(type->typeCode);
                pw::writeFieldValue(bytes, *type->findField("id"), number);
                for (const FieldValue& f : record.fields) {
                    const pw::FieldSpec* field = type->findField(f.name);
                    // A misspelled name, or one belonging to another type, ends the run here
                    // instead of leaving a zero in the file unnoticed.
                    if (!field)
                        throw pw::Error("make_demo_records: no field " + std::string(f.name));
                    pw::writeFieldValue(bytes, *field, f.value);
                }
                char name[16];
                // Padded to eight digits: number 3 becomes 00000003.pro, which takes 13 of the 16
                // bytes with its terminator.
                std::snprintf(name, sizeof name, "%08d.pro", number);
                std::filesystem::create_directories(folder);
                pw::writeFileSafely((folder / name).string(), bytes);
                list += std::string(name) + "\r\n";
            }
            // Written after the records, so the list names only files that were already saved.
            pw::writeFileSafely((folder / std::string(type->listFile)).string(), list);
        }
    } catch (const std::exception& e) {
        // Files written before the failure stay in place; exit code 1 tells this case from the 2
        // for wrong usage.
        std::cerr << "make_demo_records: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
