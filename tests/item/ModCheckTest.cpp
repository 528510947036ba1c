/*
 * Tests the check of a game's item folder by planting faults in a folder that has none. The folder
 * is first built in memory as names and bytes, then changed by a case, then laid out loose, packed
 * in an archive or split between the two, and at last handed to the check, whose problems are
 * compared in full. The planted cases count on the unchanged folder giving no problem at all, so
 * its values have to agree with the lists and name files written beside it. Further tests cover
 * the forms of the list, several faults at once, a missing folder and elevator scenery.
 */
#include "item/ModCheck.h"

#include "common/ArchiveWriter.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"
#include "support/PrototypeFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <map>

namespace {

using pw::FieldId;

// Builds a record without faults of its own: the full length for its kind, a text ID of 100 times
// the item ID, so that item 2 leads to {200}, and zeros elsewhere. An art number left at zero is
// valid, as the art lists have an entry 0.
std::string makeItem(int kind, std::int32_t id) {
    std::string bytes(static_cast<std::size_t>(pw::kItemRecord.fullSize(kind)), '\0');
    bytes[pw::kKindCodeOffset] = static_cast<char>(kind);
    pw::writeFieldValue(bytes, pw::fieldSpec(FieldId::ItemId), id);
    pw::writeFieldValue(bytes, pw::fieldSpec(FieldId::TextId), id * 100);
    return bytes;
}

// Changes the caller's bytes in place, so a plant that passes in f.at(...) alters the folder about
// to be laid out.
void set(std::string& item, FieldId field, std::int64_t value) {
    pw::writeFieldValue(item, pw::fieldSpec(field), value);
}

// A folder the game loads as meant: a weapon whose default ammunition is the
// ammo, an armor, "no picture" numbers, a calibre a mod added, and every
// name there.
struct Folder {
    // Held in memory so that a plant can add, change or drop a file; nothing is on disk until
    // check writes it.
    std::map<std::string, std::string> files;
    // Lists of the proto folders beside it, by folder.
    std::map<std::string, std::string> protoLists{{"misc", "00000001.pro\n"},
                                                  {"critters", "00000001.pro\n00000002.pro\n"}};

    Folder() {
        // Line n has to name the file whose item ID is n, so makeItem gets 1, 2 and 3 in the order
        // of these lines.
        files["items.lst"] = "00000001.pro\n00000002.pro\n00000003.pro\n";
        // The numbers sit on the last valid entry: ground picture 1 of 0 and 1, default ammunition
        // 3 of three lines, misc object 1 of one line. Projectile file 5 leads to the misc list,
        // while the planted 1 leads to the critters.
        std::string weapon = makeItem(3, 1);
        set(weapon, FieldId::AmmoCalibre, 1);
        set(weapon, FieldId::AmmoDefault, 3);
        set(weapon, FieldId::GroundArt, 1);
        set(weapon, FieldId::ProjectileFile, 5);
        set(weapon, FieldId::ProjectileId, 1);
        std::string armor = makeItem(0, 2);
        set(armor, FieldId::LooksMale, 1);
        set(armor, FieldId::GroundArt, -1);
        std::string ammo = makeItem(4, 3);
        set(ammo, FieldId::Calibre, 19); // beyond the game's 19 calibres, named by the mod
        set(ammo, FieldId::InventoryArt, 0xFFFFFF);
        files["00000001.pro"] = weapon;
        files["00000002.pro"] = armor;
        files["00000003.pro"] = ammo;
    }
    // Throws for a name that is not there, so a mistyped file name in a plant stops the test
    // instead of adding an empty file.
    std::string& at(const std::string& name) { return files.at(name); }
};

// The text files the names come from, in one loose folder.
pw::TextFilePaths writeTexts(const TempDir& dir) {
    // A folder of its own, because the list of ground pictures is called items.lst like the list
    // of the items folder; in one place, one would overwrite the other.
    std::filesystem::create_directories(pw::toFsPath(dir.file("text")));
    pw::TextFilePaths paths;
    paths.proItemMsgFile = dir.write("text/pro_item.msg", "{100}{}{Pistol}\n{200}{}{Jacket}\n"
                                                          "{300}{}{Rounds}\n");
    // A calibre's name stands under 300 plus its number: 1 has {301} and 19 has {319}, while 2, 12
    // and 20 have none and serve the planted faults.
    paths.protoMsgFile = dir.write("text/proto.msg", "{301}{}{10mm}\n{319}{}{Added by a mod}\n");
    // Picture numbers count from 0, so two lines allow 0 and 1, and the planted 2 is the first one
    // beyond.
    paths.itemsLstFile = dir.write("text/items.lst", "ground0.frm\nground1.frm\n");
    paths.invenLstFile = dir.write("text/inven.lst", "inven0.frm\n");
    paths.critLstFile = dir.write("text/critters.lst", "look0\nlook1\n");
    return paths;
}

enum class Placement { Loose, Archived, Layered };

// Lays the folder out as `placement` asks and checks it.
std::vector<pw::ModProblem> check(const TempDir& dir, const Folder& folder, Placement placement,
                                  pw::FieldNamer* namer) {
    switch (placement) {
    case Placement::Loose: {
        std::filesystem::create_directories(pw::toFsPath(dir.file("items")));
        for (const auto& [name, bytes] : folder.files)
            dir.write("items/" + name, bytes);
        // These lists go beside the items folder, since the check is given that folder alone and
        // has to find misc/misc.lst and critters/critters.lst from there.
        for (const auto& [name, bytes] : folder.protoLists) {
            std::filesystem::create_directories(pw::toFsPath(dir.file(name)));
            dir.write(name + "/" + name + ".lst", bytes);
        }
        return pw::checkItemsFolder(dir.file("items"), namer);
    }
    case Placement::Archived: {
        // The packed names are in capitals with backslashes, while the path asked for below has
        // small letters and slashes, so the lookup has to treat both as the same.
        pw::ArchiveWriter archive;
        for (const auto& [name, bytes] : folder.files)
            archive.compressed("PROTO\\ITEMS\\" + name, bytes);
        for (const auto& [name, bytes] : folder.protoLists)
            archive.compressed("PROTO\\" + name + "\\" + name + ".lst", bytes);
        dir.write("master.dat", archive.bytes());
        return pw::checkItemsFolder(dir.file("master.dat") + "/proto/items", namer);
    }
    case Placement::Layered: {
        // The list and the first item loose over the rest packed.
        std::filesystem::create_directories(pw::toFsPath(dir.file("game/data/proto/items")));
        pw::ArchiveWriter archive;
        // The list and the weapon are loose, the armor and the ammo packed: the lines find their
        // files if both layers are seen as one folder. A plant that drops items.lst leaves it out
        // of both.
        for (const auto& [name, bytes] : folder.files) {
            if (name == "items.lst" || name == "00000001.pro")
                dir.write("game/data/proto/items/" + name, bytes);
            else
                archive.stored("proto\\items\\" + name, bytes);
        }
        // These lists are in the archive alone, so the projectile of the loose weapon has to be
        // checked against a packed list.
        for (const auto& [name, bytes] : folder.protoLists)
            archive.stored("proto\\" + name + "\\" + name + ".lst", bytes);
        dir.write("game/master.dat", archive.bytes());
        return pw::checkLayeredItemsFolder(pw::gameLayersOf(dir.file("game")), "proto/items",
                                           namer);
    }
    }
    // The three placements return from their cases; this gives the function a value on the path
    // past the switch.
    return {};
}

std::string describe(const std::vector<pw::ModProblem>& problems) {
    std::string text;
    for (const auto& p : problems)
        text += p.file + (p.line ? " line " + std::to_string(*p.line) : "") + ": " + p.field +
                ": " + p.message + "\n";
    return text;
}

struct Case {
    const char* what;
    // Gets a fresh Folder without faults and changes it before it is written out.
    std::function<void(Folder&)> plant;
    const char* file;
    std::optional<int> line;
    const char* field;
    const char* message; // the whole message
};

// Several planted numbers are the first beyond what the folder allows: ammunition 4 with three
// lines, critter 3 with two, misc object 2 with one. A check that is off by one would find nothing
// there and fail the case.
const Case kCases[] = {
    {"a line names a file that is not there",
     [](Folder& f) { f.at("items.lst") += "00000004.pro\n"; }, "items.lst", 4, "",
     "names \"00000004.pro\", which is not in the folder"},
    {"a second line names a file again, in another case",
     [](Folder& f) { f.at("items.lst") += "00000001.PRO\n"; }, "items.lst", 4, "",
     "names \"00000001.PRO\" again, first named on line 1"},
    {"the item ID is not the line number",
     [](Folder& f) { set(f.at("00000002.pro"), FieldId::ItemId, 5); }, "00000002.pro", std::nullopt,
     "itemId", "item ID 5, but items.lst names the file on line 2"},
    {"a file the list does not name",
     [](Folder& f) {
         // makeItem gives item 9 the text ID 900, which has no name and would be a second problem,
         // so the next line sets it to 100.
         f.files["00000009.pro"] = makeItem(5, 9);
         set(f.at("00000009.pro"), FieldId::TextId, 100);
     },
     "00000009.pro", std::nullopt, "", "items.lst does not name it: the game will not load it"},
    {"a text ID without a name", [](Folder& f) { set(f.at("00000002.pro"), FieldId::TextId, 900); },
     "00000002.pro", std::nullopt, "textId", "text ID 900 has no name in pro_item.msg"},
    {"a ground picture beyond its list",
     [](Folder& f) { set(f.at("00000001.pro"), FieldId::GroundArt, 2); }, "00000001.pro",
     std::nullopt, "groundArt", "number 2 is beyond items.lst of art/items"},
    {"an inventory picture beyond its list",
     [](Folder& f) { set(f.at("00000003.pro"), FieldId::InventoryArt, 1); }, "00000003.pro",
     std::nullopt, "inventoryArt", "number 1 is beyond inven.lst"},
    {"looks beyond their list", [](Folder& f) { set(f.at("00000002.pro"), FieldId::LooksMale, 2); },
     "00000002.pro", std::nullopt, "looks.male", "number 2 is beyond critters.lst"},
    {"default ammunition that is no line of the list",
     [](Folder& f) { set(f.at("00000001.pro"), FieldId::AmmoDefault, 4); }, "00000001.pro",
     std::nullopt, "ammo.default", "ammunition item 4 is no line of items.lst"},
    {"a projectile that is no line of the misc list",
     [](Folder& f) { set(f.at("00000001.pro"), FieldId::ProjectileId, 2); }, "00000001.pro",
     std::nullopt, "projectile.id", "misc object 2 is no line of proto/misc/misc.lst"},
    {"a projectile that is no line of the critter list",
     [](Folder& f) {
         set(f.at("00000001.pro"), FieldId::ProjectileFile, 1);
         set(f.at("00000001.pro"), FieldId::ProjectileId, 3);
     },
     "00000001.pro", std::nullopt, "projectile.id",
     "critter 3 is no line of proto/critters/critters.lst"},
    {"no projectile, and no list to check one against",
     [](Folder& f) {
         set(f.at("00000001.pro"), FieldId::ProjectileFile, 255);
         set(f.at("00000001.pro"), FieldId::ProjectileId, 0xFFFFFF);
         // With the lists gone, a check that still tried to look up a projectile would have
         // nothing to look in.
         f.protoLists.clear();
         // The missing projectile itself must yield nothing, yet the loop expects exactly one
         // problem, so this line adds a known one.
         f.at("items.lst") += "00000004.pro\n";
     },
     "items.lst", 4, "", "names \"00000004.pro\", which is not in the folder"},
    {"a weapon's calibre without a name",
     [](Folder& f) { set(f.at("00000001.pro"), FieldId::AmmoCalibre, 2); }, "00000001.pro",
     std::nullopt, "ammo.calibre", "calibre 2 has no name in proto.msg"},
    {"an ammo's calibre without a name",
     [](Folder& f) { set(f.at("00000003.pro"), FieldId::Calibre, 12); }, "00000003.pro",
     std::nullopt, "calibre", "calibre 12 has no name in proto.msg"},
    {"an ammo's calibre past the ones the mod added",
     [](Folder& f) { set(f.at("00000003.pro"), FieldId::Calibre, 20); }, "00000003.pro",
     std::nullopt, "calibre", "calibre 20 has no name in proto.msg"},
    {"a kind code beyond the seven kinds",
     [](Folder& f) { f.at("00000002.pro")[pw::kKindCodeOffset] = 9; }, "00000002.pro", std::nullopt,
     "kind", "kind code 9 is none of the seven kinds (0 armor ... 6 key)"},
    {"a file shorter than its kind's block", [](Folder& f) { f.at("00000001.pro").resize(100); },
     "00000001.pro", std::nullopt, "",
     "has 100 bytes, fewer than the 122 of the header and the weapon block"},
    {"a file shorter than the header", [](Folder& f) { f.at("00000002.pro").resize(30); },
     "00000002.pro", std::nullopt, "", "has 30 bytes, fewer than the 57 of the header"},
    {"no list", [](Folder& f) { f.files.erase("items.lst"); }, "items.lst", std::nullopt, "",
     "missing: the game loads no item of this folder"},
};

class ModCheckPlaced : public testing::TestWithParam<Placement> {
  protected:
    void TearDown() override { pw::clearArchiveCache(); }
};

// Each fault planted alone is the one problem found, wherever the folder lies.
TEST_P(ModCheckPlaced, FindsEachPlantedProblemAndNothingElse) {
    {
        // The folder without faults comes first: a problem found here would also turn up beside
        // the planted ones and spoil their count of one. The block ends the directory's life
        // before the cases begin.
        TempDir dir;
        pw::FieldNamer namer(writeTexts(dir));
        const auto problems = check(dir, Folder(), GetParam(), &namer);
        EXPECT_TRUE(problems.empty()) << describe(problems);
    }
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        // The cases write one master.dat after another; emptying the cache keeps a case from being
        // checked against the packed bytes of an earlier one.
        pw::clearArchiveCache();
        TempDir dir;
        pw::FieldNamer namer(writeTexts(dir));
        Folder folder;
        c.plant(folder);
        const auto problems = check(dir, folder, GetParam(), &namer);
        // Has to be ASSERT, because the lines below read problems[0]. A wrong count ends the test
        // for this placement, and the cases after it do not run.
        ASSERT_EQ(problems.size(), 1u) << describe(problems);
        EXPECT_EQ(problems[0].file, c.file);
        EXPECT_EQ(problems[0].line, c.line);
        EXPECT_EQ(problems[0].field, c.field);
        EXPECT_EQ(problems[0].message, c.message);
    }
}

// The whole table runs once for each placement, so a new case has to give the same file, line and
// message in all three layouts.
INSTANTIATE_TEST_SUITE_P(Everywhere, ModCheckPlaced,
                         testing::Values(Placement::Loose, Placement::Archived,
                                         Placement::Layered));

// The list's line breaks, its last line, text after a name and the letter
// case of names change nothing.
TEST(ModCheck, ReadsEveryFormOfTheList) {
    // The forms differ in a missing break after the last line, in CR LF against LF, and in text
    // set off from the name by a space or a tab. The last list also writes two names in another
    // case than the files have.
    const char* lists[] = {
        "00000001.pro\n00000002.pro\n00000003.pro",
        "00000001.pro\r\n00000002.pro\r\n00000003.pro\r\n",
        "00000001.pro\r\n00000002.pro\r\n00000003.pro",
        "00000001.PRO ; the pistol\n00000002.Pro\t# jacket\n00000003.pro\n",
    };
    for (const char* list : lists) {
        SCOPED_TRACE(list);
        TempDir dir;
        Folder folder;
        folder.at("items.lst") = list;
        const auto problems = check(dir, folder, Placement::Loose, nullptr);
        EXPECT_TRUE(problems.empty()) << describe(problems);
    }
}

// Several faults at once are all reported, the list's first, then by file;
// without names, no text file is read and no name is asked for.
TEST(ModCheck, ReportsEveryProblemInOrderAndNamesOnlyWhenAsked) {
    TempDir dir;
    Folder folder;
    folder.at("items.lst") = "00000003.pro\n\n00000001.pro\n00000007.pro\n";
    set(folder.at("00000001.pro"), FieldId::TextId, 900);
    const auto problems = check(dir, folder, Placement::Loose, nullptr);
    EXPECT_EQ(describe(problems), "items.lst line 4: : names \"00000007.pro\", which is not in "
                                  "the folder\n"
                                  "00000001.pro: itemId: item ID 1, but items.lst names the file "
                                  "on line 3\n"
                                  "00000002.pro: : items.lst does not name it: the game will not "
                                  "load it\n"
                                  "00000003.pro: itemId: item ID 3, but items.lst names the file "
                                  "on line 1\n");
}

// A missing folder throws, unlike a missing items.lst, which comes back as a problem. FAIL stands
// right after the call so that a return without an error does not pass.
TEST(ModCheck, FailsForAFolderThatIsNotThere) {
    TempDir dir;
    try {
        pw::checkItemsFolder(dir.file("missing"), nullptr);
        FAIL() << "no error";
    } catch (const pw::Error& e) {
        EXPECT_EQ(std::string(e.what()),
                  "Cannot open folder \"" + dir.file("missing") + "\". It does not exist");
    }
}

// An elevator's type is one of the game's 24 elevators and its level one of
// its four stops; a door's words at the same bytes are no elevator's, and an
// elevator cut short is checked for what it holds.
TEST(ModCheck, ElevatorTypeAndLevelLieWithinTheGames) {
    // The subtype decides whether the two words are checked as a type and a level.
    constexpr int kDoor = 0, kElevator = 2;
    const struct {
        const char* what;
        int subtype;
        std::int64_t type, level;
        std::size_t size; // 0: the whole record
        const char* problems;
    } cases[] = {
        {"the first of each", kElevator, 0, 0, 0, ""},
        {"the last of each", kElevator, 23, 3, 0, ""},
        {"a type beyond", kElevator, 24, 0, 0,
         "00000001.pro: elevator.type: elevator type 24 is beyond the game's 24 elevators "
         "(0-23)\n"},
        {"a negative type", kElevator, -1, 2, 0,
         "00000001.pro: elevator.type: elevator type -1 is negative: the game's 24 elevators "
         "are 0-23\n"},
        {"a level beyond", kElevator, 5, 4, 0,
         "00000001.pro: elevator.level: elevator level 4 is beyond an elevator's levels (0-3)\n"},
        {"a negative level", kElevator, 5, -2147483647 - 1, 0,
         "00000001.pro: elevator.level: elevator level -2147483648 is negative: an elevator's "
         "levels are 0-3\n"},
        {"both", kElevator, 300, 9, 0,
         "00000001.pro: elevator.type: elevator type 300 is beyond the game's 24 elevators "
         "(0-23)\n"
         "00000001.pro: elevator.level: elevator level 9 is beyond an elevator's levels (0-3)\n"},
        {"a door's words", kDoor, -858993460, -858993460, 0, ""},
        {"an elevator without its level", kElevator, -3, 0, 45,
         "00000001.pro: : has 45 bytes, but an elevator scenery has 49\n"
         "00000001.pro: elevator.type: elevator type -3 is negative: the game's 24 elevators "
         "are 0-23\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TempDir dir;
        std::filesystem::create_directories(pw::toFsPath(dir.file("scenery")));
        dir.write("scenery/scenery.lst", "00000001.pro\n");
        // The ID 1 agrees with the one line of the list, so whatever is reported comes from the
        // words and the size set below.
        std::string bytes = prototype(pw::kSceneryRecord, {{"id", 1}}, c.subtype);
        // The door's and the elevator's words lie at the same bytes, 41 and 45.
        pw::writeFieldValue(bytes, pw::fieldSpec(FieldId::ElevatorType), c.type);
        pw::writeFieldValue(bytes, pw::fieldSpec(FieldId::ElevatorLevel), c.level);
        // 45 bytes keep the type at 41 to 44 and lose the level at 45 to 48, so the size and the
        // type are reported but no level. The cut comes after the writes, which reach up to byte
        // 48.
        if (c.size)
            bytes.resize(c.size);
        dir.write("scenery/00000001.pro", bytes);
        // The whole text is compared, which also fixes the order: when both words are wrong, the
        // type comes before the level.
        EXPECT_EQ(describe(pw::checkItemsFolder(dir.file("scenery"), nullptr)), c.problems);
    }
}

} // namespace
