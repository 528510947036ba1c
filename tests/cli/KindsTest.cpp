/*
 * Runs the command line on prototype files of all six types and compares its exit codes, printed
 * text and the bytes left on disk with exact expectations. Each test builds records in memory from
 * a type's field table, writes them to a temporary folder and passes their paths to a command,
 * with the names coming from text files that the fixture lays down first. Expected files are built
 * the same way, by changing a fresh record field by field or byte by byte, so an edit that touches
 * anything else shows up. Exit code 0 stands for work done, 1 for a refusal or findings, 2 for
 * wrong usage and 3 for a run that wrote nothing.
 */
#include "CliFixture.h"

#include "common/ArchiveWriter.h"
#include "common/VirtualFs.h"
#include "support/PrototypeFixtures.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::ordered_json;

// The text files of every type beside the eight, and a folder per type with
// its list: critters/, scenery/, walls/, tiles/, misc/.
class KindsTest : public CliFixture {
  protected:
    // The base fixture comes first, since the text files written here go beside the ones it lays
    // down. Text ID 100 has another name in each message file (Giant Rat, Oak Door, Brick Wall,
    // Sand, Exit Grid), so a name looked up in the wrong type's file is caught by the name it
    // gives.
    void SetUp() override {
        CliFixture::SetUp();
        text("pro_crit.msg", "{100}{}{Giant Rat}\r\n{101}{}{Big and hungry.}\r\n"
                             "{500}{}{Crit bolt}\r\n");
        text("pro_scen.msg", "{100}{}{Oak Door}\r\n{101}{}{Creaks.}\r\n");
        text("pro_wall.msg", "{100}{}{Brick Wall}\r\n");
        text("pro_tile.msg", "{100}{}{Sand}\r\n");
        text("pro_misc.msg", "{100}{}{Exit Grid}\r\n{500}{}{Misc spark}\r\n");
        // Appended to the base text, not put in its place, so the names already in proto.msg stay.
        // A value's name is found at a base plus the value: body type 1 at 400 + 1 = 401,
        // Quadruped, and kill type 1 at 1450 + 1 = 1451, Rats.
        text("proto.msg", textFile("proto.msg") +
                              "{200}{}{Door}\r\n{201}{}{Stairs}\r\n{401}{}{Quadruped}\r\n"
                              "{1451}{}{Rats}\r\n");
        text("heads.lst", "head0.frm\r\n");
        text("scenery.lst", "door0.frm\r\n");
        text("walls.lst", "wall0.frm\r\n");
        text("tiles.lst", "tile0.frm\r\n");
        text("misc.lst", "misc0.frm\r\n");
        // The packet numbers differ from the sections' positions: Guard comes first but is packet
        // 12. A lookup by position instead of by packet_num would fail to name the rat's packet.
        text("ai.txt", "[Guard]\r\npacket_num=12\r\n[Coward]\r\npacket_num=3\r\n");
        for (const char* folder : {"critters", "scenery", "walls", "tiles", "misc"})
            std::filesystem::create_directories(dir.file(folder));
    }

    // A creature of `size` bytes named "Giant Rat" (text ID 100).
    static std::string rat(std::size_t size = 416) {
        return prototype(pw::kCritterRecord,
                         {{"id", 1},
                          {"textId", 100},
                          {"art", 0x01000002},
                          {"headArt", 0},
                          {"aiPacket", 12},
                          {"base.strength", 6},
                          {"base.hitPoints", -5},
                          {"bodyType", 1},
                          {"killType", 1},
                          {"critterFlags.barter", 1},
                          {"flags.look", 1}},
                         0, size);
    }
    std::string put(const std::string& path, const std::string& bytes) {
        return dir.write(path, bytes);
    }
};

// show names a creature from pro_crit.msg and proto.msg, by its own table;
// one of the first game has no damage type, and get gives it empty.
TEST_F(KindsTest, ShowAndGetReadACreatureAsACreature) {
    std::string bytes = rat();
    // Only the 416-byte record is given a damage type. The field reaches into the last four bytes,
    // which a record of 412 bytes does not have.
    pw::writeFieldValue(bytes, *pw::kCritterRecord.findField("damageType"), 4);
    const std::string full = put("critters/00000001.pro", bytes);
    const std::string old = put("critters/00000002.pro", rat(412));
    Run show = cli({"show", full});
    ASSERT_EQ(show.code, 0) << show.err;
    // Searching backwards from position 0 can match only at the very start, so this checks a
    // prefix: the type line must come first and the name right after its text ID.
    EXPECT_EQ(show.out.rfind("type: critter\nid: 1\ntextId: 100\nname: Giant Rat\n", 0), 0u)
        << show.out;
    for (const char* line :
         {"description: Big and hungry.\n", "art: 16777218 (crit2)\n", "headArt: 0 (head0.frm)\n",
          "aiPacket: 12 (Guard)\n", "flags.look: 1\n", "critterFlags.barter: 1\n",
          "base.strength: 6\n", "base.hitPoints: -5\n", "bodyType: 1 (Quadruped)\n",
          "killType: 1 (Rats)\n", "damageType: 4 (Fire)\n", "size: 416\n"})
        EXPECT_NE(show.out.find(line), std::string::npos) << line << show.out;
    for (const char* absent : {"kind:", "price:", "bytes "})
        EXPECT_EQ(show.out.find(absent), std::string::npos) << absent;
    Run first = cli({"show", old});
    EXPECT_EQ(first.out.find("damageType"), std::string::npos);
    EXPECT_NE(first.out.find("size: 412\n"), std::string::npos);

    // A field that critters have but this size lacks gives an empty cell and exit code 0, so the
    // old creature's row has two tabs in a row. A field foreign to the type, such as price, makes
    // get fail instead.
    Run get = cli({"get", "type,name,damageType,base.strength", full, old});
    EXPECT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, full + "\tcritter\tGiant Rat\t4\t6\n" + old + "\tcritter\tGiant Rat\t\t6\n");
}

// Every type, kind and size, cut short or longer than whole, a 412-byte
// creature among them: dump then load gives back every file byte for byte,
// and the dump says its type.
TEST_F(KindsTest, DumpThenLoadGivesBackEveryKindByteForByte) {
    std::filesystem::create_directories(dir.file("copy"));
    std::vector<std::string> files;
    // Raised before each use, so the first shape gets 2. The number goes into both the name and
    // the byte pattern, which makes two shapes of equal type, kind and size differ in content too.
    unsigned seed = 1;
    for (const auto& shape : prototypeShapes()) {
        // A file of its own for each shape: a dump naming one twice would be refused.
        ++seed;
        // The noun must stay in front: the loop over the dump cuts the name at its first hyphen to
        // learn which type to expect.
        const std::string name = std::string(shape.type->noun) + "-" + std::to_string(shape.kind) +
                                 "-" + std::to_string(shape.size) + "-" + std::to_string(seed) +
                                 ".pro";
        files.push_back(put(name, patternPrototype(*shape.type, shape.size, shape.kind, seed)));
    }
    std::vector<std::string> args = {"--no-names", "dump"};
    args.insert(args.end(), files.begin(), files.end());
    Run dump = cli(args);
    ASSERT_EQ(dump.code, 0) << dump.err;
    // The assignment copies the inner array out of the temporary document, so it outlives the
    // parse. The load below is given this bare array, without the object that dump wraps around
    // several files.
    auto json = ordered_json::parse(dump.out).at("items");
    ASSERT_EQ(json.size(), files.size());
    for (auto& object : json) {
        const std::string file = object["file"];
        const std::string name = std::filesystem::path(file).filename().string();
        EXPECT_EQ(object["type"], name.substr(0, name.find('-')));
        // Sends each record to a folder that is still empty. Load therefore has to build every
        // file from the dump alone, and the originals stay untouched for the comparison at the
        // end.
        object["file"] = dir.file("copy/" + std::filesystem::path(file).filename().string());
    }
    Run load = cli({"--no-names", "load", dir.write("copy.json", json.dump(1))});
    ASSERT_EQ(load.code, 0) << load.err;
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        EXPECT_EQ(
            TempDir::read(dir.file("copy/" + std::filesystem::path(file).filename().string())),
            TempDir::read(file));
    }
}

// A creature given to each command that edits items is refused for what it
// is, and neither it nor any message file changes.
TEST_F(KindsTest, ACreatureRefusesTheItemsFields) {
    const std::string path = put("critters/00000001.pro", rat(412));
    const std::string before = TempDir::read(path);
    const std::string items = textFile("pro_item.msg");
    const std::string critters = textFile("pro_crit.msg");
    // set, get and export must give this same message in full. The import and load checks look
    // only for the part about the field, as their reports may hold more.
    const std::string refused = "\"" + path + "\": price is not a field of a critter\n";

    Run set = cli({"set", path, "price=5"});
    EXPECT_EQ(set.code, 1);
    EXPECT_EQ(set.err, refused);
    Run get = cli({"get", "price", path});
    EXPECT_EQ(get.code, 1);
    EXPECT_EQ(get.err, refused);
    Run exported = cli({"export", "--csv", "--fields", "price", path});
    EXPECT_EQ(exported.code, 1);
    EXPECT_EQ(exported.err, refused);
    const std::string csv = dir.write("rat.csv", "file,type,price\r\n" + path + ",critter,5\r\n");
    Run imported = cli({"import", "--csv", csv});
    EXPECT_EQ(imported.code, 1);
    EXPECT_NE(imported.err.find("price is not a field of a critter"), std::string::npos)
        << imported.err;
    // Here no field is foreign; the type column alone contradicts the file. The type must be
    // checked against the file's own bytes, not used to change them.
    const std::string asItem = dir.write("item.csv", "file,type\r\n" + path + ",item\r\n");
    Run retyped = cli({"import", "--csv", asItem});
    EXPECT_EQ(retyped.code, 1);
    EXPECT_NE(retyped.err.find("the file is a critter, not an item"), std::string::npos)
        << retyped.err;
    // Starts from a valid dump and adds one key, so the foreign field is the only reason left for
    // a refusal.
    auto dump = ordered_json::parse(cli({"dump", path}).out);
    dump["fields"]["price"] = 5;
    Run load = cli({"load", dir.write("rat.json", dump.dump(1))});
    EXPECT_EQ(load.code, 1);
    EXPECT_NE(load.err.find("price is not a field of a critter"), std::string::npos) << load.err;
    // The type cannot be set at all, so this is wrong usage, code 2, whatever the file holds; the
    // refusals above give 1.
    Run type = cli({"set", path, "type=item"});
    EXPECT_EQ(type.code, 2);
    Run weapons = cli({"list", dir.file("critters"), "--kind", "weapon"});
    EXPECT_EQ(weapons.out, "");

    // One comparison after all the commands is enough: a write by any of them would still show
    // here.
    EXPECT_EQ(TempDir::read(path), before);
    EXPECT_EQ(textFile("pro_item.msg"), items);
    EXPECT_EQ(textFile("pro_crit.msg"), critters);
}

// A dump cannot turn a file into another type: not by its ID, its hidden
// bytes or its "type"; nothing is written.
TEST_F(KindsTest, ADumpKeepsItsType) {
    const std::string weapon = put("w.pro", makeItem(3, {{"itemId", 1}}));
    const std::string creature = put("c.pro", rat());
    const ordered_json item = ordered_json::parse(cli({"dump", weapon}).out);
    const ordered_json creatureDump = ordered_json::parse(cli({"dump", creature}).out);
    ordered_json byId = item;
    // 16777217 is 0x01000001. An item's ID fills the whole first word, most significant byte
    // first, so byte 0 would become 1, a critter's type, while the dump still says item.
    byId["fields"]["itemId"] = 16777217;
    ordered_json byHidden = creatureDump;
    // One hidden run of a single byte at offset 0. It would overwrite the type byte with 3 after
    // the fields had all been given valid values.
    byHidden["hidden"] = ordered_json::array({{{"offset", 0}, {"bytes", "03"}}});
    ordered_json retyped = creatureDump;
    // The fields are judged by the table of the type the dump claims, so a creature called a wall
    // fails on headArt, which walls lack.
    retyped["type"] = "wall";
    ordered_json unknown = creatureDump;
    unknown["type"] = "dog";
    const std::pair<ordered_json, const char*> cases[] = {
        {byId, "byte 0 is 1, but the type is item (0)"},
        {byHidden, "byte 0 is 3, but the type is critter (1)"},
        {retyped, "headArt is not a field of a wall"},
        {unknown, "\"type\" must be item, critter, scenery, wall, tile or misc"},
    };
    for (const auto& [json, message] : cases) {
        SCOPED_TRACE(message);
        Run load = cli({"load", dir.write("d.json", json.dump(1))});
        EXPECT_EQ(load.code, 1);
        EXPECT_NE(load.err.find(message), std::string::npos) << load.err;
    }
    // The dumps still name the original paths, so a load wrongly accepted would have overwritten
    // one of these two files.
    EXPECT_EQ(TempDir::read(weapon), makeItem(3, {{"itemId", 1}}));
    EXPECT_EQ(TempDir::read(creature), rat());
}

// set changes a creature's own fields in its own bytes, its name in
// pro_crit.msg; a 412-byte creature stays 412 bytes and skips a damage type.
TEST_F(KindsTest, SetEditsACreatureAndItsName) {
    const std::string path = put("critters/00000001.pro", rat(412));
    const std::string before = TempDir::read(path);
    Run set = cli({"set", path, "base.strength=9", "critterFlags.noKnockback=1", "name=Rat King"});
    ASSERT_EQ(set.code, 0) << set.err;
    std::string expected = before;
    // Words are stored most significant byte first. Strength is the word at offset 48, so a small
    // value sits in its last byte, 51, and the other three stay 0.
    expected[48 + 3] = 9;
    // Byte 2 of the flags word at offset 44 holds bits 8 to 15, so 0x40 there is 0x4000 in the
    // word. The bit is added with an or, because set must keep the flags that were already on.
    expected[44 + 2] |= 0x40;
    EXPECT_EQ(TempDir::read(path), expected);
    EXPECT_EQ(textFile("pro_crit.msg"),
              "{100}{}{Rat King}\r\n{101}{}{Big and hungry.}\r\n{500}{}{Crit bolt}\r\n");
    // A field missing at this size is skipped with code 3, not refused with 1 as a foreign field
    // is. Writing it would have to lengthen the file, hence the size check below.
    Run damage = cli({"set", path, "damageType=2"});
    EXPECT_EQ(damage.code, 3);
    EXPECT_EQ(damage.err,
              "skipped \"" + path + "\": damageType is not a field of this critter of 412 bytes\n");
    EXPECT_EQ(TempDir::read(path).size(), 412u);
}

// list names each type's files from its own message file, with its type (a
// scenery's subtype) as the kind; --kind takes types and subtypes.
TEST_F(KindsTest, ListShowsEachTypeWithItsNames) {
    put("critters/00000001.pro", rat());
    put("scenery/00000001.pro", prototype(pw::kSceneryRecord, {{"id", 1}, {"textId", 100}}, 0));
    // Both records share text ID 100, so both are called Oak Door, and only the subtype, 0 for
    // door and 1 for stairs, tells them apart.
    put("scenery/00000002.pro", prototype(pw::kSceneryRecord, {{"id", 2}, {"textId", 100}}, 1));
    Run critters = cli({"list", dir.file("critters")});
    EXPECT_EQ(critters.out, "00000001.pro\tcritter\t1\tGiant Rat\n");
    Run doors = cli({"list", dir.file("scenery"), "--kind", "door", "--json"});
    // Parsing both sides makes spacing irrelevant, but the order of keys still counts, since an
    // ordered object compares its members in sequence.
    EXPECT_EQ(ordered_json::parse(doors.out),
              ordered_json::parse(R"([{"file": "00000001.pro", "type": "scenery", "kind": "door",
                                       "kindCode": 0, "itemId": 1, "textId": 100,
                                       "name": "Oak Door"}])"));
    // The capital S checks that kinds match in any case. A type name selects all its subtypes,
    // while the kind column goes on showing the subtype.
    Run scenery = cli({"list", dir.file("scenery"), "--kind", "Scenery"});
    EXPECT_EQ(scenery.out, "00000001.pro\tdoor\t1\tOak Door\n00000002.pro\tstairs\t2\tOak Door\n");
}

// new makes a creature through critters.lst and pro_crit.msg: its ID in the
// low 24 bits, byte 0 still its type.
TEST_F(KindsTest, NewMakesACreatureThroughItsListAndMessageFile) {
    put("critters/critters.lst", "00000001.pro\r\n");
    const std::string source = put("critters/00000001.pro", rat());
    Run made = cli({"new", source, "--name", "Rat Pup"});
    ASSERT_EQ(made.code, 0) << made.err;
    EXPECT_EQ(made.out, dir.file("critters/00000002.pro") + "\t2\n");
    EXPECT_EQ(TempDir::read(dir.file("critters/critters.lst")), "00000001.pro\r\n00000002.pro\r\n");
    // The new text ID is 200 although pro_crit.msg already reaches 500, so the number is not
    // simply taken past the highest one in use.
    EXPECT_NE(textFile("pro_crit.msg").find("{200}{}{Rat Pup}"), std::string::npos);
    EXPECT_EQ(textFile("pro_item.msg").find("Rat Pup"), std::string::npos);
    // Apart from the ID and text ID the new file must equal its source byte for byte. Writing the
    // ID through its field leaves the type in byte 0 alone.
    std::string expected = rat();
    pw::writeFieldValue(expected, *pw::kCritterRecord.findField("id"), 2);
    pw::writeFieldValue(expected, *pw::kCritterRecord.findField("textId"), 200);
    EXPECT_EQ(TempDir::read(dir.file("critters/00000002.pro")), expected);
}

// check finds each problem of a folder of another type, by that type's
// list, sizes and names; heads.lst and ai.txt count only where they are.
TEST_F(KindsTest, CheckFindsEachProblemOfEveryType) {
    put("critters/critters.lst", "00000001.pro\r\n00000002.pro\r\n00000003.pro\r\n"
                                 "00000009.pro\r\n00000001.PRO\r\n");
    put("critters/00000001.pro", rat(412)); // clean
    std::string wrong = rat();
    pw::writeFieldValue(wrong, *pw::kCritterRecord.findField("id"), 5);
    pw::writeFieldValue(wrong, *pw::kCritterRecord.findField("textId"), 900);
    pw::writeFieldValue(wrong, *pw::kCritterRecord.findField("art"), 0x01000009);
    pw::writeFieldValue(wrong, *pw::kCritterRecord.findField("headArt"), 4);
    pw::writeFieldValue(wrong, *pw::kCritterRecord.findField("aiPacket"), 2);
    put("critters/00000002.pro", wrong);
    std::string tooLong = rat(420);
    pw::writeFieldValue(tooLong, *pw::kCritterRecord.findField("id"), 3);
    put("critters/00000003.pro", tooLong);
    put("critters/stray.pro", prototype(pw::kItemRecord, {}, 3));
    Run run = cli({"check", dir.file("critters")});
    EXPECT_EQ(run.code, 1);
    // The text is compared whole, so the order is part of the check: first the findings on the
    // list, line by line, then those on the files by name.
    EXPECT_EQ(run.out,
              "critters.lst line 4: names \"00000009.pro\", which is not in the folder\n"
              "critters.lst line 5: names \"00000001.PRO\" again, first named on line 1\n"
              "00000002.pro: id: ID 5, but critters.lst names the file on line 2\n"
              "00000002.pro: textId: text ID 900 has no name in pro_crit.msg\n"
              "00000002.pro: art: number 16777225 (line 9) is beyond critters.lst\n"
              "00000002.pro: headArt: number 4 (line 4) is beyond heads.lst\n"
              "00000002.pro: aiPacket: packet 2 is the packet_num of no section of ai.txt\n"
              "00000003.pro: has 420 bytes, but a critter has 416 (or 412 in files of the first "
              "game)\n"
              "stray.pro: critters.lst does not name it: the game will not load it\n"
              "stray.pro: type: byte 0 is 0: it is an item, in a folder of proto/critters\n");

    // Without heads.lst and ai.txt those two are not checked.
    std::filesystem::remove(dir.file("files/heads.lst"));
    std::filesystem::remove(dir.file("files/ai.txt"));
    Run partial = cli({"check", dir.file("critters")});
    EXPECT_EQ(partial.out.find("headArt"), std::string::npos);
    EXPECT_EQ(partial.out.find("aiPacket"), std::string::npos);

    // The first scenery is sound and must stay out of the report. The second is a door four bytes
    // short of 49. The third has an unknown subtype, for which no size can be expected, so only
    // the subtype is reported.
    put("scenery/scenery.lst", "00000001.pro\r\n00000002.pro\r\n00000003.pro\r\n");
    put("scenery/00000001.pro", prototype(pw::kSceneryRecord, {{"id", 1}, {"textId", 100}}, 4));
    put("scenery/00000002.pro", prototype(pw::kSceneryRecord, {{"id", 2}, {"textId", 100}}, 0, 45));
    put("scenery/00000003.pro", prototype(pw::kSceneryRecord, {{"id", 3}, {"textId", 100}}, 9));
    put("tiles/tiles.lst", "00000001.pro\r\n");
    put("tiles/00000001.pro", prototype(pw::kTileRecord, {{"id", 1}, {"textId", 100}}, 0, 36));
    EXPECT_EQ(cli({"check", dir.file("scenery")}).out,
              "00000002.pro: has 45 bytes, but a door scenery has 49\n"
              "00000003.pro: subtype: subtype 9 is none of the 6 (0 door ... 5 generic)\n");
    EXPECT_EQ(cli({"check", dir.file("tiles")}).out,
              "00000001.pro: has 36 bytes, but a tile has 28\n");
    // The folder is empty and has no list; the missing list is a finding by itself.
    EXPECT_EQ(cli({"check", dir.file("walls")}).out,
              "walls.lst: missing: the game loads no wall of this folder\n");
}

// Through the game's layers a creature is read from the layer that has it,
// named from the layers' pro_crit.msg, and saved with its name to the top
// loose folder.
TEST_F(KindsTest, TheGamesLayersServeEveryType) {
    // No game.cfg is written here, so the layers have to be found from master.dat and data/ alone.
    // The folder data/ starts empty, which means that whatever appears in it was put there by a
    // save.
    std::filesystem::create_directories(dir.file("game/data"));
    pw::ArchiveWriter master;
    master.compressed("proto\\critters\\00000001.pro", rat())
        .compressed("proto\\critters\\critters.lst", "00000001.pro\r\n")
        .compressed("text\\english\\game\\pro_crit.msg", textFile("pro_crit.msg"))
        .compressed("text\\english\\game\\pro_item.msg", textFile("pro_item.msg"))
        .compressed("text\\english\\game\\proto.msg", textFile("proto.msg"))
        .compressed("art\\critters\\critters.lst", textFile("critters.lst"));
    dir.write("game/master.dat", master.bytes());
    const std::string game = dir.file("game");
    Run show = run({"--game", game, "show", "proto/critters/00000001.pro"});
    ASSERT_EQ(show.code, 0) << show.err;
    EXPECT_NE(show.out.find("name: Giant Rat\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("bodyType: 1 (Quadruped)\n"), std::string::npos);
    // Changes a field and the name together, so two files must come up from the archive: the
    // record and pro_crit.msg. The save also has to create their folders under data/.
    Run set =
        run({"--game", game, "set", "proto/critters/00000001.pro", "team=4", "name=Sewer Rat"});
    ASSERT_EQ(set.code, 0) << set.err;
    std::string expected = rat();
    pw::writeFieldValue(expected, *pw::kCritterRecord.findField("team"), 4);
    EXPECT_EQ(TempDir::read(dir.file("game/data/proto/critters/00000001.pro")), expected);
    EXPECT_EQ(TempDir::read(dir.file("game/data/text/english/game/pro_crit.msg")),
              "{100}{}{Sewer Rat}\r\n{101}{}{Big and hungry.}\r\n{500}{}{Crit bolt}\r\n");
    // Only the message file that changed is copied up; a needless copy would hide the archive's
    // own from then on.
    EXPECT_FALSE(std::filesystem::exists(dir.file("game/data/text/english/game/pro_item.msg")));
    EXPECT_EQ(run({"--game", game, "check", "proto/critters"}).out, "");
    // The cache of archives belongs to no fixture, so it is emptied here and not left to the tests
    // that follow.
    pw::clearArchiveCache();
}

// A CSV of a mixed folder gives each row its type and kind; taken back
// unchanged it changes nothing, and a changed creature's cell is applied.
TEST_F(KindsTest, CsvRoundTripsEveryType) {
    std::filesystem::create_directories(dir.file("mixed"));
    const std::string critter = put("mixed/a.pro", rat());
    const std::string door = put("mixed/b.pro", prototype(pw::kSceneryRecord, {{"textId", 100}}));
    const std::string weapon = put("mixed/c.pro", makeItem(3, {{"textId", 100}}));
    Run exported = cli({"export", "--csv", critter, door, weapon});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out.rfind("file,type,kind,", 0), 0u);
    EXPECT_NE(exported.out.find("\r\n" + critter + ",critter,critter,"), std::string::npos);
    EXPECT_NE(exported.out.find("\r\n" + door + ",scenery,door,"), std::string::npos);
    const std::string csv = dir.write("all.csv", exported.out);
    // Every cell equals what its file already holds, so nothing is written and the code is 3.
    EXPECT_EQ(cli({"import", "--csv", csv}).code, 3);
    const std::string bytes = TempDir::read(critter);
    // The creature's base.strength cell, found by the header (no cell here holds a comma).
    auto cellsOf = [](const std::string& line) {
        std::vector<std::string> cells;
        std::size_t start = 0;
        // Each comma closes one cell and the rest of the line is added after the loop, so n commas
        // give n + 1 cells and empty ones are kept: "a,,b" gives "a", "" and "b". Dropping empty
        // cells would shift the row against the header.
        for (std::size_t comma; (comma = line.find(',', start)) != std::string::npos;
             start = comma + 1)
            cells.push_back(line.substr(start, comma - start));
        cells.push_back(line.substr(start));
        return cells;
    };
    const std::string header = exported.out.substr(0, exported.out.find("\r\n"));
    // The line break in the search ties the match to the start of a row; the 2 steps over it to
    // the path.
    const std::size_t rowStart = exported.out.find("\r\n" + critter + ",") + 2;
    const std::string row =
        exported.out.substr(rowStart, exported.out.find("\r\n", rowStart) - rowStart);
    const auto names = cellsOf(header);
    auto cells = cellsOf(row);
    const auto column = std::find(names.begin(), names.end(), "base.strength") - names.begin();
    // If the header lacked the column, the index would equal the number of names and at() would
    // throw, which fails the test instead of reading past the end.
    ASSERT_EQ(cells.at(static_cast<std::size_t>(column)), "6");
    cells[static_cast<std::size_t>(column)] = "8";
    // The edited table holds the header and the creature's row only, so import must also accept a
    // table with fewer rows than were exported.
    std::string edited = header + "\r\n";
    for (std::size_t i = 0; i < cells.size(); ++i)
        edited += (i ? "," : "") + cells[i];
    edited += "\r\n";
    Run imported = cli({"import", "--csv", dir.write("edited.csv", edited)});
    ASSERT_EQ(imported.code, 0) << imported.err;
    std::string expected = bytes;
    // Strength's low byte again, at 48 + 3. All the other cells went back unchanged, so no other
    // byte may differ.
    expected[48 + 3] = 8;
    EXPECT_EQ(TempDir::read(critter), expected);
}

} // namespace
