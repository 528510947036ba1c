/*
 * Tests the dump and load commands as a round trip: an item becomes JSON, the JSON is loaded as it
 * is or edited first, and the item's bytes, pro_item.msg, the exit code and the error text are
 * compared with what is expected. The dumpOf helper gives the parsed dump of one item, and
 * writeJson puts the edited text where load can read it. A refused item must keep its old bytes,
 * so many tests take a copy of the file before the load. A dump of one path is a plain object,
 * while a dump of several paths holds its objects under "items".
 */
#include "CliFixture.h"

#include "item/ItemBytes.h"
#include "item/ItemFields.h"

#include <nlohmann/json.hpp>

namespace {

using nlohmann::ordered_json;

class DumpLoad : public CliFixture {
  protected:
    // The exit code is checked with EXPECT because ASSERT needs a function that returns void. If
    // the dump failed, the parse of its output may throw and end the test after the message is
    // recorded. Pass one path only: the callers index the result as a single object.
    ordered_json dumpOf(const std::string& path) {
        Run run = cli({"dump", path});
        EXPECT_EQ(run.code, 0) << run.err;
        return ordered_json::parse(run.out);
    }
    // The JSON goes to the top of the temporary directory, above items/ and copy/. The absolute
    // paths in the dumps therefore lie below the dump's own folder, which load demands when no -o
    // is given.
    std::string writeJson(const std::string& name, const std::string& text) {
        return dir.write(name, text);
    }
};

// Every length from the header on and every kind code, a block cut short
// included: the file comes back byte for byte, to a new file and over itself.
TEST_F(DumpLoad, UneditedDumpGivesBackEveryFile) {
    std::filesystem::create_directories(dir.file("copy"));
    std::vector<std::string> files;
    // Sizes 57 to 200 pass the full length of each kind (the longest is 129), so a kind that has a
    // block of its own is seen cut short, complete and with extra bytes behind it. The seed code +
    // 1 gives different kinds different bytes.
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 200, 255})
        for (std::size_t size = 57; size <= 200; ++size) {
            std::string name = std::to_string(code) + "-" + std::to_string(size) + ".pro";
            files.push_back(item(name, patternItem(size, code, static_cast<unsigned>(code + 1))));
        }
    std::vector<std::string> args = {"dump"};
    args.insert(args.end(), files.begin(), files.end());
    Run dump = cli(args);
    ASSERT_EQ(dump.code, 0) << dump.err;

    // The same dump aimed at copy/: every item written anew (as a bare array,
    // the form of dumps before they gave their format).
    auto json = ordered_json::parse(dump.out).at("items");
    ASSERT_EQ(json.size(), files.size());
    // Only "file" is redirected, so each item keeps its fields and hidden bytes. The copies do not
    // exist yet, which makes load build them from the JSON alone.
    for (auto& object : json) {
        std::string file = object["file"];
        object["file"] = dir.file("copy/" + std::filesystem::path(file).filename().string());
    }
    Run load = cli({"load", writeJson("copy.json", json.dump(1))});
    ASSERT_EQ(load.code, 0) << load.err;
    for (const auto& file : files) {
        SCOPED_TRACE(file);
        std::string copy = dir.file("copy/" + std::filesystem::path(file).filename().string());
        ASSERT_EQ(TempDir::read(copy), TempDir::read(file));
    }

    // Loaded over the files themselves, nothing changes; pro_item.msg neither.
    const std::string messages = textFile("pro_item.msg");
    // This time the output is used unparsed, with its outer object around "items", so both
    // accepted forms are loaded in this test.
    Run again = cli({"load", writeJson("same.json", dump.out)});
    ASSERT_EQ(again.code, 0) << again.err;
    // The first file has kind 0, size 57 and seed 0 + 1 = 1, so its expected bytes can be
    // generated again instead of being kept from before the load.
    EXPECT_EQ(TempDir::read(files.front()), patternItem(57, 0, 1));
    EXPECT_EQ(textFile("pro_item.msg"), messages);
}

// One edit of a patternItem: the kind to build, the field to set, and the JSON value to write in
// its place.
struct EditCase {
    int kind;
    const char* field;
    ordered_json value;
    std::vector<int> changed; // the only offsets that may differ
};

class EditedDump : public DumpLoad, public ::testing::WithParamInterface<EditCase> {};

// A hand-edited dump changes the bytes of the edited field and no other:
// not the other nibble of the attack-mode byte, not a category byte.
TEST_P(EditedDump, ChangesOnlyTheFieldsBytes) {
    const EditCase& c = GetParam();
    // Both sizes are longer than the full length of the kinds used (129 for kind 0, at most 125
    // for the others), so the comparison also covers bytes behind the block, which travel as
    // hidden bytes.
    const std::string before = patternItem(c.kind == 0 ? 140 : 130, c.kind, 7);
    std::string path = item("edit.pro", before);
    ordered_json json = dumpOf(path);
    // A field is either a bare number or an object with "value" and perhaps "name". The edit has
    // to go into "value" in the second form, or the slot would lose its shape.
    ordered_json& slot = json["fields"][c.field];
    (slot.is_object() ? slot["value"] : slot) = c.value;
    Run load = cli({"load", writeJson("edit.json", json.dump(2))});
    ASSERT_EQ(load.code, 0) << load.err;

    const std::string after = TempDir::read(path);
    ASSERT_EQ(after.size(), before.size());
    const pw::FieldSpec& field = *pw::findField(c.field);
    // The one string among the cases is "$FF", hexadecimal for 255. Another string value in the
    // list would need its own expected number here.
    std::int64_t expected = c.value.is_string() ? 255 : c.value.get<std::int64_t>();
    EXPECT_EQ(pw::readFieldValue(after, field), expected);
    for (std::size_t i = 0; i < after.size(); ++i) {
        bool mayChange =
            std::find(c.changed.begin(), c.changed.end(), static_cast<int>(i)) != c.changed.end();
        if (!mayChange) {
            EXPECT_EQ(after[i], before[i]) << "byte " << i;
        }
    }
    // Guards against a case whose new value equals what the pattern already holds: all the checks
    // above would pass without load having written anything.
    EXPECT_NE(after, before);
}

// Offsets count from the start of the file, and numbers are stored high byte first: price 123456
// is 0x0001E240, so 48 to 51 become 00 01 E2 40. The fields with three offsets are 24 bits wide:
// projectile.id 300 becomes 00 01 2C at 82 to 84. A listed byte may also stay the same, as the
// high bytes of a small number can.
INSTANTIATE_TEST_SUITE_P(Fields, EditedDump,
                         ::testing::Values(EditCase{3, "price", 123456, {48, 49, 50, 51}},
                                           EditCase{3, "attack2.mode", 8, {27}},
                                           EditCase{3, "attack1.mode", 0, {27}},
                                           EditCase{3, "projectile.id", 300, {82, 83, 84}},
                                           EditCase{3, "damage.type", "$FF", {69, 70, 71, 72}},
                                           EditCase{3, "flags.twoHanded", 1, {26}},
                                           EditCase{0, "inventoryArt", 2, {53, 54, 55}},
                                           EditCase{0, "looks.female", 1, {126, 127, 128}},
                                           EditCase{0, "resistance.fire", -5, {69, 70, 71, 72}},
                                           EditCase{2, "effect1.stat", -2, {57, 58, 59, 60}},
                                           EditCase{4, "modifier.drDamage", 3, {77, 78, 79, 80}}));

// Both modes live in the byte at offset 27, attack1 in the low nibble and attack2 in the high one.
// EditedDump compares whole bytes, so the exact value of the shared byte is checked here.
TEST_F(DumpLoad, AttackModeNibblesStayApart) {
    // Low nibble 6 (Single), high 7 (Burst): the edit of one keeps the other.
    std::string path = item("w.pro", makeItem(3, {{"attack1.mode", 6}, {"attack2.mode", 7}}));
    ordered_json json = dumpOf(path);
    EXPECT_EQ(json["fields"]["attack1.mode"], (ordered_json{{"value", 6}, {"name", "Single"}}));
    // Only the number is changed and the "name" beside it stays "Burst". Load goes by "value", and
    // the stale name does not stop it. High nibble 1 and low nibble 6 give 0x16.
    json["fields"]["attack2.mode"]["value"] = 1;
    ASSERT_EQ(cli({"load", writeJson("w.json", json.dump())}).code, 0);
    EXPECT_EQ(static_cast<unsigned char>(TempDir::read(path)[27]), 0x16);
}

TEST_F(DumpLoad, DumpShowsNamesBesideNumbers) {
    std::string path = item("w.pro", makeItem(3, {{"textId", 100},
                                                  {"material", -1},
                                                  {"damage.type", 4},
                                                  {"ammo.calibre", 12},
                                                  {"projectile.file", 5},
                                                  {"projectile.id", 5},
                                                  {"ammo.default", 17821695},
                                                  {"groundArt", 7}}));
    ordered_json json = dumpOf(path);
    EXPECT_EQ(json["file"], path);
    EXPECT_EQ(json["kind"], "weapon");
    EXPECT_EQ(json["size"], 122);
    const auto& f = json["fields"];
    EXPECT_EQ(f["name"], "Rusty Pipe Wrench");
    EXPECT_EQ(f["description"], "Heavy and dented.");
    EXPECT_EQ(f["material"]["name"], "Fallback stuff");
    EXPECT_EQ(f["damage.type"]["name"], "Fire");
    EXPECT_EQ(f["ammo.calibre"]["name"], "Twelve gauge");
    EXPECT_EQ(f["projectile.id"]["name"], "Misc spark");
    EXPECT_EQ(f["ammo.default"], (ordered_json{{"value", 17821695}, {"name", "Zero ammo"}}));
    EXPECT_EQ(f["groundArt"], (ordered_json{{"value", 7}})); // no line 7: no name
    // A number with no list of names behind it is dumped bare, not as an object, and a field of
    // another kind is left out altogether.
    EXPECT_EQ(f["price"], 0);
    EXPECT_FALSE(f.contains("armorClass"));
}

// Names are JSON strings whatever bytes they hold: quotes and backslashes
// escaped, the code page's letters in UTF-8, controls as \u escapes, and a
// name longer than any buffer whole.
TEST_F(DumpLoad, NamesAreJsonStringsWhateverTheyHold) {
    const std::string longName(5000, 'n');
    // The message file holds one byte per letter: E9 is é and 80 is the euro sign, which become C3
    // A9 and E2 82 AC in the UTF-8 of the dump.
    const struct {
        std::string bytes; // in pro_item.msg
        std::string json;  // in the dump, quotes included
    } cases[] = {
        {"Plain knife", "\"Plain knife\""},
        {"The \"Big\" one \\ two", "\"The \\\"Big\\\" one \\\\ two\""},
        {"Caf\xE9 \x80", "\"Caf\xC3\xA9 \xE2\x82\xAC\""},
        {"Tab\there\x01", "\"Tab\\there\\u0001\""},
        {longName, "\"" + longName + "\""},
    };
    std::string messages;
    for (std::size_t i = 0; i < std::size(cases); ++i)
        messages += "{" + std::to_string(100 * (i + 1)) + "}{}{" + cases[i].bytes + "}\r\n";
    text("pro_item.msg", messages);
    std::vector<std::string> args = {"dump"};
    for (std::size_t i = 0; i < std::size(cases); ++i)
        args.push_back(item(std::to_string(i) + ".pro",
                            makeItem(6, {{"textId", static_cast<std::int64_t>(100 * (i + 1))}})));
    Run run = cli(args);
    ASSERT_EQ(run.code, 0) << run.err;
    const auto items = ordered_json::parse(run.out).at("items");
    for (std::size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NE(run.out.find("\"name\": " + cases[i].json + ",\n"), std::string::npos);
        EXPECT_EQ(items.at(i).at("fields").at("name"), ordered_json::parse(cases[i].json));
    }
}

TEST_F(DumpLoad, NameAndDescriptionGoToTheMessageFile) {
    std::string path = item("w.pro", makeItem(3, {{"textId", 100}}));
    const std::string itemBytes = TempDir::read(path);
    ordered_json json = dumpOf(path);
    json["fields"]["name"] = "Rusty Spanner \xC3\xA9"; // é
    json["fields"]["description"] = "Heavy.";
    Run load = cli({"load", writeJson("n.json", json.dump(2))});
    ASSERT_EQ(load.code, 0) << load.err;
    EXPECT_EQ(textFile("pro_item.msg"), "{100}{}{Rusty Spanner \xE9}\r\n{101}{}{Heavy.}\r\n"
                                        "{200}{}{Leather Vest}\r\n{201}{}{Smells of rain.}\r\n"
                                        "{4000}{}{Pebble Shells}\r\n{000}{}{Zero ammo}\r\n");
    EXPECT_EQ(TempDir::read(path), itemBytes);
}

// A dump from someone else, or a typo, harms no other file: a "file" is
// written only below the dump's folder, never through a link, and only over
// an item file; -o names any target.
TEST_F(DumpLoad, WritesOnlyItemFilesBelowTheDumpsFolder) {
    namespace fs = std::filesystem;
    // This local name hides the fixture's item() function, which is why it is called through
    // this-> further down.
    const std::string item = makeItem(5, {{"textId", 100}, {"price", 9}});
    for (const char* folder : {"outside", "dumps/items"})
        fs::create_directories(dir.file(folder));
    const std::string victim = dir.write("victim.txt", "keep me\n");
    dir.write("outside/x.pro", item);
    // The size of 81 bytes is one an item can have, so this file can only be refused for its name.
    // big.pro is the reverse: a fitting name with too many bytes.
    dir.write("dumps/notes.txt", std::string(81, 'n'));
    dir.write("dumps/items/big.pro", std::string(70000, 'b'));
    std::error_code linked;
    fs::create_symlink(victim, dir.file("dumps/items/link.pro"), linked);
    // Windows gives the right to make them to few (and Wine makes none).
    if (linked)
        GTEST_SKIP() << "symbolic links cannot be made here: " << linked.message();
    // This call has no error code and throws on failure, so it must come after the skip above,
    // once links are known to work here.
    fs::create_directory_symlink(dir.file("outside"), dir.file("dumps/linked"));
    ordered_json dump = dumpOf(this->item("a.pro", item));

    struct Case {
        std::string file;
        std::string message;
    };
    // A path that leads outside is quoted as the dump gives it, while the other refusals quote the
    // full path. "items/../../victim.txt" starts inside the folder and still leaves it, and for
    // "linked/x.pro" the message names the folder that is the link, not the file.
    const Case cases[] = {
        {victim,
         "Cannot write file \"" + victim + "\". It leads outside \"" + dir.file("dumps") + "\""},
        {"../victim.txt",
         "Cannot write file \"../victim.txt\". It leads outside \"" + dir.file("dumps") + "\""},
        {"items/../../victim.txt", "Cannot write file \"items/../../victim.txt\". It leads "
                                   "outside \"" +
                                       dir.file("dumps") + "\""},
        {"items/link.pro", "Cannot write file \"" + dir.file("dumps/items/link.pro") + "\". \"" +
                               dir.file("dumps/items/link.pro") + "\" is a symbolic link"},
        {"linked/x.pro", "Cannot write file \"" + dir.file("dumps/linked/x.pro") + "\". \"" +
                             dir.file("dumps/linked") + "\" is a symbolic link"},
        {"notes.txt", "Cannot write file \"" + dir.file("dumps/notes.txt") +
                          "\". It is no item file (its name does not end in .pro); name it with "
                          "-o to replace it all the same"},
        {"items/big.pro", "Cannot write file \"" + dir.file("dumps/items/big.pro") +
                              "\". It has 70000 bytes, more than an item file may have"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        dump["file"] = c.file;
        // The dump has to lie in dumps/, because its own folder decides where its "file" may point
        // and what a relative path starts from.
        Run load = cli({"load", dir.write("dumps/d.json", dump.dump())});
        EXPECT_EQ(load.code, 1);
        EXPECT_EQ(load.err, c.message + "\n");
    }
    EXPECT_EQ(TempDir::read(victim), "keep me\n");
    EXPECT_EQ(TempDir::read(dir.file("outside/x.pro")), item);
    EXPECT_EQ(TempDir::read(dir.file("dumps/notes.txt")), std::string(81, 'n'));

    // Below the folder, absolute or not, and anywhere with -o.
    for (const std::string file : {std::string("items/new.pro"), dir.file("dumps/items/abs.pro")}) {
        dump["file"] = file;
        Run load = cli({"load", dir.write("dumps/d.json", dump.dump())});
        EXPECT_EQ(load.code, 0) << load.err;
    }
    EXPECT_EQ(TempDir::read(dir.file("dumps/items/new.pro")), item);
    EXPECT_EQ(TempDir::read(dir.file("dumps/items/abs.pro")), item);
    // d.json still names items/abs.pro from the last turn of the loop. The -o target takes its
    // place, and notes.txt, refused before for its name, is now replaced.
    Run elsewhere = cli({"load", dir.file("dumps/d.json"), "-o", dir.file("dumps/notes.txt")});
    EXPECT_EQ(elsewhere.code, 0) << elsewhere.err;
    EXPECT_EQ(TempDir::read(dir.file("dumps/notes.txt")), item);
}

// Line of `needle` in `text`, from 1.
std::size_t lineOf(const std::string& text, const std::string& needle) {
    std::size_t at = text.find(needle);
    return 1 + static_cast<std::size_t>(
                   std::count(text.begin(), text.begin() + static_cast<long>(at), '\n'));
}

// One replacement in the text of a good dump, and the error it must cause. The line is looked up
// in the changed text, while the column is given by hand, counted from 1.
struct BadJson {
    const char* what;
    const char* from; // replaced in the dump text...
    const char* to;   // ...by this
    const char* message;
    int column;
    // Needed where the error is reported away from the edit: changing the field "kind" is reported
    // at the item's label "kind": "weapon", which stands on another line.
    const char* at = nullptr; // text on the line named, when not `to`
};

// A field's value nested one level deeper than load takes.
const std::string kDeepPrice = "\"price\": " + std::string(65, '[') + std::string(65, ']');

class BadDump : public DumpLoad, public ::testing::WithParamInterface<BadJson> {};

// Each bad dump is refused with its position and message; neither the item
// nor pro_item.msg is written.
TEST_P(BadDump, IsRefusedAtItsPositionAndWritesNothing) {
    const BadJson& c = GetParam();
    std::string path =
        item("w.pro", makeItem(3, {{"textId", 100}, {"groundArt", 1}, {"price", 40}}));
    const std::string before = TempDir::read(path);
    const std::string messages = textFile("pro_item.msg");
    std::string text = cli({"dump", path}).out;
    // Only the first match is replaced. If the layout of the dump changes and the text is no
    // longer found, the test stops here instead of loading a dump that has nothing wrong in it.
    std::size_t at = text.find(c.from);
    ASSERT_NE(at, std::string::npos) << text;
    text.replace(at, std::string(c.from).size(), c.to);
    std::string jsonPath = writeJson("bad.json", text);

    Run load = cli({"load", jsonPath});
    EXPECT_EQ(load.code, 1);
    std::size_t line = lineOf(text, c.at ? c.at : c.to);
    // The whole error output is compared, so a second message would fail the test too.
    EXPECT_EQ(load.err, "\"" + jsonPath + "\", line " + std::to_string(line) + ", column " +
                            std::to_string(c.column) + ": " + c.message + "\n");
    EXPECT_EQ(TempDir::read(path), before);
    EXPECT_EQ(textFile("pro_item.msg"), messages);
}

// Column 5 is the key of a field, column 3 a key of the item itself, and column 14 the value of
// price or the first hidden run. The value 16777216 is 2^24, one more than 24 bits hold. The
// offset 9223372036854775807 is the largest signed 64-bit number, so adding the length of the run
// to it would overflow.
INSTANTIATE_TEST_SUITE_P(
    Inputs, BadDump,
    ::testing::Values(
        BadJson{"unknown field", "\"price\": 40", "\"prise\": 40", "unknown field \"prise\"", 5},
        BadJson{"byte above 255", "\"fireSound\": 0", "\"fireSound\": 256",
                "256 is out of range for fireSound (0 to 255)", 5},
        BadJson{"24 bits exceeded", "\"projectile.id\": {\"value\": 0",
                "\"projectile.id\": {\"value\": 16777216",
                "16777216 is out of range for projectile.id (0 to 16777215)", 23},
        BadJson{"brace in a name", "\"name\": \"Rusty Pipe Wrench\"", "\"name\": \"Rusty {Pipe}\"",
                "The name may not hold \"{\" or \"}\": pro_item.msg would end the text there", 5},
        BadJson{"not a number", "\"price\": 40", "\"price\": \"forty\"",
                "'forty' is not a valid integer value", 5},
        BadJson{"code page", "\"name\": \"Rusty Pipe Wrench\"", "\"name\": \"Snow \xE2\x98\x83\"",
                "\"name\" holds the character '\xE2\x98\x83', which the game's text cannot "
                "store",
                5},
        BadJson{"kind against fields", "\"kind\": {\"value\": 3", "\"kind\": {\"value\": 5",
                "\"kind\" \"weapon\" does not match the field kind, 5 (misc)", 3,
                "\"kind\": \"weapon\""},
        BadJson{"fields of another kind", "\"kind\": \"weapon\"", "\"kind\": \"armor\"",
                "\"kind\" \"armor\" does not match the field kind, 3 (weapon)", 3},
        BadJson{"hidden run at an offset that overflows a sum", "\"hidden\": []",
                "\"hidden\": [{\"offset\": 9223372036854775807, \"bytes\": \"00\"}]",
                "hidden bytes at 9223372036854775807 lie outside the 122-byte item", 14},
        BadJson{"nested beyond the limit", "\"price\": 40", kDeepPrice.c_str(),
                "arrays and objects nested deeper than 64 levels", 76, "\"price\": [[["},
        BadJson{"number beyond a double", "\"price\": 40", "\"price\": 1e400",
                "the number 1e400 is out of range", 14},
        BadJson{"zero byte in a name", "\"name\": \"Rusty Pipe Wrench\"",
                "\"name\": \"Rusty\\u0000Pipe\"",
                "The name may not hold a zero byte: the game would end the text there", 5}),
    [](const auto& info) {
        // Test names may hold only letters, digits and underscores, and must differ within the
        // suite. Two texts in "what" that differ only in spaces or punctuation would collide.
        std::string name = info.param.what;
        for (char& c : name)
            if (!std::isalnum(static_cast<unsigned char>(c)))
                c = '_';
        return name;
    });

TEST_F(DumpLoad, KindChangedWithItsLabelStillNeedsTheFieldsOfThatKind) {
    std::string path = item("w.pro", makeItem(3, {}));
    const std::string before = TempDir::read(path);
    ordered_json json = dumpOf(path);
    // Label and field are changed together, so the check that compares them has nothing to report,
    // and the refusal must come from the weapon fields that are still there.
    json["kind"] = "armor";
    json["fields"]["kind"]["value"] = 0;
    std::string text = json.dump(2);
    Run load = cli({"load", writeJson("k.json", text)});
    EXPECT_EQ(load.code, 1);
    EXPECT_NE(load.err.find("field \"looks\" belongs to weapon items, not to armor items"),
              std::string::npos)
        << load.err;
    EXPECT_EQ(TempDir::read(path), before);
}

TEST_F(DumpLoad, MissingFieldsAndBytesAreRefused) {
    // Four bytes behind the weapon's block, hidden at 122.
    std::string path = item("w.pro", makeItem(3, {}) + std::string(4, '\x5a'));
    // Each variant below starts from this dump and breaks one rule: a field is left out, a byte is
    // covered by nothing, or a byte is covered twice.
    ordered_json json = dumpOf(path);
    ordered_json noField = json;
    noField["fields"].erase("criticalFailure");
    EXPECT_NE(cli({"load", writeJson("a.json", noField.dump(2))})
                  .err.find("field \"criticalFailure\" is missing"),
              std::string::npos);
    ordered_json noRun = json;
    // The four extra bytes form a single run, so this leaves the hidden list empty and 122 is the
    // first byte without a source.
    noRun["hidden"].erase(0);
    EXPECT_NE(cli({"load", writeJson("b.json", noRun.dump(2))})
                  .err.find("byte 122 is neither a field nor among the hidden bytes"),
              std::string::npos);
    ordered_json twoRuns = json;
    // The existing run covers 122 to 125, so a run at 123 overlaps it, even though it repeats the
    // same value 5a.
    twoRuns["hidden"].push_back({{"offset", 123}, {"bytes", "5a"}});
    EXPECT_NE(cli({"load", writeJson("c.json", twoRuns.dump(2))})
                  .err.find("byte 123 of the hidden bytes at 123 is also the hidden bytes at 122"),
              std::string::npos);
    ordered_json overField = json;
    // Offset 48 is the high byte of price. With 7f there the number would be 0x7F000000, which is
    // 2130706432, while the field says 0.
    overField["hidden"].push_back({{"offset", 48}, {"bytes", "7f"}});
    Run over = cli({"load", writeJson("d.json", overField.dump(2))});
    EXPECT_NE(over.err.find("field \"price\" is 0, but the hidden bytes make it 2130706432"),
              std::string::npos)
        << over.err;
}

// A dump made before the flags, the script, the light and the rest had names
// (and while the weapon's looks, its damage type and the kind were one byte)
// holds those bytes as hidden runs: it still gives the item back byte for byte.
TEST_F(DumpLoad, DumpsFromBeforeTheNamedHeaderStillLoad) {
    const std::string before = patternItem(122, 3, 9);
    std::string path = item("old.pro", before);
    ordered_json json = dumpOf(path);
    ordered_json& fields = json["fields"];
    // An entry that ends in a dot removes all fields that begin with it, and any other entry only
    // the field of exactly that name. The loop goes on from the iterator erase returns, since the
    // erased one is no longer valid.
    for (const char* named : {"light.radius", "light.intensity", "flags.", "script", "itemSize",
                              "sound", "inventoryArt.category", "perk"}) {
        for (auto it = fields.begin(); it != fields.end();)
            it = it.key().rfind(named, 0) == 0 &&
                         (std::string(named).back() == '.' || it.key() == named)
                     ? fields.erase(it)
                     : std::next(it);
    }
    // Puts the last byte of a four-byte field in place of its whole value, as when the field was
    // one byte wide. The bytes before it are then supplied by the hidden runs below: 69 to 71 for
    // damage.type, whose low byte is at 72.
    auto lowByte = [&](const char* name, int offset) {
        ordered_json& slot = fields[name];
        (slot.is_object() ? slot["value"] : slot) = static_cast<unsigned char>(before[offset]);
    };
    lowByte("kind", 35);
    lowByte("looks", 60);
    lowByte("damage.type", 72);
    // The same value goes under the field's earlier name, which load must still accept.
    fields["reloadAp"] = fields["criticalFailure"];
    fields.erase("criticalFailure");
    ordered_json hidden = ordered_json::array();
    // Both ends of a pair belong to the run, hence the + 1 in the length: {12, 26} is 15 bytes and
    // {52, 52} is one. The runs have to fill exactly what the fields above leave open, as a gap or
    // a wrong overlap is refused.
    for (auto [from, to] :
         {std::pair{12, 26}, {28, 34}, {40, 43}, {52, 52}, {56, 59}, {69, 71}, {101, 104}})
        hidden.push_back(
            {{"offset", from},
             {"bytes", pw::toHex(before.substr(static_cast<std::size_t>(from),
                                               static_cast<std::size_t>(to - from + 1)))}});
    json["hidden"] = hidden;
    // The file is overwritten with zeros of the same length, so the final comparison can only
    // succeed if load wrote the bytes back.
    item("old.pro", std::string(before.size(), '\0'));
    Run load = cli({"load", writeJson("old.json", json.dump(2))});
    ASSERT_EQ(load.code, 0) << load.err;
    EXPECT_EQ(TempDir::read(path), before);
}

TEST_F(DumpLoad, MalformedJsonNamesLineAndColumn) {
    // In the third line the number 65 takes columns 11 and 12 and the first comma 13, so the
    // second comma, which is the error, is at 14. Only the start of the message is compared,
    // leaving the rest of the wording open.
    std::string path = writeJson("m.json", "{\n  \"file\": \"a.pro\",\n  \"size\": 65,,\n}\n");
    Run load = cli({"load", path});
    EXPECT_EQ(load.code, 1);
    EXPECT_EQ(load.err.rfind("\"" + path + "\", line 3, column 14: syntax error", 0), 0u)
        << load.err;
}

TEST_F(DumpLoad, UnreadableInputsAreNamed) {
    Run noJson = cli({"load", dir.file("absent.json")});
    EXPECT_EQ(noJson.code, 1);
    EXPECT_EQ(noJson.err, "Cannot open file \"" + dir.file("absent.json") + "\". File not found\n");

    // The missing file makes the exit code 1 but does not keep the other item from being dumped.
    // The output has the "items" form because two paths were given, though only one could be read.
    Run noItem = cli({"dump", dir.file("items/absent.pro"), item("w.pro", makeItem(3, {}))});
    EXPECT_EQ(noItem.code, 1);
    EXPECT_EQ(noItem.err,
              "Cannot open file \"" + dir.file("items/absent.pro") + "\". File not found\n");
    EXPECT_EQ(ordered_json::parse(noItem.out).at("items").size(), 1u); // the readable one
}

// One bad item of several fails alone; the others are written.
TEST_F(DumpLoad, SeveralItemsFailOneByOne) {
    std::string a = item("a.pro", makeItem(3, {{"price", 1}}));
    std::string b = item("b.pro", makeItem(0, {{"price", 2}}));
    ordered_json json = ordered_json::parse(cli({"dump", a, b}).out).at("items");
    json[0]["fields"]["price"] = 10;
    json[1]["fields"]["price"] = 20;
    // The new price of b is valid, but the bad armorClass refuses the item as a whole, so b keeps
    // price 2 while a gets 10.
    json[1]["fields"]["armorClass"] = "x";
    Run load = cli({"load", writeJson("ab.json", json.dump(2))});
    EXPECT_EQ(load.code, 1);
    EXPECT_NE(load.err.find("'x' is not a valid integer value"), std::string::npos);
    EXPECT_EQ(pw::readFieldValue(TempDir::read(a), *pw::findField("price")), 10);
    EXPECT_EQ(pw::readFieldValue(TempDir::read(b), *pw::findField("price")), 2);

    // ab.json still holds two items, and one -o target cannot take both. The command ends with 2,
    // not the 1 of a failed item, and creates no file.
    Run output = cli({"load", dir.file("ab.json"), "-o", dir.file("one.pro")});
    EXPECT_EQ(output.code, 2);
    EXPECT_FALSE(std::filesystem::exists(dir.file("one.pro")));
}

} // namespace

namespace {

// Real mods hold numbers the lists lack (extended looks, -1 for none, new
// calibres): with the text files given, such items come back byte for byte,
// also over another item's file, and pro_item.msg is not touched.
TEST_F(DumpLoad, NumbersWithoutListEntriesComeBack) {
    // The fixture's lists are short, with three lines in items.lst and four in inven.lst, so art
    // numbers such as 6 and 99 have no entry. 16777215 is 0xFFFFFF, the largest 24-bit number.
    const std::vector<std::pair<int, std::vector<std::pair<const char*, std::int64_t>>>> items = {
        {0,
         {{"groundArt", 16777215},
          {"inventoryArt", 16777215},
          {"looks.male", 13},
          {"looks.female", 4000}}},
        {1, {{"groundArt", -1}, {"material", 77}}},
        {2, {{"effect1.stat", 40}, {"effect2.stat", -1}, {"effect3.stat", 38}}},
        {3,
         {{"looks", 13},
          {"attack1.mode", 12},
          {"attack2.mode", 15},
          {"projectile.file", 7},
          {"damage.type", 200},
          {"ammo.calibre", 19}}},
        {4, {{"calibre", 19}, {"inventoryArt", 99}}},
        {5, {{"groundArt", 3}, {"inventoryArt", 6}}},
        {6, {{"kind", 6}, {"groundArt", -2}}},
    };
    const std::string messages = textFile("pro_item.msg");
    for (const auto& [kind, values] : items) {
        SCOPED_TRACE(kind);
        std::string bytes = makeItem(kind, {{"textId", 100}});
        // makeItem takes its fields as an initializer list, which cannot be made from a vector at
        // run time, so they are written one by one. The two attack modes share a byte: 12 and 15
        // together give 0xFC.
        for (const auto& [name, value] : values)
            pw::writeFieldValue(bytes, *pw::findField(name), value);
        const std::string source = item("source.pro", bytes);
        // The target has the same kind and length but none of the special values, so whatever is
        // found there afterwards came through the dump.
        const std::string target = item("target.pro", makeItem(kind, {{"textId", 100}}));
        Run dump = cli({"dump", source});
        ASSERT_EQ(dump.code, 0) << dump.err;
        Run load = cli({"load", writeJson("item.json", dump.out), "-o", target});
        ASSERT_EQ(load.code, 0) << load.err;
        EXPECT_EQ(TempDir::read(target), bytes);
        // The dump carries the name and description of textId 100, and loading them unchanged must
        // leave the message file as it was.
        EXPECT_EQ(textFile("pro_item.msg"), messages);
    }
}

} // namespace
