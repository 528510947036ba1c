#include "CliFixture.h"
#include "support/MessageFileCases.h"

namespace {

class Set : public CliFixture {
  protected:
    // Reads the file again from disk, so a check sees what was written, not what was printed. The
    // field must be one that findField knows, as its result is dereferenced directly.
    std::int64_t valueOf(const std::string& path, const char* field) {
        return pw::readFieldValue(TempDir::read(path), *pw::findField(field));
    }
};

// The value before goes both into the new item and into the expected output line, so it must fit
// the field.
struct SetCase {
    int kind;
    const char* field;
    std::int64_t before;
    const char* assignment;
    std::int64_t after;
};

// The three operators on fields of several kinds, values in the editor's
// number forms, scaling rounded to the nearest whole number.
TEST_F(Set, AssignsScalesAndAdds) {
    // Halves round away from zero: 5 * 1.5 = 7.5 gives 8, -5 * 1.5 = -7.5 gives -8 and 7 * 0.5 =
    // 3.5 gives 4. The last row lands exactly on the largest projectile.id: 16777210 + 5 =
    // 16777215.
    const SetCase cases[] = {
        {3, "price", 40, "price=$FF", 255},
        {3, "price", 40, "price=0x10", 16},
        {0, "price", 40, "price=-1", -1},
        {0, "price", 5, "price*=1.5", 8},
        {0, "price", -5, "price*=1.5", -8},
        {1, "weight", 7, "weight*=0.5", 4},
        {3, "damage.min", 3, "damage.min+=-2", 1},
        {0, "resistance.fire", 10, "resistance.fire+=5", 15},
        {2, "effect1.stat", 3, "effect1.stat=-2", -2},
        {4, "calibre", 1, "calibre=18", 18},
        {3, "attack2.mode", 1, "attack2.mode=8", 8},
        {3, "projectile.id", 5, "projectile.id+=16777210", 16777215},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignment);
        std::string path = item("i.pro", makeItem(c.kind, {{c.field, c.before}}));
        Run run = cli({"set", path, c.assignment});
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(valueOf(path, c.field), c.after);
        EXPECT_EQ(run.out, path + ": " + c.field + " " + std::to_string(c.before) + " -> " +
                               std::to_string(c.after) + "\n");
    }
}

// Many files, several fields: each item takes the fields it has; the others
// are named and skipped.
TEST_F(Set, ChangesTheItemsThatHaveTheFieldAndNamesTheOthers) {
    std::string armor = item("a.pro", makeItem(0, {{"price", 100}}));
    std::string weapon = item("w.pro", makeItem(3, {{"price", 10}, {"damage.max", 4}}));
    std::string key = item("k.pro", makeItem(6, {{"price", 3}}));
    const std::string keyBefore = TempDir::read(key);
    // The key is left off the command line on purpose, so its bytes must stay. The armor lacks
    // damage.max but still gets its price doubled, and the skipped field leaves the exit code at
    // 0.
    Run run = cli({"set", armor, weapon, "price*=2", "damage.max+=1"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(valueOf(armor, "price"), 200);
    EXPECT_EQ(valueOf(weapon, "price"), 20);
    EXPECT_EQ(valueOf(weapon, "damage.max"), 5);
    EXPECT_EQ(run.err, "skipped \"" + armor +
                           "\": damage.max is not a field of this armor item of 129 bytes\n");
    EXPECT_EQ(TempDir::read(key), keyBefore);
}

TEST_F(Set, NameGoesToTheMessageFile) {
    // The text ID is the key of the name, and the next key holds the description: entry 200 is
    // replaced while 201 must follow it unchanged.
    std::string path = item("w.pro", makeItem(3, {{"textId", 200}}));
    Run run = cli({"set", path, "name=Oiled Vest"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_NE(textFile("pro_item.msg").find("{200}{}{Oiled Vest}\r\n{201}{}{Smells of rain.}"),
              std::string::npos);
}

// An empty message marks the row whose field is skipped rather than refused; the loop then looks
// only for the word "skipped" and code 3.
struct RefusedSet {
    std::vector<std::string> args; // the item file goes first
    int code;
    std::string message; // the item's path stands for %s
};

// Bad values fail their file with a message naming it; bad assignments are
// usage errors. Nothing is written either way.
TEST_F(Set, RefusesBadValuesAndWritesNothing) {
    const RefusedSet cases[] = {
        {{"fireSound=256"}, 1, "\"%s\": 256 is out of range for fireSound (0 to 255)\n"},
        {{"projectile.id=16777216"},
         1,
         "\"%s\": 16777216 is out of range for projectile.id (0 to 16777215)\n"},
        {{"price*=1e10"},
         1,
         "\"%s\": 400000000000 is out of range for price (-2147483648 to 2147483647)\n"},
        {{"flags.twoHanded=2"}, 1, "\"%s\": 2 is out of range for flags.twoHanded (0 to 1)\n"},
        {{"flags.moreOther=512"},
         1,
         "\"%s\": 512 sets bits that flags.moreOther does not hold (it holds 0xF7FF0400; the "
         "others are flags of their own)\n"},
        {{"name=a{b"},
         2,
         "The name may not hold \"{\" or \"}\": pro_item.msg would end the text there\n"},
        {{"effect2.stat=-2"}, 3, ""}, // skipped: a weapon has no statistics; checked below
        {{"price=forty"}, 2, "'forty' is not a valid whole number for price\n"},
        {{"price=4294967296"},
         1,
         "\"%s\": 4294967296 is out of range for price (-2147483648 to 2147483647)\n"},
        {{"prise=1"},
         2,
         "unknown field \"prise\" in \"prise=1\"; protowright-cli fields lists them\n"},
        {{"name*=2"}, 2, "\"name\" is a text and can only be set with =\n"},
        {{"name=Snow \xE2\x98\x83"},
         2,
         "\"name\" holds the character '\xE2\x98\x83', which the game's text cannot store\n"},
        {{"price*=x"}, 2, "'x' is not a valid factor in \"price*=x\"\n"},
        {{"price+=9223372036854775807"},
         1,
         "\"%s\": 40 + 9223372036854775807 is out of range for price (-2147483648 to "
         "2147483647)\n"},
        {{"description=" + std::string(65537, 'x')},
         2,
         "The description is 65537 bytes long; at most 65536 are taken\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.args[0]);
        std::string path = item("w.pro", makeItem(3, {{"price", 40}, {"groundArt", 1}}));
        const std::string before = TempDir::read(path);
        const std::string messages = textFile("pro_item.msg");
        std::vector<std::string> args = {"set", path};
        args.insert(args.end(), c.args.begin(), c.args.end());
        Run run = cli(args);
        EXPECT_EQ(TempDir::read(path), before);
        EXPECT_EQ(textFile("pro_item.msg"), messages);
        if (c.message.empty()) {
            EXPECT_EQ(run.code, 3); // nothing changed
            EXPECT_NE(run.err.find("skipped"), std::string::npos);
            continue;
        }
        EXPECT_EQ(run.code, c.code);
        std::string expected = c.message;
        if (auto at = expected.find("%s"); at != std::string::npos)
            expected.replace(at, 2, path);
        EXPECT_EQ(run.err, expected);
    }
}

TEST_F(Set, UnreadableFilesFailAloneAndChangeableOnesAreChanged) {
    std::string good = item("g.pro", makeItem(3, {{"price", 1}}));
    std::string shortFile = item("s.pro", std::string(40, '\0'));
    std::string absent = dir.file("items/absent.pro");
    // The good file comes last to show that the two failures before it do not end the run.
    // Messages follow the order of the arguments, and the exit code stays 1 although one file was
    // changed.
    Run run = cli({"set", absent, shortFile, good, "price=9"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "Cannot open file \"" + absent + "\". File not found\n\"" + shortFile +
                           "\" is not an item file: it has 40 bytes, fewer than the 57 of the "
                           "header\n");
    EXPECT_EQ(valueOf(good, "price"), 9);
}

// Names are shown beside numbers, never a reason to refuse one: mods use
// numbers the lists lack (new calibres, extended looks, -1 for none).
TEST_F(Set, TakesNumbersTheListsLack) {
    std::string path = item("w.pro", makeItem(3, {{"looks", 200}, {"price", 1}}));
    Run run = cli({"set", path, "looks=13", "groundArt=3", "inventoryArt=16777215",
                   "attack1.mode=12", "price=2"});
    EXPECT_EQ(run.code, 0) << run.err;
    // Only the first element names its type. The braced ones after it take theirs from it, so it
    // must stay a std::pair.
    for (auto [field, value] : {std::pair{"looks", 13},
                                {"groundArt", 3},
                                {"inventoryArt", 16777215},
                                {"attack1.mode", 12},
                                {"price", 2}})
        EXPECT_EQ(valueOf(path, field), value) << field;
}

} // namespace

namespace {

class SetMessages : public CliFixture {};

// The same cases as the window's Save: one entry per key, the file's line
// breaks and every other byte stay.
TEST_F(SetMessages, ReplaceTheEntryTheLookupFinds) {
    for (const auto& c : kMessageFileCases) {
        SCOPED_TRACE(c.what);
        text("pro_item.msg", c.atSave.value_or(c.atOpen));
        const std::string path = item("t.pro", makeItem(5, {{"textId", 100}}));
        const std::string before = TempDir::read(path);
        Run run = cli({"set", path, (c.description ? "description=" : "name=") + c.text});
        if (!c.error.empty()) {
            // A text refused is a wrong command line; a file refused, a failed file.
            EXPECT_EQ(run.code, c.fileAtFault ? 1 : 2);
            EXPECT_NE(run.err.find(c.error), std::string::npos) << run.err;
            EXPECT_EQ(textFile("pro_item.msg"), c.atSave.value_or(c.atOpen));
        } else {
            EXPECT_EQ(run.code, 0) << run.err;
            EXPECT_EQ(textFile("pro_item.msg"), c.after);
        }
        EXPECT_EQ(TempDir::read(path), before);
    }
}

// A name goes to pro_item.msg only together with the item: when the item
// file cannot be written, pro_item.msg keeps every byte.
TEST_F(SetMessages, NothingIsWrittenWhenTheItemCannotBe) {
    const std::string messages = textFile("pro_item.msg");
    const std::string path = item("t.pro", makeItem(5, {{"textId", 100}}));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    // The new price forces a write of the item, which fails without the permission. Had the name
    // been written first, pro_item.msg would already hold "Shiny" at that point.
    Run set = cli({"set", path, "name=Shiny", "price=5"});
    EXPECT_EQ(set.code, 1);
    EXPECT_EQ(set.err, "Cannot write file \"" + path + "\". File access denied\n");
    EXPECT_EQ(textFile("pro_item.msg"), messages);
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);

    // load -o into a folder that is not there.
    Run dump = cli({"dump", path});
    ASSERT_EQ(dump.code, 0) << dump.err;
    std::string json = dump.out;
    // 17 is the length of "Rusty Pipe Wrench". The changed name gives load a text to write along
    // with the item, so the last check means something.
    json.replace(json.find("Rusty Pipe Wrench"), 17, "Shiny");
    const std::string missing = dir.file("nowhere/t.pro");
    Run load = cli({"load", dir.write("t.json", json), "-o", missing});
    EXPECT_EQ(load.code, 1);
    // After the warning about the material, which proto.msg does not name.
    EXPECT_TRUE(load.err.ends_with("\nCannot write file \"" + missing + "\". The folder \"" +
                                   dir.file("nowhere") + "\" does not exist\n"))
        << load.err;
    EXPECT_EQ(textFile("pro_item.msg"), messages);
}

} // namespace
