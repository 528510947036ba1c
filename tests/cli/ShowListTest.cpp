/*
 * Runs the command line tool's reading commands against small item files and text files made for
 * each test, and compares output, error text and exit code. Tests on the fixture write items
 * first, then run a command through it; the two Usage tests and the Fields test call the tool's
 * functions directly, with string streams in place of the terminal. Exit codes carry much of the
 * meaning: 0 for success even with names left out, 1 for a file or folder that failed, 2 for a
 * wrong command line. Several tests delete the text files halfway, so the checks that need names
 * have to come before that step.
 */
#include "CliFixture.h"
#include "support/EnvGuard.h"
#include "support/ShellOutput.h"

#include "common/FileIo.h"
#include "item/ItemFields.h"
#include "item/RecordType.h"

#include <nlohmann/json.hpp>

#include <cstdio>
#include <cstdlib>

namespace {

class Show : public CliFixture {};

TEST_F(Show, OneFieldALineWithTheNamesBeside) {
    // Only the fields given here differ from the defaults. The expected inventoryArt line shows
    // that an unset field still gets its name: number 0 is the list's first entry, inv0.frm, just
    // as groundArt 1 is ground1.frm.
    std::string path = item("w.pro", makeItem(3, {{"textId", 100},
                                                  {"material", 3},
                                                  {"price", 3500},
                                                  {"groundArt", 1},
                                                  {"attack1.mode", 6},
                                                  {"damage.type", 4},
                                                  {"projectile.file", 1},
                                                  {"projectile.id", 5},
                                                  {"ammo.calibre", 7},
                                                  {"ammo.default", 40}}));
    Run run = cli({"show", path});
    ASSERT_EQ(run.code, 0) << run.err;
    // Each line is searched for by itself, so neither the order of the fields nor further lines
    // between them are tested. The closing line break matters: it makes "price: 3500" fail if
    // anything, such as a name in brackets, follows the number.
    const char* lines[] = {
        "kind: 3 (Weapon)\n",
        "textId: 100\n",
        "name: Rusty Pipe Wrench\n",
        "description: Heavy and dented.\n",
        "material: 3 (Copper)\n",
        "price: 3500\n",
        "groundArt: 1 (ground1.frm)\n",
        "inventoryArt: 0 (inv0.frm)\n",
        "attack1.mode: 6 (Single)\n",
        "damage.type: 4 (Fire)\n",
        "projectile.id: 5 (Crit bolt)\n",
        "ammo.calibre: 7 (Seven mm)\n",
        "ammo.default: 40 (Pebble Shells)\n",
        "weight: 0\n",
        "size: 122\n",
        "flags.twoHanded: 0\n",
        "script: 0\n",
    };
    for (const char* line : lines)
        EXPECT_NE(run.out.find(line), std::string::npos) << line << run.out;
    // The text names no path: git hands textconv a temporary copy.
    EXPECT_EQ(run.out.find(path), std::string::npos);
    // A second run on the untouched file must give the same text, since a diff of two outputs
    // would otherwise show changes that the item does not have.
    EXPECT_EQ(cli({"show", path}).out, run.out);
}

// Goes through three states of the text files in order: present, deleted but not wanted, deleted
// and wanted. The folder is removed for good after the first, so the steps cannot be swapped.
TEST_F(Show, TextsStayOnOneLineAndNamesCanBeLeftOut) {
    text("pro_item.msg", "{100}{}{Two\r\nlines \\ here}\r\n");
    // A description is stored one number above the name. Text ID 99 therefore makes message 100
    // the description and leaves the item without a name entry.
    std::string path = item("k.pro", makeItem(6, {{"textId", 99}}));
    // In the output a carriage return and line feed become the four characters \r\n, and a single
    // backslash is doubled, so a stored backslash can be told from an escape.
    EXPECT_NE(cli({"show", path}).out.find("description: Two\\r\\nlines \\\\ here\n"),
              std::string::npos);
    // Without names nothing is read: the text files may be absent.
    std::filesystem::remove_all(dir.file("files"));
    Run bare = cli({"--no-names", "show", path});
    EXPECT_EQ(bare.code, 0) << bare.err;
    EXPECT_EQ(bare.out.find("name:"), std::string::npos);
    // The line break directly after the 6 proves that the bracketed kind name is gone as well, not
    // just the name line.
    EXPECT_NE(bare.out.find("kind: 6\n"), std::string::npos);
    // Names whose files are missing are left out, each file named once.
    Run named = cli({"show", path});
    // Missing names are a warning, not a failure: the fields still come out and the exit code
    // stays 0.
    EXPECT_EQ(named.code, 0);
    EXPECT_EQ(named.out.find("name:"), std::string::npos);
    EXPECT_NE(named.out.find("kind: 6 (Key)\n"), std::string::npos); // a list of its own
    // rfind with position 0 can match only at the very start, so this tests a prefix. The system's
    // reason after the path is left open.
    EXPECT_EQ(named.err.rfind("warning: names left out: Cannot open file \"" +
                                  pw::joinPath(dir.file("files"), "pro_item.msg") + "\"",
                              0),
              0u)
        << named.err;
}

class List : public CliFixture {};

// Rows are ordered by item name, and an item without a name comes first: 00000004.PRO leads
// although its file name is the last.
TEST_F(List, ItemsInTheOpenWindowsOrderWithKindAndId) {
    text("pro_item.msg", "{100}{}{beta}\r\n{200}{}{Alpha}\r\n{300}{}{Beta}\r\n");
    item("00000003.pro", makeItem(3, {{"itemId", 3}, {"textId", 100}}));
    item("00000001.pro", makeItem(0, {{"itemId", 1}, {"textId", 200}}));
    item("00000002.pro", makeItem(6, {{"itemId", 2}, {"textId", 300}}));
    // The extension in capitals must be found too. The row shows "-" for a kind that cannot be
    // read, but still has an item ID.
    item("00000004.PRO", std::string(6, '\0')); // too short for a text ID: no name
    Run run = cli({"list", dir.file("items")});
    ASSERT_EQ(run.code, 0) << run.err;
    // The columns are file, kind, item ID and name, parted by tabs. A missing name leaves its tab
    // in place, so scripts can count on the column.
    EXPECT_EQ(run.out, "00000004.PRO\t-\t0\t\n"
                       "00000001.pro\tarmor\t1\tAlpha\n"
                       "00000002.pro\tkey\t2\tBeta\n"
                       "00000003.pro\tweapon\t3\tbeta\n");

    // Both sides are parsed before the comparison, so spacing and the order of members do not
    // matter, while a missing or extra member does.
    Run weapons = cli({"list", dir.file("items"), "--kind", "weapon", "--json"});
    EXPECT_EQ(nlohmann::json::parse(weapons.out),
              nlohmann::json::parse(
                  R"([{"file": "00000003.pro", "type": "item", "kind": "weapon", "kindCode": 3,
                                         "itemId": 3, "textId": 100, "name": "beta"}])"));
    // A kind may be given by number as well as by word; a word that is no kind is a usage error,
    // not an empty list.
    EXPECT_EQ(cli({"list", dir.file("items"), "--kind", "6"}).out, "00000002.pro\tkey\t2\tBeta\n");
    EXPECT_EQ(cli({"list", dir.file("items"), "--kind", "sword"}).code, 2);
}

TEST_F(List, WithoutNamesReadsNoTextFile) {
    // The files are made in reverse order, so the expected rows show that, with no names to sort
    // by, the file name decides rather than the order of creation.
    item("00000002.pro", makeItem(6, {{"itemId", 2}, {"textId", 100}}));
    item("00000001.pro", makeItem(0, {{"itemId", 1}, {"textId", 200}}));
    std::filesystem::remove_all(dir.file("files"));

    // An empty name column, as show leaves out the name.
    Run lines = cli({"--no-names", "list", dir.file("items")});
    EXPECT_EQ(lines.code, 0) << lines.err;
    // With the folder gone, an attempt to read a text file would leave a warning here as it does
    // for show, so the empty error text is the real check.
    EXPECT_EQ(lines.err, "");
    EXPECT_EQ(lines.out, "00000001.pro\tarmor\t1\t\n"
                         "00000002.pro\tkey\t2\t\n");
    // No "name" member, as dump leaves out its texts.
    Run json = cli({"--no-names", "list", dir.file("items"), "--json"});
    EXPECT_EQ(json.code, 0) << json.err;
    // textId stays in the row because it is a number from the item's own bytes; only the text
    // looked up with it is left out.
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(
                  R"([{"file": "00000001.pro", "type": "item", "kind": "armor", "kindCode": 0,
                                         "itemId": 1, "textId": 200},
                                        {"file": "00000002.pro", "type": "item", "kind": "key", "kindCode": 6,
                                         "itemId": 2, "textId": 100}])"));
}

// Items whose names, kinds and numbers decide --where, --sort and --fields:
// two weapons of one price, whose tie keeps the open window's order.
class ListQuery : public CliFixture {
  protected:
    // This overrides a virtual method, so the base version runs only because it is called here.
    void SetUp() override {
        CliFixture::SetUp();
        // Names sit at the text ID and descriptions one above. Items 4 and 5 have no description
        // entry, and item 2's is never matched. By name the listing order is Combat Knife, Heavy
        // Rocket, Leather Vest, Rocket Launcher, Scrap Axe, that is items 2, 3, 4, 1, 5; ties in
        // the tests below fall back to it.
        text("pro_item.msg", "{100}{}{Rocket Launcher}\r\n{101}{}{Big tube}\r\n"
                             "{200}{}{Combat Knife}\r\n{201}{}{Sharp}\r\n"
                             "{300}{}{Heavy Rocket}\r\n{301}{}{For the launcher}\r\n"
                             "{400}{}{Leather Vest}\r\n{500}{}{Scrap Axe}\r\n");
        // The only item with a material and damage type other than the default, which lets
        // conditions on copper and fire tell it from the other weapons.
        item("00000001.pro", makeItem(3, {{"itemId", 1},
                                          {"textId", 100},
                                          {"price", 3000},
                                          {"weight", 15},
                                          {"material", 3},
                                          {"damage.type", 4}}));
        item("00000002.pro",
             makeItem(3, {{"itemId", 2}, {"textId", 200}, {"price", 40}, {"weight", 2}}));
        item("00000003.pro",
             makeItem(4, {{"itemId", 3}, {"textId", 300}, {"price", 500}, {"weight", 12}}));
        item("00000004.pro",
             makeItem(0, {{"itemId", 4}, {"textId", 400}, {"price", 700}, {"weight", 20}}));
        item("00000005.pro",
             makeItem(3, {{"itemId", 5}, {"textId", 500}, {"price", 3000}, {"weight", 11}}));
    }

    // Puts the command and the folder in front of the options. The vector is taken by value, so
    // the caller's copy, which the tests still print, stays as it was.
    Run list(std::vector<std::string> options) {
        options.insert(options.begin(), {"list", dir.file("items")});
        return cli(std::move(options));
    }
};

TEST_F(ListQuery, SelectsAndOrdersAsTheBytesAndNamesSay) {
    // The first case traced: weight>10 drops the knife at 2 and keeps 15 and 11; both cost 3000,
    // so the name order puts Rocket Launcher before Scrap Axe. In the last case the weapons tie on
    // range 0, and ammo and armor, which have no such field, follow them even though the sort is
    // descending. The quoted phrase is needed because a space otherwise starts the next condition.
    const struct {
        std::vector<std::string> options;
        const char* out;
    } cases[] = {
        {{"--where", "kind=weapon weight>10", "--sort=-price", "--fields", "price,weight"},
         "00000001.pro\tweapon\t1\tRocket Launcher\t3000\t15\n"
         "00000005.pro\tweapon\t5\tScrap Axe\t3000\t11\n"},
        {{"--where", "name~rocket"},
         "00000003.pro\tammo\t3\tHeavy Rocket\n"
         "00000001.pro\tweapon\t1\tRocket Launcher\n"},
        // A price range by weight; a field the kind lacks is an empty cell.
        {{"--where", "price>=40 price<=700", "--sort", "weight", "--fields", "price,damage.min"},
         "00000002.pro\tweapon\t2\tCombat Knife\t40\t0\n"
         "00000003.pro\tammo\t3\tHeavy Rocket\t500\t\n"
         "00000004.pro\tarmor\t4\tLeather Vest\t700\t\n"},
        // Names of numbers from proto.msg; != leaves out the kinds without the field.
        {{"--where", "material=COPPER", "--fields", "material"},
         "00000001.pro\tweapon\t1\tRocket Launcher\t3\n"},
        {{"--where", "damage.type!=fire"},
         "00000002.pro\tweapon\t2\tCombat Knife\n00000005.pro\tweapon\t5\tScrap Axe\n"},
        {{"--where", "description~\"the launcher\"", "--fields", "description"},
         "00000003.pro\tammo\t3\tHeavy Rocket\tFor the launcher\n"},
        // Sorted alone, every item; those lacking the field last, in the listing's order.
        {{"--sort", "-damage.type", "--kind", "weapon"},
         "00000001.pro\tweapon\t1\tRocket Launcher\n"
         "00000002.pro\tweapon\t2\tCombat Knife\n"
         "00000005.pro\tweapon\t5\tScrap Axe\n"},
        {{"--sort", "-attack1.range", "--where", "price>100"},
         "00000001.pro\tweapon\t1\tRocket Launcher\n"
         "00000005.pro\tweapon\t5\tScrap Axe\n"
         "00000003.pro\tammo\t3\tHeavy Rocket\n"
         "00000004.pro\tarmor\t4\tLeather Vest\n"},
    };
    for (const auto& c : cases) {
        // The cases have no title, so the printed options tell which one failed.
        SCOPED_TRACE(testing::PrintToString(c.options));
        Run run = list(c.options);
        EXPECT_EQ(run.code, 0) << run.err;
        EXPECT_EQ(run.out, c.out);
    }
}

TEST_F(ListQuery, JsonRowsCarryTheFieldsAsMembers) {
    // price>=500 drops only the knife at 40. Descending weight then gives 20, 15, 12, 11, that is
    // items 4, 1, 3, 5, an order that neither name nor price would give.
    Run run = list({"--where", "price>=500", "--sort", "-weight", "--fields",
                    "price,damage.min,description,kind", "--json"});
    ASSERT_EQ(run.code, 0) << run.err;
    // kind stays the row's label; a field the item lacks is null.
    EXPECT_EQ(nlohmann::json::parse(run.out), nlohmann::json::parse(R"([
      {"file": "00000004.pro", "type": "item", "kind": "armor", "kindCode": 0, "itemId": 4, "textId": 400,
       "name": "Leather Vest", "price": 700, "damage.min": null, "description": ""},
      {"file": "00000001.pro", "type": "item", "kind": "weapon", "kindCode": 3, "itemId": 1, "textId": 100,
       "name": "Rocket Launcher", "price": 3000, "damage.min": 0, "description": "Big tube"},
      {"file": "00000003.pro", "type": "item", "kind": "ammo", "kindCode": 4, "itemId": 3, "textId": 300,
       "name": "Heavy Rocket", "price": 500, "damage.min": null,
       "description": "For the launcher"},
      {"file": "00000005.pro", "type": "item", "kind": "weapon", "kindCode": 3, "itemId": 5, "textId": 500,
       "name": "Scrap Axe", "price": 3000, "damage.min": 0, "description": ""}])"));
}

TEST_F(ListQuery, WrongOptionsAreNamedAndNamesAreNeededOnlyForNames) {
    // The messages are compared whole, and each begins with the option at fault, so a reader of
    // the error knows which argument to mend.
    const struct {
        std::vector<std::string> options;
        const char* err;
    } cases[] = {
        {{"--where", "kind=weapon weigth>10"}, "--where: unknown field \"weigth\"\n"},
        {{"--where", "price>lots"}, "--where: \"lots\" is not a number for price\n"},
        {{"--where", "name~\"rocket"}, "--where: unclosed quote\n"},
        {{"--sort", "-pricey"}, "--sort: unknown field \"pricey\"\n"},
        {{"--fields", "price,wieght"},
         "--fields: unknown field \"wieght\"; protowright-cli fields lists them\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.options));
        Run run = list(c.options);
        EXPECT_EQ(run.code, 2);
        EXPECT_EQ(run.err, c.err);
        // A wrong option must be found before the first row is printed; a script would otherwise
        // take a partial list for a result.
        EXPECT_EQ(run.out, "");
    }

    // Without text files the numbers and kinds still select and sort.
    std::filesystem::remove_all(dir.file("files"));
    // Both weapons above 100 are found and sorted by weight, 11 before 15. The two tabs in a row
    // are the empty name column, kept ahead of the added field.
    Run bare = cli({"--no-names", "list", dir.file("items"), "--where", "kind=weapon price>100",
                    "--sort", "weight", "--fields", "weight"});
    EXPECT_EQ(bare.code, 0) << bare.err;
    EXPECT_EQ(bare.out, "00000005.pro\tweapon\t5\t\t11\n00000001.pro\tweapon\t1\t\t15\n");
    // Four ways to need a text: matching a name, matching a number by its word, sorting by name
    // and printing a description. Each is refused outright rather than answered with empty
    // matches.
    for (std::vector<std::string> options : {std::vector<std::string>{"--where", "name~rocket"},
                                             {"--where", "material=copper"},
                                             {"--sort", "name"},
                                             {"--fields", "description"}}) {
        SCOPED_TRACE(testing::PrintToString(options));
        // Built by hand because list() puts the command first, while --no-names stands ahead of
        // the command.
        options.insert(options.begin(), {"--no-names", "list", dir.file("items")});
        Run run = cli(options);
        EXPECT_EQ(run.code, 2);
        EXPECT_NE(run.err.find("read from the text files; leave out --no-names"), std::string::npos)
            << run.err;
    }
}

TEST_F(ListQuery, AFileThatCannotBeReadIsNamedAndTheOthersListed) {
    // Listed by its head, but read whole: a folder named like an item fails there.
    std::filesystem::create_directories(dir.file("items/00000009.pro"));
    // The condition makes the tool read item contents, which fails for the folder. The exit code
    // turns to 1, yet the two matching rows still appear.
    Run run = list({"--where", "price>2000"});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "00000001.pro\tweapon\t1\tRocket Launcher\n"
                       "00000005.pro\tweapon\t5\tScrap Axe\n");
    EXPECT_NE(run.err.find("00000009.pro"), std::string::npos) << run.err;
}

TEST(Usage, ExitCodesHelpAndVersion) {
    // Calls the tool in this process. The pointers in argv point into the strings of args, so they
    // are collected only after the program name is inserted; a later change to args could leave
    // them dangling. Both streams are joined, so the checks do not depend on which one carries the
    // text.
    auto run = [](std::vector<std::string> args) {
        args.insert(args.begin(), "protowright-cli");
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        std::ostringstream out, err;
        int code = pw::cli::runCli(static_cast<int>(argv.size()), argv.data(), out, err);
        return std::make_pair(code, out.str() + err.str());
    };
    // No command, an unknown command and a command without its file are all usage errors.
    EXPECT_EQ(run({}).first, 2);
    EXPECT_EQ(run({"frobnicate"}).first, 2);
    EXPECT_EQ(run({"show"}).first, 2);
    auto help = run({"--help"});
    EXPECT_EQ(help.first, 0);
    for (const char* command : {"show", "dump", "load", "set", "list", "fields", "--files"})
        EXPECT_NE(help.second.find(command), std::string::npos) << command;
    auto version = run({"--version"});
    EXPECT_EQ(version.first, 0);
    // Equality on the joined streams also proves that nothing else was printed, on either one.
    EXPECT_EQ(version.second, "protowright-cli " + std::string(PROTOWRIGHT_VERSION_TEXT) + "\n");
}

// A first command on a machine where the editor was never set up says what
// to give instead of the settings it lacks.
TEST_F(CliFixture, WithoutTheEditorSetUpTheFailureNamesTheOptions) {
    // Points the settings lookup at a folder that this test never creates. The guard is a local of
    // the test, so it covers both runs below.
    EnvGuard config("XDG_CONFIG_HOME", dir.file("no-config").c_str());
    // A relative path: it depends on where the tests are started, so the test is skipped rather
    // than left to fail there.
    if (std::filesystem::exists("files"))
        GTEST_SKIP() << "the working folder holds a files folder";
    item("a.pro", makeItem(5, {{"textId", 100}}));
    // run() is needed here, since cli() gives the folder of the text files itself and the advice
    // would not appear.
    Run list = run({"list", dir.file("items")});
    EXPECT_EQ(list.code, 1);
    EXPECT_NE(list.err.find("name the game with --game DIR, the folder of the text files with "
                            "--files DIR, or leave the names out with --no-names\n"),
              std::string::npos)
        << list.err;
    // Given the folder, nothing is said of the settings.
    Run named = cli({"list", dir.file("nothing")});
    // This run fails as well, but because the listed folder does not exist, so the advice about
    // names would mislead.
    EXPECT_EQ(named.code, 1);
    EXPECT_EQ(named.err.find("--no-names"), std::string::npos) << named.err;
}

// The manual page's own sections speak of every command --help lists and of
// every exit code.
TEST(Usage, TheManualPageNamesEveryCommandAndExitCode) {
    std::ostringstream out, err;
    const char* argv[] = {"protowright-cli", "--help"};
    ASSERT_EQ(pw::cli::runCli(2, argv, out, err), 0);
    const std::string help = out.str();
    // Read from the source tree, so the check covers the page as written by hand, before the help
    // text is merged into it.
    const std::string page =
        TempDir::read(std::string(PROTOWRIGHT_SOURCE_DIR) + "/doc/protowright-cli.h2m");
    ASSERT_FALSE(page.empty());
    // If the heading were missing, find would return npos and substr would throw, which fails the
    // test instead of passing it unchecked.
    std::istringstream lines(help.substr(help.find("Subcommands:")));
    std::string line;
    // Drops the heading itself; the loop then runs until the first line that is not indented by
    // two spaces.
    std::getline(lines, line);
    int commands = 0;
    while (std::getline(lines, line) && line.starts_with("  ")) {
        // Cuts the word after the indent: in "  show  ..." the next space is at 6, so 6 - 2 = 4
        // characters are taken, "show".
        const std::string command = line.substr(2, line.find(' ', 2) - 2);
        ++commands;
        EXPECT_TRUE(page.find(".B protowright-cli " + command) != std::string::npos ||
                    page.find("\\fIGAME\\fR " + command) != std::string::npos)
            << command;
    }
    // Guards the loop above: if the layout of the help changed, it could end at once and check no
    // command at all.
    EXPECT_GE(commands, 15);
    for (int code :
         {pw::cli::kDone, pw::cli::kSomeFailed, pw::cli::kUsageError, pw::cli::kNothingChanged})
        EXPECT_NE(page.find(".TP\n.B " + std::to_string(code) + "\n"), std::string::npos) << code;
}

// Every field of every type is listed with its type, the kinds that hold
// it, its offset and width; one type's alone with --type.
TEST(Fields, ListsEveryStableNameWithItsPlace) {
    std::ostringstream out;
    EXPECT_EQ(pw::cli::fieldsCommand(out), 0);
    // The expected start of each line is built from the field tables themselves, so a newly added
    // field is covered without a change here.
    for (const pw::RecordType* type : pw::recordTypes())
        for (const auto& field : type->fields) {
            // Names are padded to a column of 28: "price" gets 23 spaces. A name must not be
            // longer, because the unsigned subtraction would wrap round to a huge count.
            const std::string line = std::string(field.name) +
                                     std::string(28 - field.name.size(), ' ') +
                                     std::string(type->noun);
            EXPECT_NE(out.str().find("\n" + line + " "), std::string::npos) << line;
        }
    // Fixed samples for the columns that the loop above does not check: kinds, offset and width. A
    // field that shares its bytes with others shows its bits instead of a width, as attack2.mode
    // does with bits 4-7 at offset 27. Changing an offset in the tables has to show up here.
    for (const char* line : {
             "\nprice                       item     all                     48      4         "
             "base price\n",
             "\nattack2.mode                item     all                     27      bits 4-7  ",
             "\nflags.twoHanded             item     all                     24      bit 9     ",
             "\nbase.strength               critter  all                     48      4         ",
             "\nbonus.gender                critter  all                     324     4         ",
             "\nskill.outdoorsman           critter  all                     396     4         ",
             "\ndamageType                  critter  all                     412     4         ",
             "\ndoor.extra                  scenery  door                    45      4         ",
             "\nladder.destination          scenery  ladderBottom/ladderTop  41      4         ",
             "\nflags.look                  tile     all                     16      bit 13    ",
             "\nmaterial                    wall     all                     32      4         ",
         })
        EXPECT_NE(out.str().find(line), std::string::npos) << line << out.str();
    std::ostringstream tiles;
    // The type is given with a capital although the listing prints "tile", so case must not
    // matter.
    EXPECT_EQ(pw::cli::fieldsCommand(tiles, "Tile"), 0);
    EXPECT_EQ(tiles.str().find(" critter "), std::string::npos);
    EXPECT_EQ(tiles.str().find("light."), std::string::npos) << "tiles have no light";
    EXPECT_NE(
        tiles.str().find("\nflags.flat                  tile     all                     12 "),
        std::string::npos);
}

// The README's set-up: git diff of a changed item shows the changed line.
TEST_F(CliFixture, GitDiffShowsTheChangedField) {
    if (std::system("git --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "git is not installed";
    const std::string repo = dir.file("repo");
    std::filesystem::create_directories(repo);
    // Each call starts its own shell, hence the cd every time. Error output is merged into the
    // text so that complaints from git or from the converter can be searched. EXPECT is used
    // because ASSERT cannot stand in a function that returns a value.
    auto git = [&](const std::string& args) {
        std::string command = "cd '" + repo + "' && git " + args + " 2>&1";
        const ShellOutput run = runShell(command);
        EXPECT_EQ(run.status, 0) << command << "\n" << run.text;
        return run.text;
    };
    git("init -q");
    // Commits need an identity; setting it in this repository keeps the test independent of the
    // machine's git settings.
    git("config user.email t@example.invalid");
    git("config user.name Tester");
    // Ties item files to the driver named protowright; the config line below tells git which
    // command turns such a file into text.
    dir.write("repo/.gitattributes", "*.pro diff=protowright\n");
    // Two layers of quotes: the double ones are used up by the shell that runs git config, while
    // the single ones stay in the stored value and protect the paths when git later runs it. Git
    // appends the name of the file to convert, so --textconv has to come last.
    git("config diff.protowright.textconv \"'" + std::string(PROTOWRIGHT_CLI) + "' --files '" +
        dir.file("files") + "' show --textconv\"");
    std::string path =
        dir.write("repo/00000007.pro", makeItem(3, {{"textId", 100}, {"price", 40}}));
    git("add -A");
    git("commit -qm item");
    // Changes the working copy only, after the commit, so that the plain git diff below has 40 on
    // one side and 45 on the other.
    ASSERT_EQ(cli({"set", path, "price=45"}).code, 0);
    std::string diff = git("diff");
    // The two lines must be adjacent, which shows that price is the changed line and that git
    // compared the converted text.
    EXPECT_NE(diff.find("\n-price: 40\n+price: 45\n"), std::string::npos) << diff;
    EXPECT_EQ(diff.find("Binary files"), std::string::npos);

    // A damaged item and a missing text file stop no history: the item shows
    // as its bytes with the reason, the other items without the names.
    git("commit -qam price");
    // Three bytes are too few for an item, yet the converter has to succeed: git gives up the
    // whole log when a textconv command fails.
    dir.write("repo/00000007.pro", std::string("\x01\x02\x03", 3));
    std::filesystem::remove(dir.file("files/items.lst"));
    git("commit -qam damaged");
    // Converts the versions of all three commits again, now with items.lst gone, so one command
    // meets both the damaged item and the missing list.
    std::string log = git("log -p");
    EXPECT_EQ(log.find("unable to read"), std::string::npos) << log;
    EXPECT_NE(log.find("+bytes 0-2: 01 02 03\n"), std::string::npos) << log;
    // The version from the commit before the damage is still shown by its fields.
    EXPECT_NE(log.find("+price: 45\n"), std::string::npos) << log;
}

} // namespace
