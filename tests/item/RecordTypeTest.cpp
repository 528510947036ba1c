/*
 * Checks how prototype files are recognised, read, edited and saved, and how the text files beside
 * them are found and parsed. Most tests build record bytes with the prototype fixture, pass them
 * to recordTypeOf or a RecordEdit, and compare the resulting values, bytes or error text exactly,
 * so a reworded message fails here too. Fields are looked up by name in a record type's table and
 * then used through an edit, which also weighs the record's size and subtype. Tests that touch the
 * disk work in a TempDir of their own, so they share no files. The last tests parse AI packets and
 * derive text file paths from strings alone.
 */
#include "item/RecordType.h"
#include "item/BatchCommit.h"
#include "item/ItemEdit.h"
#include "item/RecordEdit.h"
#include "text/AiPackets.h"
#include "text/TextFilePaths.h"

#include "support/ErrorOf.h"
#include "support/PrototypeFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>

namespace {

// Byte 0 alone says which type a file is, and each type's size is checked on
// read: too short is refused naming the file, longer is kept.
TEST(RecordType, ByteZeroPicksTheTypeAndItsSizeIsChecked) {
    // The sizes come in pairs around each limit: a critter passes at 412 bytes and fails at 411,
    // scenery at 41 and 40, an item at 57 and 56. For items and scenery the limit is the header
    // alone, so a scenery record of subtype 4 with 41 bytes is accepted although nothing of its
    // own block is there. The row of 416 bytes of 6 is long enough for a critter, so only its type
    // byte can refuse it.
    const struct {
        std::string bytes;
        const char* typeOrError;
    } cases[] = {
        {prototype(pw::kItemRecord, {}, 3), "item"},
        {std::string(57, '\0'), "item"},
        {prototype(pw::kCritterRecord), "critter"},
        {prototype(pw::kCritterRecord, {}, 0, 412), "critter"},
        {prototype(pw::kCritterRecord, {}, 0, 500), "critter"},
        {prototype(pw::kSceneryRecord, {}, 2), "scenery"},
        {prototype(pw::kSceneryRecord, {}, 4, 41), "scenery"},
        {prototype(pw::kWallRecord), "wall"},
        {prototype(pw::kTileRecord), "tile"},
        {prototype(pw::kMiscRecord), "misc"},
        {"", "\"f.pro\" is not a prototype file: it is empty"},
        {std::string(416, '\x06'),
         "\"f.pro\" is not a prototype file: its type byte (byte 0) is 6, none of 0 item, 1 "
         "critter, 2 scenery, 3 wall, 4 tile, 5 misc"},
        {prototype(pw::kCritterRecord, {}, 0, 411),
         "\"f.pro\" is not a critter file: it has 411 bytes, fewer than the 412 of a critter"},
        {prototype(pw::kSceneryRecord, {}, 0, 40),
         "\"f.pro\" is not a scenery file: it has 40 bytes, fewer than the 41 of the header"},
        {prototype(pw::kTileRecord, {}, 0, 27),
         "\"f.pro\" is not a tile file: it has 27 bytes, fewer than the 28 of a tile"},
        {std::string(56, '\0'),
         "\"f.pro\" is not an item file: it has 56 bytes, fewer than the 57 of the header"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typeOrError);
        std::string got;
        // The noun and the error text land in the same string, so one column serves both outcomes.
        // A file accepted by mistake then shows up as its noun in place of the expected message.
        try {
            got = pw::recordTypeOf(c.bytes, "f.pro").noun;
        } catch (const pw::Error& e) {
            got = e.what();
        }
        EXPECT_EQ(got, c.typeOrError);
    }
}

// Each field reads the bytes the format notes give it: offsets, widths and
// signs, the action flags unshifted, a tile's flags where its light would be,
// each scenery subtype's words.
TEST(RecordType, FieldsReadTheBytesOfTheFormat) {
    // The sums spell out word positions inside a block. The base values start at 48 and gender is
    // word 34, at 48 + 4 * 34 = 184, so the bonus block follows at 188. Its 35 words end at 328,
    // where the skills begin, and skill word 17 lies at 396, just before bodyType at 400. Rows
    // with all bits set expect -1, which shows that the field is read as signed.
    const struct {
        const pw::RecordType* type;
        int kind;
        int offset;
        std::uint32_t word; // the 4 bytes at `offset`, big-endian
        const char* field;
        std::int64_t value;
    } cases[] = {
        {&pw::kCritterRecord, 0, 0, 0x01000007u, "id", 7},
        {&pw::kCritterRecord, 0, 4, 700, "textId", 700},
        {&pw::kCritterRecord, 0, 24, 0x00002000u, "flags.look", 1},
        {&pw::kCritterRecord, 0, 24, 0x00004000u, "flags.talk", 1},
        {&pw::kCritterRecord, 0, 24, 0x00000020u, "flags.look", 0},
        {&pw::kCritterRecord, 0, 20, 0x80000000u, "flags.shootThrough", 1},
        {&pw::kCritterRecord, 0, 32, 0xFFFFFFFFu, "headArt", -1},
        {&pw::kCritterRecord, 0, 36, 42, "aiPacket", 42},
        {&pw::kCritterRecord, 0, 44, 0x00000002u, "critterFlags.barter", 1},
        {&pw::kCritterRecord, 0, 44, 0x00004000u, "critterFlags.noKnockback", 1},
        {&pw::kCritterRecord, 0, 44, 0x00010001u, "critterFlags.other", 0x00010001},
        {&pw::kCritterRecord, 0, 48, 6, "base.strength", 6},
        {&pw::kCritterRecord, 0, 48 + 4 * 7, 0xFFFFFFF6u, "base.hitPoints", -10},
        {&pw::kCritterRecord, 0, 48 + 4 * 34, 1, "base.gender", 1},
        {&pw::kCritterRecord, 0, 188 + 4 * 6, 2, "bonus.luck", 2},
        {&pw::kCritterRecord, 0, 188 + 4 * 24, 40, "bonus.resistance.normal", 40},
        {&pw::kCritterRecord, 0, 328, 75, "skill.smallGuns", 75},
        {&pw::kCritterRecord, 0, 328 + 4 * 17, 12, "skill.outdoorsman", 12},
        {&pw::kCritterRecord, 0, 400, 2, "bodyType", 2},
        {&pw::kCritterRecord, 0, 404, 125, "experience", 125},
        {&pw::kCritterRecord, 0, 408, 11, "killType", 11},
        {&pw::kCritterRecord, 0, 412, 4, "damageType", 4},
        {&pw::kSceneryRecord, 0, 32, 0, "subtype", 0},
        {&pw::kSceneryRecord, 0, 36, 0xFFFFFFFFu, "material", -1},
        {&pw::kSceneryRecord, 0, 40, 0x37000000u, "sound", 0x37},
        {&pw::kSceneryRecord, 0, 41, 1, "door.openFlags", 1},
        {&pw::kSceneryRecord, 0, 45, 0xCCCCCCCCu, "door.extra", -858993460},
        {&pw::kSceneryRecord, 1, 41, 0x20003039u, "stairs.destination", 0x20003039},
        {&pw::kSceneryRecord, 1, 45, 31, "stairs.map", 31},
        {&pw::kSceneryRecord, 2, 41, 9, "elevator.type", 9},
        {&pw::kSceneryRecord, 2, 45, 1, "elevator.level", 1},
        {&pw::kSceneryRecord, 3, 41, 0x40001234u, "ladder.destination", 0x40001234},
        {&pw::kSceneryRecord, 4, 41, 0x40001234u, "ladder.destination", 0x40001234},
        {&pw::kSceneryRecord, 5, 41, 0xCCCCCCCCu, "generic.extra", -858993460},
        {&pw::kWallRecord, 0, 24, 0x08000000u, "flags.moreOther", 0x08000000},
        {&pw::kWallRecord, 0, 28, 0xFFFFFFFFu, "script", -1},
        {&pw::kWallRecord, 0, 32, 3, "material", 3},
        {&pw::kTileRecord, 0, 12, 0x00000008u, "flags.flat", 1},
        {&pw::kTileRecord, 0, 16, 0x00002000u, "flags.look", 1},
        {&pw::kTileRecord, 0, 20, 0x05000001u, "script", 0x05000001},
        {&pw::kTileRecord, 0, 24, 2, "material", 2},
        {&pw::kMiscRecord, 0, 12, 8, "light.radius", 8},
        {&pw::kMiscRecord, 0, 16, 65536, "light.intensity", 65536},
        {&pw::kMiscRecord, 0, 8, 0x05000003u, "art", 0x05000003},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.type->noun) + " " + c.field);
        std::string bytes = prototype(*c.type, {}, c.kind);
        // Puts the word in with its highest byte first: i = 0 shifts by 24, i = 3 by 0, and the
        // cast keeps the low 8 bits. The bytes are ORed in, so bits the fixture has set stay: the
        // id row's leading 01 falls on a type byte that is already 1, and the sound row's three
        // zero bytes leave offsets 41 to 43 alone. The record must reach offset + 4 bytes, which
        // for damageType means 416.
        for (int i = 0; i < 4; ++i)
            bytes[static_cast<std::size_t>(c.offset + i)] |=
                static_cast<char>(c.word >> (24 - 8 * i));
        const pw::RecordEdit edit("f.pro", bytes, bytes);
        const pw::FieldSpec* field = c.type->findField(c.field);
        // An unknown name gives a null pointer, so this must stop the test before the pointer is
        // dereferenced. It ends the whole test, and the rows after it are not run.
        ASSERT_TRUE(field);
        ASSERT_TRUE(edit.has(*field));
        EXPECT_EQ(edit.get(*field), c.value);
    }
    // What a type or a size has not, no record of it holds.
    EXPECT_FALSE(pw::kTileRecord.findField("light.radius"));
    EXPECT_FALSE(pw::kMiscRecord.findField("script"));
    // damageType takes bytes 412 to 415, so a creature of 412 bytes ends just before it. The type
    // still lists the field; only the record lacks it.
    const std::string old = prototype(pw::kCritterRecord, {}, 0, 412);
    EXPECT_FALSE(
        pw::RecordEdit("c.pro", old, old).has(*pw::kCritterRecord.findField("damageType")));
    // door.extra and stairs.map both lie at offset 45, so the size cannot tell them apart and the
    // subtype has to decide.
    const std::string stairs = prototype(pw::kSceneryRecord, {}, 1);
    EXPECT_FALSE(
        pw::RecordEdit("s.pro", stairs, stairs).has(*pw::kSceneryRecord.findField("door.extra")));
    // The item is stretched to 416 bytes so that offset 48 exists in it. Only byte 0 is left as a
    // reason to refuse the field.
    EXPECT_FALSE(pw::kCritterRecord.has(prototype(pw::kItemRecord, {}, 0, 416),
                                        *pw::kCritterRecord.findField("base.strength")))
        << "an item is never read as a creature";
}

// Edits keep to the record's own type: another type's field is refused, the
// type byte never changes, a 412-byte creature stays 412 bytes, a subtype
// of another block gets a blank block and the one read comes back.
TEST(RecordType, EditsKeepTheTypeAndItsSizes) {
    const std::string creature = prototype(pw::kCritterRecord, {{"id", 3}}, 0, 412);
    pw::RecordEdit edit("c.pro", creature, creature);
    EXPECT_EQ(errorOf([&] { edit.set(*pw::kItemRecord.findField("price"), 5); }),
              "price is not a field of a critter");
    EXPECT_EQ(errorOf([&] { edit.set(*pw::kCritterRecord.findField("damageType"), 1); }),
              "damageType is not a field of this critter of 412 bytes");
    // Both refused edits must leave the bytes as they were, with no partial write.
    EXPECT_EQ(edit.bytes(), creature);
    // The largest id there is: it fills bytes 1 to 3 and must not spill into byte 0, which is
    // checked below to be 1 still.
    edit.set(*pw::kCritterRecord.findField("id"), 0xFFFFFF);
    edit.set(*pw::kCritterRecord.findField("base.luck"), -2);
    EXPECT_EQ(edit.bytes().size(), 412u);
    EXPECT_EQ(edit.bytes()[0], '\x01');
    EXPECT_EQ(errorOf([&] { edit.setKind(1); }), "a critter has no kinds");

    const std::string item = prototype(pw::kItemRecord, {{"itemId", 9}}, 3);
    pw::RecordEdit weapon("w.pro", item, item);
    // 0x01000009 is 16777216 + 9. Its top byte is 1, so storing it whole would turn the item into
    // a critter.
    EXPECT_EQ(errorOf([&] { weapon.set(*pw::kItemRecord.findField("itemId"), 0x01000009); }),
              "16777225 is out of range for itemId (0 to 16777215): its first byte is the "
              "prototype's type");
    EXPECT_EQ(weapon.bytes(), item);

    // The door has a 41-byte header, two words and the two extra bytes, 51 in all. A value other
    // than zero in door.extra makes a blank block distinguishable from the one that was read.
    std::string door = prototype(pw::kSceneryRecord, {{"door.extra", -858993460}}, 0);
    door += "xy"; // behind the block
    pw::RecordEdit scenery("d.pro", door, door);
    // Writing the subtype field has to swap the block just as setKind does. The ladder is the
    // header and one word, 45 bytes, so the door's words and the bytes behind them are gone from
    // the result.
    scenery.set(*pw::kSceneryRecord.findField("subtype"), 3);
    EXPECT_EQ(scenery.bytes(), prototype(pw::kSceneryRecord, {}, 3));
    scenery.set(*pw::kSceneryRecord.findField("subtype"), 4); // the same block: bytes stay
    EXPECT_EQ(scenery.bytes().size(), 45u);
    EXPECT_EQ(scenery.get(*pw::kSceneryRecord.findField("subtype")), 4);
    // The edit has to remember the block it was opened with through both changes in between,
    // including the "xy" behind it.
    scenery.setKind(0);
    EXPECT_EQ(scenery.bytes(), door);
}

// The item pages' edit opens items alone: a creature, wherever it lies, is
// named for what it is.
TEST(RecordType, AnItemEditRefusesEveryOtherType) {
    TempDir dir;
    std::filesystem::create_directories(dir.file("items"));
    // Each round overwrites the same file under items, so neither the path nor the folder can
    // explain a refusal. Types are compared by address, here and below, so recordTypes() has to
    // hand out the very objects the constants name, not copies.
    for (const pw::RecordType* type : pw::recordTypes()) {
        const std::string bytes = prototype(*type);
        const std::string path = dir.write("items/00000001.pro", bytes);
        if (type == &pw::kItemRecord) {
            EXPECT_EQ(pw::ItemEdit::open(path).bytes(), bytes);
            continue;
        }
        const std::string expected =
            "\"" + path + "\" is " + pw::withArticle(type->noun) + " prototype, not an item";
        EXPECT_EQ(errorOf([&] { pw::ItemEdit::open(path); }), expected);
        EXPECT_EQ(errorOf([&] { pw::checkItemSize(bytes, path); }), expected);
        // The general edit opens the same file, which shows that the refusal above concerns the
        // type and not damaged bytes.
        EXPECT_EQ(&pw::RecordEdit::open(path).record(), type);
    }
}

// Messages put a type or a kind after its article: "an" before a vowel.
TEST(RecordType, NounsTakeTheirArticle) {
    // The empty noun has no first letter to look at and must still give "a " without reading past
    // its end.
    const std::pair<const char*, const char*> cases[] = {
        {"item", "an item"},          {"critter", "a critter"},
        {"elevator", "an elevator"},  {"armor", "an armor"},
        {"unknown", "an unknown"},    {"scenery", "a scenery"},
        {"ladderTop", "a ladderTop"}, {"", "a "},
    };
    for (const auto& [noun, expected] : cases)
        EXPECT_EQ(pw::withArticle(noun), expected) << noun;
}

// A record's name and description go to its own type's message file, and
// none other is touched; a type whose file the places lack is refused.
TEST(RecordType, TextsGoToTheTypesMessageFile) {
    TempDir dir;
    const std::string items = dir.write("pro_item.msg", "{100}{}{Wrench}\r\n");
    const std::string critters = dir.write("pro_crit.msg", "{100}{}{Rat}\r\n{101}{}{Small.}\r\n");
    pw::CommitPlaces places{items, std::nullopt, std::nullopt, false};
    // The slot is the type byte, 1 for a critter. The wall below has type 3 and its slot is left
    // unset, which is what makes its commit fail.
    places.otherMessageFiles[1] = {critters, std::nullopt};
    const std::string creature = prototype(pw::kCritterRecord, {{"textId", 100}});
    pw::RecordEdit edit(dir.file("rat.pro"), "", creature);
    edit.setName("Giant Rat");
    const pw::Committed done = edit.commit(places);
    EXPECT_EQ(TempDir::read(critters), "{100}{}{Giant Rat}\r\n{101}{}{Small.}\r\n");
    EXPECT_EQ(TempDir::read(items), "{100}{}{Wrench}\r\n");
    EXPECT_EQ(done.messagesFile, critters);
    // The name lives only in the message file; the record is written with its bytes unchanged and
    // finds the name through textId.
    EXPECT_EQ(TempDir::read(dir.file("rat.pro")), creature);

    const std::string wall = prototype(pw::kWallRecord, {{"textId", 100}});
    pw::RecordEdit unplaced(dir.file("wall.pro"), "", wall);
    unplaced.setName("Brick");
    EXPECT_EQ(errorOf([&] { unplaced.commit(places); }),
              "The names of a wall go to pro_wall.msg, which is not set up");
    // The missing message file must be noticed before the record is written, or a wall without its
    // name would be left on disk.
    EXPECT_FALSE(std::filesystem::exists(dir.file("wall.pro")));
}

// A creature's AI packet is the packet_num of an ai.txt section, not the
// section's place.
TEST(AiPackets, ArePacketNumbersOfSections) {
    // Section names are trimmed, the key is matched in any case and with spaces around the equals
    // sign, and both line endings work. The first section with number 12 keeps it, a section
    // without a number is left out, and "12b" is refused whole rather than read as 12.
    const auto packets = pw::aiPackets("[Guard]\r\npacket_num=12\r\nmax_dist=8\r\n"
                                       "[ Coward ]\nPacket_Num = 3\n[NoNumber]\nhp=1\n"
                                       "[Twelve again]\npacket_num=12\n[Bad]\npacket_num=12b\n");
    EXPECT_EQ(packets, (std::map<std::int32_t, std::string>{{3, "Coward"}, {12, "Guard"}}));
}

// The other types' text files lie where the game keeps them beside the
// eight, or beside them when the eight share one folder.
TEST(TextFilePaths, KindFilesLieWhereTheGameKeepsThem) {
    pw::TextFilePaths game;
    game.proCritMsgFile = "/g/data/text/english/game/pro_crit.msg";
    game.statMsgFile = "/g/data/text/english/game/stat.msg";
    game.critLstFile = "/g/data/art/critters/critters.lst";
    // Fills the empty paths in the struct it is given, working from the ones already set. With
    // critters.lst in art/critters, the scenery list is expected in the sibling folder
    // art/scenery.
    pw::deriveKindTextFiles(game);
    EXPECT_EQ(game.proScenMsgFile, "/g/data/text/english/game/pro_scen.msg");
    EXPECT_EQ(game.skillMsgFile, "/g/data/text/english/game/skill.msg");
    EXPECT_EQ(game.sceneryLstFile, "/g/data/art/scenery/scenery.lst");
    EXPECT_EQ(game.headsLstFile, "/g/data/art/heads/heads.lst");
    EXPECT_EQ(game.aiTxtFile, "/g/data/data/ai.txt");

    // All the given files lie directly in /f, so no sibling folders are made up: the walls list is
    // /f/walls.lst, and ai.txt lies there too instead of in a data folder.
    pw::TextFilePaths oneFolder;
    oneFolder.proCritMsgFile = "/f/pro_crit.msg";
    oneFolder.statMsgFile = "/f/stat.msg";
    oneFolder.critLstFile = "/f/critters.lst";
    pw::deriveKindTextFiles(oneFolder);
    EXPECT_EQ(oneFolder.proTileMsgFile, "/f/pro_tile.msg");
    EXPECT_EQ(oneFolder.wallsLstFile, "/f/walls.lst");
    EXPECT_EQ(oneFolder.aiTxtFile, "/f/ai.txt");
}

} // namespace
