/*
 * Drives the command line tool the way scripts do and checks its exit codes, its messages and the
 * bytes it leaves in the files. Typically a test builds an item with makeItem, runs a command
 * through the fixture and reads the file back; where whole items are compared, the expected bytes
 * often come from writeFieldValue on a copy, so a stray change to another byte shows. The tests of
 * file names, JSON strings and CSV call the pw::cli functions directly. Within a test, later steps
 * often build on files the earlier ones left, so their order matters.
 */
#include "CliFixture.h"
#include "support/ShellOutput.h"

#include "cli/CommandSupport.h"
#include "cli/Csv.h"
#include "cli/ItemJson.h"
#include "common/Error.h"
#include "common/FileIo.h"

#include <nlohmann/json.hpp>

#include <cstdlib>
#include <fstream>

#ifndef _WIN32
#include <sys/stat.h>
#endif

namespace {

using nlohmann::ordered_json;

class Scripting : public CliFixture {
  protected:
    // Reads the file anew on each call and so sees what the last command wrote. field must be a
    // name that findField knows, since the result is dereferenced at once.
    std::int64_t valueOf(const std::string& path, const char* field) {
        return pw::readFieldValue(TempDir::read(path), *pw::findField(field));
    }
};

// The exit code says whether anything changed: 3 when nothing matched or
// nothing changed, 1 when any file failed (the others written), 0 otherwise.
TEST_F(Scripting, SetExitCodeSaysWhetherAnythingChanged) {
    struct Case {
        std::vector<std::string> assignments;
        int code;
        // The price expected in the file after the run, which starts from 40.
        std::int64_t weaponPrice;
    };
    const Case cases[] = {
        {{"armorClass=5"}, 3, 40},             // no item has the field
        {{"price=40"}, 3, 40},                 // the same value
        {{"price+=1"}, 0, 41},                 // changed
        {{"price+=1", "armorClass=1"}, 0, 41}, // changed; the field it lacks skipped
        {{"fireSound=300"}, 1, 40},            // refused
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.assignments[0]);
        // Written again for each case, so each starts from price 40 and the order of the cases
        // does not matter.
        const std::string weapon = item("w.pro", makeItem(3, {{"price", 40}}));
        std::vector<std::string> args = {"set", weapon};
        args.insert(args.end(), c.assignments.begin(), c.assignments.end());
        Run run = cli(args);
        EXPECT_EQ(run.code, c.code) << run.err;
        EXPECT_EQ(valueOf(weapon, "price"), c.weaponPrice);
    }
}

// A batch checks every file first: one that fails is named, the others are
// written, and the batch exits 1.
TEST_F(Scripting, BatchWritesTheGoodFilesAndNamesTheBadOne) {
    std::vector<std::string> files;
    for (int i = 0; i < 5; ++i)
        files.push_back(item(std::to_string(i) + ".pro", makeItem(3, {{"price", 10 * i}})));
    // Twenty bytes are too few for an item. It goes in last, so files.back() names it in the
    // checks below.
    files.push_back(item("short.pro", std::string(20, '\0')));
    // The assignment stands before the files here and after them in the test above; set takes
    // either order.
    std::vector<std::string> args = {"set", "price+=5"};
    args.insert(args.end(), files.begin(), files.end());
    Run run = cli(args);
    EXPECT_EQ(run.code, 1);
    // File 0 goes from 0 to 5 and file 4 from 40 to 45, so += has to start from each file's own
    // value.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(valueOf(files[static_cast<std::size_t>(i)], "price"), 10 * i + 5);
    EXPECT_NE(run.err.find(files.back()), std::string::npos) << run.err;
    EXPECT_EQ(TempDir::read(files.back()), std::string(20, '\0'));
}

// A file whose name holds "=" is a file when it exists; after "--" every
// argument is a file.
TEST_F(Scripting, PathsWithEqualsSignsAreFiles) {
    const std::string odd = item("old=1.pro", makeItem(3, {{"price", 1}}));
    Run run = cli({"set", odd, "price=9"});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(valueOf(odd, "price"), 9);
    const std::string dashed = item("-x.pro", makeItem(3, {{"price", 1}}));
    // The assignment has to come before the --, since after it price=7 would be taken for a file.
    run = cli({"set", "price=7", "--", odd, dashed});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(valueOf(odd, "price"), 7);
    EXPECT_EQ(valueOf(dashed, "price"), 7);
}

// Messages name the file and say in plain words what is wrong.
TEST_F(Scripting, MessagesNameTheFileAndTheFault) {
    // A folder with an item's extension, so the name alone cannot tell that there is nothing to
    // read.
    std::filesystem::create_directories(dir.file("items/folder.pro"));
#ifdef _WIN32
    // A name Windows keeps for a device in every folder; opening it for an
    // item is denied there before anything is read.
    const std::string device = "NUL";
    const std::string notRead = "File access denied";
#else
    // Reading this device never reaches an end, so it has to be refused by its type before its
    // content is read.
    const std::string device = "/dev/zero";
    const std::string notRead = "It is not a regular file";
#endif
    struct Case {
        std::vector<std::string> args;
        int code;
        std::string message;
    };
    // Not const, because the pipe cases are added further down on systems that have mkfifo.
    std::vector<Case> cases = {
        {{"show", dir.file("nowhere/a.pro")},
         1,
         "Cannot open file \"" + dir.file("nowhere/a.pro") + "\". The folder \"" +
             dir.file("nowhere") + "\" does not exist\n"},
        {{"show", dir.file("items/folder.pro")},
         1,
         "Cannot open file \"" + dir.file("items/folder.pro") + "\". It is a folder\n"},
        {{"show", device}, 1, "Cannot open file \"" + device + "\". " + notRead + "\n"},
        // The same words for a dump, a CSV and a folder to list.
        {{"load", dir.file("nowhere/all.json")},
         1,
         "Cannot open file \"" + dir.file("nowhere/all.json") + "\". The folder \"" +
             dir.file("nowhere") + "\" does not exist\n"},
        {{"import", "--csv", dir.file("items/folder.pro")},
         1,
         "Cannot open file \"" + dir.file("items/folder.pro") + "\". It is a folder\n"},
        {{"load", device}, 1, "Cannot open file \"" + device + "\". " + notRead + "\n"},
        {{"list", dir.file("nowhere")},
         1,
         "Cannot open folder \"" + dir.file("nowhere") + "\". It does not exist\n"},
        {{"check", device}, 1, "Cannot open folder \"" + device + "\". It is not a folder\n"},
        {{"frobnicate", "x"},
         2,
         "unknown command \"frobnicate\"; protowright-cli --help lists them\n"},
        {{"list", dir.file("items"), "--kind", "Sword"},
         2,
         "unknown kind \"Sword\"; use a type (item, critter, scenery, wall, tile, misc), an "
         "item's kind (armor, container, drug, weapon, ammo, misc, key, unknown), a scenery's "
         "(door, stairs, elevator, ladderBottom, ladderTop, generic) or a kind code\n"},
    };
#ifndef _WIN32
    // A pipe that nothing writes to is refused, not waited on.
    ASSERT_EQ(::mkfifo(dir.file("items/pipe.pro").c_str(), 0600), 0);
    // Opening a pipe to read normally blocks until a writer opens it, so a command that did not
    // look at the file's type first would hang the test here.
    for (const char* command : {"dump", "load"})
        cases.push_back({{command, dir.file("items/pipe.pro")},
                         1,
                         "Cannot open file \"" + dir.file("items/pipe.pro") +
                             "\". It is not a regular file\n"});
#endif
    for (const auto& c : cases) {
        // Uses the first two arguments, so a case added to the table needs at least two; a command
        // alone would read past the end of its vector.
        SCOPED_TRACE(c.args[0] + " " + c.args[1]);
        Run run = cli(c.args);
        EXPECT_EQ(run.code, c.code);
        // Standard error is compared whole, so an extra line or a second message fails too.
        EXPECT_EQ(run.err, c.message);
    }
    // For an unknown option only the exit code and the mention of the option are fixed, not the
    // wording.
    Run option = cli({"show", "--frobnicate", dir.file("items/a.pro")});
    EXPECT_EQ(option.code, 2);
    EXPECT_NE(option.err.find("--frobnicate"), std::string::npos) << option.err;
}

TEST_F(Scripting, KindNamesIgnoreLetterCase) {
    // An item made with 3 is listed as a weapon. The one made with 0 has to be filtered out, which
    // the exact output below proves.
    item("w.pro", makeItem(3, {}));
    item("a.pro", makeItem(0, {}));
    for (const char* kind : {"weapon", "Weapon", "WEAPON"}) {
        Run run = cli({"--no-names", "list", dir.file("items"), "--kind", kind});
        EXPECT_EQ(run.code, 0) << run.err;
        // The line ends in a tab: the last column is empty but still there, so a script can count
        // on the number of columns.
        EXPECT_EQ(run.out, "w.pro\tweapon\t0\t\n");
    }
}

// load -o restores a damaged item from its JSON; file paths are taken from the
// JSON file's folder; a newer format is refused.
TEST_F(Scripting, LoadRestoresDamagedItemsBesideTheJson) {
    std::filesystem::create_directories(dir.file("mod/sub"));
    const std::string good = makeItem(3, {{"price", 12}});
    const std::string path = dir.write("mod/w.pro", good);
    Run dump = cli({"dump", path});
    ordered_json json = ordered_json::parse(dump.out);
    EXPECT_EQ(json.at("format"), 1);
    // The dump names the file by the path it was given. A bare name makes the target depend on the
    // folder that load starts from.
    json["file"] = "w.pro"; // beside the JSON
    const std::string jsonFile = dir.write("mod/w.json", json.dump(2));

    // Neither an empty file nor 30 bytes of x can be read as an item, so load has to build all the
    // bytes from the JSON and cannot just change fields in the old file.
    for (const std::string& damaged : {std::string(), std::string(30, 'x')}) {
        dir.write("mod/w.pro", damaged);
        Run restore = cli({"load", jsonFile, "-o", path});
        EXPECT_EQ(restore.code, 0) << restore.err;
        EXPECT_EQ(TempDir::read(path), good);
    }
    // Damaged once more, since the loop left it whole and the comparison after the next load would
    // pass with nothing written.
    dir.write("mod/w.pro", std::string(30, 'x'));
    // From another folder: the item goes beside the JSON, not here.
    const auto here = std::filesystem::current_path();
    std::filesystem::current_path(dir.file("mod/sub"));
    // Without -o the target comes from the JSON's "file". Taken from the folder of ../w.json it is
    // mod/w.pro; taken from the working directory it would be mod/sub/w.pro.
    Run load = cli({"load", "../w.json"});
    // The working directory belongs to the whole process, so it is put back right after the run
    // and later steps and tests are not affected.
    std::filesystem::current_path(here);
    EXPECT_EQ(load.code, 0) << load.err;
    EXPECT_EQ(TempDir::read(path), good);
    EXPECT_FALSE(std::filesystem::exists(dir.file("mod/sub/w.pro")));

    // Only the format number differs from the JSON that loaded a moment ago, so the refusal can
    // have no other cause.
    json["format"] = 2;
    Run newer = cli({"load", dir.write("mod/new.json", json.dump(2))});
    EXPECT_EQ(newer.code, 1);
    EXPECT_NE(newer.err.find("format 2 is newer than this program reads (1)"), std::string::npos)
        << newer.err;
}

// A number that its list has no entry for is taken everywhere, over an item
// as into a new file, with a warning naming the field and the value.
TEST_F(Scripting, UnlistedValuesAreTakenWithAWarning) {
    const std::string path = item("w.pro", makeItem(3, {{"groundArt", 1}}));
    ordered_json json = ordered_json::parse(cli({"dump", path}).out);
    // Starts from a real dump with groundArt 1, so this is the one value that differs from the
    // item.
    json["fields"]["groundArt"] = 57;
    const std::string jsonFile = dir.write("w.json", json.dump(2));
    for (const std::string& target : {path, dir.file("items/new.pro")}) {
        SCOPED_TRACE(target);
        // The JSON still names w.pro, yet -o decides where the item goes, which the second round
        // needs to create new.pro.
        Run load = cli({"load", jsonFile, "-o", target});
        EXPECT_EQ(load.code, 0) << load.err;
        // The number is stored as given: the warning neither changes it nor raises the exit code.
        EXPECT_EQ(valueOf(target, "groundArt"), 57);
        EXPECT_NE(load.err.find("warning: \"" + target + "\": groundArt 57 has no entry"),
                  std::string::npos)
            << load.err;
    }
    // set follows the same rule as load: it warns, naming field and value, and exits 0.
    Run set = cli({"set", path, "damage.type=99"});
    EXPECT_EQ(set.code, 0);
    EXPECT_NE(set.err.find("damage.type 99 has no entry"), std::string::npos) << set.err;
}

#ifndef _WIN32
// A file name that is not UTF-8 survives dump, edit and load as its bytes.
TEST_F(Scripting, NamesThatAreNotUtf8KeepTheirBytes) {
    // The name holds both things the escape has to handle: the byte E9, which is not UTF-8 by
    // itself, and a percent sign, which could be mistaken for the start of an escape.
    const std::string path = item("caf\xE9%.pro", makeItem(3, {{"price", 1}}));
    Run dump = cli({"dump", path});
    ASSERT_EQ(dump.code, 0) << dump.err;
    ordered_json json = ordered_json::parse(dump.out);
    EXPECT_EQ(json["file"], pw::cli::escapeFileName(path));
    EXPECT_NE(json["file"].get<std::string>().find("caf%E9%25.pro"), std::string::npos);
    json["fields"]["price"] = 5;
    // The JSON carries caf%E9%25.pro, and load has to turn that back into the raw bytes to find
    // the file.
    Run load = cli({"load", dir.write("c.json", json.dump(2))});
    EXPECT_EQ(load.code, 0) << load.err;
    EXPECT_EQ(valueOf(path, "price"), 5);
    // A load that took the escaped name literally would have made a second file, so the folder
    // must still hold exactly one.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir.file("items")),
                            std::filesystem::directory_iterator()),
              1);
}
#endif

TEST(FileNameEscape, EveryByteSequenceComesBack) {
    // Bytes that form valid UTF-8 stay as they are, so C3 A9 passes while a lone E9 becomes %E9.
    // Bytes that do not are escaped one by one, even when they look like part of a sequence. A
    // percent sign becomes %25, without which the way back would be ambiguous.
    const std::pair<std::string, std::string> cases[] = {
        {"plain/00000001.pro", "plain/00000001.pro"},
        {"caf\xC3\xA9.pro", "caf\xC3\xA9.pro"},
        {"caf\xE9.pro", "caf%E9.pro"},
        {"100%.pro", "100%25.pro"},
        {"\xC0\xAF", "%C0%AF"},        // overlong
        {"\xED\xA0\x80", "%ED%A0%80"}, // a surrogate
        {"\xE2\x82", "%E2%82"},        // cut short
    };
    for (const auto& [bytes, text] : cases) {
        SCOPED_TRACE(text);
        EXPECT_EQ(pw::cli::escapeFileName(bytes), text);
        // The way back is checked with the same pair, so a new row has to hold in both directions.
        EXPECT_EQ(pw::cli::unescapeFileName(text), bytes);
    }
}

TEST(JsonString, EscapesWhatJsonNeedsAndPassesUtf8) {
    // The text with control characters is built with an explicit length of 3, since it holds a
    // zero byte at which a plain literal would end. Each stray byte gets a replacement of its own:
    // E2 82 becomes U+FFFD twice.
    const std::pair<std::string, std::string> cases[] = {
        {"Knife", "\"Knife\""},
        {"", "\"\""},
        {"say \"hi\"", "\"say \\\"hi\\\"\""},
        {"a\\b", "\"a\\\\b\""},
        {"1\n2\r3\t4", "\"1\\n2\\r3\\t4\""},
        {std::string("\x01\x1F\0", 3), "\"\\u0001\\u001f\\u0000\""},
        {"caf\xC3\xA9", "\"caf\xC3\xA9\""},
        {"caf\xE9", "\"caf\xEF\xBF\xBD\""}, // a stray byte becomes U+FFFD
        {"\xE2\x82", "\"\xEF\xBF\xBD\xEF\xBF\xBD\""},
    };
    for (const auto& [text, json] : cases) {
        SCOPED_TRACE(json);
        // Starts with text in it to prove that appendJsonString adds to the string and does not
        // replace it.
        std::string out = "x";
        pw::cli::appendJsonString(out, text);
        EXPECT_EQ(out, "x" + json);
    }
}

// show --textconv never fails.
TEST_F(Scripting, TextconvShowsDamagedItemsAsBytes) {
    // The length of 3 keeps the leading zero byte, at which the literal would otherwise end and
    // leave the file empty.
    const std::string path = item("d.pro", std::string("\x00\x01\xFF", 3));
    // The same file fails without the option, so the exit code 0 that follows is owed to
    // --textconv.
    Run plain = cli({"show", path});
    EXPECT_EQ(plain.code, 1);
    Run textconv = cli({"show", "--textconv", path});
    EXPECT_EQ(textconv.code, 0);
    EXPECT_EQ(textconv.err, "");
    // rfind from position 0 can only match at the very start, so this tests for a prefix. The
    // error is part of the output, and standard error stays empty.
    EXPECT_EQ(textconv.out.rfind("error: ", 0), 0u) << textconv.out;
    EXPECT_NE(textconv.out.find("size: 3\nbytes 0-2: 00 01 ff\n"), std::string::npos)
        << textconv.out;
    // Even a file that does not exist gives exit code 0 and is shown with size 0.
    Run missing = cli({"show", "--textconv", dir.file("items/none.pro")});
    EXPECT_EQ(missing.code, 0);
    EXPECT_NE(missing.out.find("size: 0\n"), std::string::npos);
}

// "-" reads standard input and writes standard output.
TEST_F(Scripting, PipesCarryItemsAndDumps) {
    const std::string item1 = makeItem(3, {{"price", 40}, {"textId", 100}});
    Run dump = piped({"dump", "-"}, item1);
    ASSERT_EQ(dump.code, 0) << dump.err;
    ordered_json json = ordered_json::parse(dump.out);
    json["fields"]["price"] = 41;
    Run load = piped({"load", "-", "-o", "-"}, json.dump());
    ASSERT_EQ(load.code, 0) << load.err;
    EXPECT_EQ(pw::readFieldValue(load.out, *pw::findField("price")), 41);
    // The original bytes with only the price rewritten: whatever else the way through JSON and
    // back had changed would show here.
    std::string expected = item1;
    pw::writeFieldValue(expected, *pw::findField("price"), 41);
    EXPECT_EQ(load.out, expected);

    // Starts again from item1, whose price is 40, and not from the 41 that was loaded, so doubling
    // gives 80.
    Run set = piped({"set", "-", "price*=2"}, item1);
    EXPECT_EQ(set.code, 0) << set.err;
    pw::writeFieldValue(expected, *pw::findField("price"), 80);
    EXPECT_EQ(set.out, expected);
    // The report goes to standard error here, because standard output carries the item's bytes and
    // a line of text among them would damage it.
    EXPECT_EQ(set.err, "-: price 40 -> 80\n");

    Run show = piped({"show", "-"}, item1);
    EXPECT_NE(show.out.find("price: 40\n"), std::string::npos);
    // The name is looked up through textId 100. With a single item the line has no path column,
    // unlike the output for several files.
    Run get = piped({"get", "price,name", "-"}, item1);
    EXPECT_EQ(get.out, "40\tRusty Pipe Wrench\n");
}

// A dry run shows what would change and writes nothing.
TEST_F(Scripting, DryRunsWriteNothing) {
    text("items.lst", "w.pro\r\n");
    const std::string path = item("w.pro", makeItem(3, {{"price", 40}, {"textId", 100}}));
    // This list, beside the item, is the one checked at the end for being unchanged.
    dir.write("items/items.lst", "w.pro\r\n");
    // Item and messages are kept before the first dry run, so the checks at the end cover all
    // three commands together.
    const std::string before = TempDir::read(path);
    const std::string messages = textFile("pro_item.msg");
    ordered_json json = ordered_json::parse(cli({"dump", path}).out);
    json["fields"]["price"] = 50;
    json["fields"]["name"] = "Oiled Wrench";
    const std::string jsonFile = dir.write("w.json", json.dump(2));

    Run set = cli({"set", "--dry-run", path, "price+=2", "name=Oiled Wrench"});
    EXPECT_EQ(set.code, 0) << set.err;
    EXPECT_NE(set.out.find("would change " + path + ": price 40 -> 42 name set\n"),
              std::string::npos)
        << set.out;
    // A name is kept in pro_item.msg and not in the item, so the dry run shows it as a removed and
    // an added line of message 100.
    EXPECT_NE(set.out.find(": - {100}{}{Rusty Pipe Wrench}\n"), std::string::npos) << set.out;
    EXPECT_NE(set.out.find(": + {100}{}{Oiled Wrench}\n"), std::string::npos) << set.out;

    Run load = cli({"load", "--dry-run", jsonFile});
    EXPECT_EQ(load.code, 0) << load.err;
    // Counts from 40 and not from 42, since the dry run of set before it left the file alone.
    EXPECT_NE(load.out.find("would change " + path + ": price 40 -> 50\n"), std::string::npos)
        << load.out;

    Run made = cli({"new", "--dry-run", path, "--name", "Copy"});
    EXPECT_EQ(made.code, 0) << made.err;
    // The list holds one line, and the name announced is that of the second place, 00000002.pro.
    // Only the start of the output is compared.
    EXPECT_EQ(made.out.rfind("would create " + dir.file("items/00000002.pro"), 0), 0u) << made.out;

    EXPECT_EQ(TempDir::read(path), before);
    EXPECT_EQ(textFile("pro_item.msg"), messages);
    EXPECT_EQ(TempDir::read(dir.file("items/items.lst")), "w.pro\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("items/00000002.pro")));
}

TEST_F(Scripting, GetPrintsValuesForShellLoops) {
    const std::string a = item("a.pro", makeItem(3, {{"price", 40}, {"damage.max", 7}}));
    // Between them the two items cover a negative number, a field that one of them lacks and a
    // name that one of them lacks.
    const std::string b = item("b.pro", makeItem(0, {{"price", -1}, {"textId", 200}}));
    Run one = cli({"get", "price", a});
    EXPECT_EQ(one.out, "40\n");
    Run two = cli({"get", "price,damage.max,name", a, b});
    EXPECT_EQ(two.code, 0) << two.err;
    // With several files each line begins with the path. A field the item does not have, such as
    // damage.max in b.pro, leaves an empty cell, so the columns after it keep their places.
    EXPECT_EQ(two.out, a + "\t40\t7\t\n" + b + "\t-1\t\tLeather Vest\n");
    Run bad = cli({"get", "price,prise", a});
    EXPECT_EQ(bad.code, 2);
    // One unknown name among good ones is a usage error, and the message names just that one.
    EXPECT_EQ(bad.err, "unknown field \"prise\"; protowright-cli fields lists them\n");
}

TEST(Csv, QuotesAndLineBreaksComeBack) {
    // Covers what forces or tempts a writer to quote: a comma, quotation marks, a line break
    // inside a cell, an empty last cell and spaces at both ends, which must not be trimmed.
    const std::vector<pw::cli::CsvRow> rows = {
        {"file", "name", "price"},     {"a.pro", "Plain", "1"},    {"b,c.pro", "Says \"hi\"", "-2"},
        {"d.pro", "Two\r\nlines", ""}, {"e.pro", " padded ", "3"},
    };
    std::string text;
    for (const auto& row : rows)
        pw::cli::appendCsvRow(text, row);
    EXPECT_EQ(pw::cli::parseCsv(text), rows);
    // As spreadsheets save it: a byte order mark, LF line breaks, no last break.
    EXPECT_EQ(pw::cli::parseCsv("\xEF\xBB\xBF"
                                "a,\"b\nc\"\n\"\",x"),
              (std::vector<pw::cli::CsvRow>{{"a", "b\nc"}, {"", "x"}}));
    // A quoted cell that never closes, and text after a closing quote. Both throw, where guessing
    // at the cells could put values in the wrong columns.
    for (const char* broken : {"a,\"b", "\"a\"b,c"}) {
        SCOPED_TRACE(broken);
        EXPECT_THROW(pw::cli::parseCsv(broken), pw::Error);
    }
}

// An exported CSV imports back changing nothing; one edited cell changes
// only that field's bytes; a bad cell fails before anything is written.
TEST_F(Scripting, CsvRoundTripsAndAppliesOnlyChangedCells) {
    // The texts hold what a trip through CSV could spoil: a comma with quotation marks, a line
    // break, and the byte E9, which is not UTF-8.
    text("pro_item.msg", "{100}{}{Wrench, \"Rusty\"}\r\n{101}{}{Two\nlines}\r\n"
                         "{200}{}{Caf\xE9 Vest}\r\n");
    const std::string a = patternItem(122, 3, 7);
    const std::string b = makeItem(0, {{"textId", 200}, {"material", 3}});
    std::string aItem = a;
    // Points a.pro at message 100, so the text with the comma and the quotation marks turns up in
    // the export.
    pw::writeFieldValue(aItem, *pw::findField("textId"), 100);
    const std::string aPath = item("a.pro", aItem);
    const std::string bPath = item("b.pro", b);
    Run exported = cli({"export", "--csv", dir.file("items")});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out.rfind("file,type,kind,itemId,textId,name,description,", 0), 0u)
        << exported.out;
    // A cell with quotation marks is wrapped in them, and those inside are doubled.
    EXPECT_NE(exported.out.find("\"Wrench, \"\"Rusty\"\"\""), std::string::npos);
    // The message file holds é as the single byte E9, while the CSV is UTF-8 and has C3 A9.
    EXPECT_NE(exported.out.find("Caf\xC3\xA9 Vest"), std::string::npos);
    const std::string csv = dir.write("items.csv", exported.out);

    Run same = cli({"import", "--csv", csv});
    // Exit code 3 stands for nothing changed, and the byte comparisons below confirm it for both
    // items.
    EXPECT_EQ(same.code, 3) << same.err;
    EXPECT_EQ(TempDir::read(aPath), aItem);
    EXPECT_EQ(TempDir::read(bPath), b);

    auto rows = pw::cli::parseCsv(exported.out);
    // Finds a column by its heading, so the test does not depend on their order. A heading that is
    // not there would give an index past the end of the row, so ask only for columns the export
    // writes.
    auto column = [&](const std::string& name) {
        return static_cast<std::size_t>(std::find(rows[0].begin(), rows[0].end(), name) -
                                        rows[0].begin());
    };
    // Row 0 is the heading. The item is found by the end of its path, because the export lists
    // files with their folder.
    for (std::size_t r = 1; r < rows.size(); ++r)
        if (rows[r][0].ends_with("b.pro")) {
            rows[r][column("price")] = "77";
            rows[r][column("name")] = "Caf\xC3\xA9 Coat";
        }
    std::string edited;
    for (const auto& row : rows)
        pw::cli::appendCsvRow(edited, row);
    Run applied = cli({"import", "--csv", dir.write("edited.csv", edited)});
    EXPECT_EQ(applied.code, 0) << applied.err;
    // Only the price is rewritten in the expected bytes: the new name belongs to the message file
    // and must leave the item's other bytes alone.
    std::string expected = b;
    pw::writeFieldValue(expected, *pw::findField("price"), 77);
    EXPECT_EQ(TempDir::read(bPath), expected);
    EXPECT_EQ(TempDir::read(aPath), aItem);
    // The edited cell held C3 A9, and the message has to get back the single byte E9 its file
    // uses.
    EXPECT_NE(textFile("pro_item.msg").find("{200}{}{Caf\xE9 Coat}"), std::string::npos);

    // The first data row gets a valid price and the others a word, so the import meets good and
    // bad cells in one file. The message has to quote the cell and name its field.
    for (std::size_t r = 1; r < rows.size(); ++r)
        rows[r][column("price")] = r == 1 ? "12" : "lots";
    edited.clear();
    for (const auto& row : rows)
        pw::cli::appendCsvRow(edited, row);
    const std::string aBefore = TempDir::read(aPath);
    Run bad = cli({"import", "--csv", dir.write("bad.csv", edited)});
    EXPECT_EQ(bad.code, 1);
    EXPECT_NE(bad.err.find("'lots' is not a valid whole number for price"), std::string::npos)
        << bad.err;
}

// A file named twice in one batch, by any spelling or through a link, is
// written by neither naming; both places are named and the other files done.
TEST_F(Scripting, FilesNamedTwiceAreWrittenByNeither) {
    const std::string item = makeItem(5, {{"textId", 100}, {"price", 50}});
    // The local variable hides the fixture's function of the same name, hence this->.
    const std::string a = this->item("a.pro", item);
    const std::string c = this->item("c.pro", item);
#ifdef _WIN32
    // A hard link: making a symbolic one needs a privilege there (and Wine has none).
    std::filesystem::create_hard_link(pw::toFsPath(a), pw::toFsPath(dir.file("items/link.pro")));
#else
    // The link is a second directory entry for a.pro, so no comparison of path text could find
    // that they are one file.
    std::filesystem::create_symlink(a, dir.file("items/link.pro"));
#endif
    // Differs from the first path only by the ./ in the middle, so the strings are unequal though
    // the file is the same.
    const std::string dotted = dir.file("items/./a.pro");
    const std::string linked = dir.file("items/link.pro");

    // a.pro comes three times under three names, with c.pro in between to show that the rest of
    // the batch is still written.
    Run set = cli({"set", a, c, dotted, linked, "price+=1"});
    EXPECT_EQ(set.code, 1);
    // Each repeat gets a line of its own, and both refer to the first naming, not to the one just
    // before.
    EXPECT_EQ(set.err, "\"" + dotted + "\" names the same file as \"" + a +
                           "\"; neither is written\n\"" + linked + "\" names the same file as \"" +
                           a + "\"; neither is written\n");
    EXPECT_EQ(set.out, c + ": price 50 -> 51\n");
    EXPECT_EQ(valueOf(a, "price"), 50);

    // The dump holds three items, the first and third of them the same file. The message counts
    // items from 1.
    Run dump = cli({"dump", a, c, a});
    ASSERT_EQ(dump.code, 0) << dump.err;
    Run load = cli({"load", dir.write("twice.json", dump.out)});
    EXPECT_EQ(load.code, 1);
    EXPECT_EQ(load.err, "\"" + dir.file("twice.json") + "\", item 3 (\"" + a +
                            "\") names the same file as \"" + dir.file("twice.json") +
                            "\", item 1 (\"" + a + "\"); neither is written\n");

    // Rows are counted with the heading as row 1, so a.pro is row 2 and the link row 4. The two
    // ask for different prices, 60 and 61, so writing either would be an arbitrary choice.
    const std::string csv = "file,price\r\n" + a + ",60\r\n" + c + ",60\r\n" + linked + ",61\r\n";
    Run import = cli({"import", "--csv", dir.write("twice.csv", csv)});
    EXPECT_EQ(import.code, 1);
    EXPECT_EQ(import.err, "\"" + dir.file("twice.csv") + "\", row 4 (\"" + linked +
                              "\") names the same file as \"" + dir.file("twice.csv") +
                              "\", row 2 (\"" + a + "\"); neither is written\n");
    EXPECT_EQ(valueOf(a, "price"), 50);
    // c.pro stood at 51 after the set above and now has the 60 of its row, so the import went on
    // past the clash.
    EXPECT_EQ(valueOf(c, "price"), 60);

    // A column twice, under its name or a former one, would apply both cells.
    for (const char* header : {"file,price,price", "file,criticalFailure,reloadAp"}) {
        SCOPED_TRACE(header);
        Run columns =
            cli({"import", "--csv",
                 dir.write("columns.csv", std::string(header) + "\r\n" + a + ",1,2\r\n")});
        EXPECT_EQ(columns.code, 1);
        // Columns are counted from 1 with file as the first, so the clash is between 2 and 3. Only
        // the fixed parts of the message are compared, since the headings in it differ between the
        // two rounds.
        EXPECT_NE(columns.err.find("column 3 ("), std::string::npos) << columns.err;
        EXPECT_NE(columns.err.find(") repeats column 2 ("), std::string::npos) << columns.err;
    }
    EXPECT_EQ(valueOf(a, "price"), 50);
}

// The completion script is valid bash and offers commands and field names.
TEST_F(Scripting, BashCompletionOffersCommandsAndFields) {
    Run script = run({"completion", "bash"});
    ASSERT_EQ(script.code, 0) << script.err;
    // Checked before bash is looked for, so this part also runs where the rest is skipped.
    for (const char* word : {"export", "import", "--dry-run", "--textconv", "damage.type"})
        EXPECT_NE(script.out.find(word), std::string::npos) << word;
    if (std::system("bash --version > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "bash is not installed";
    const std::string file = dir.write("completion.bash", script.out);
    // Does what bash does on a completion: sources the script, puts the words of the line in
    // COMP_WORDS, calls the function and prints COMPREPLY one entry per line. The number of spaces
    // gives the index of the last word: "protowright-cli get dam" has two, so COMP_CWORD is 2,
    // which is dam. Words therefore need exactly one space between them, and a single quote in the
    // line would end the bash -c argument.
    auto complete = [&](const std::string& line, const std::string& current) {
        const std::string command =
            "bash -c 'source \"" + file + "\"; COMP_WORDS=(" + line +
            "); COMP_CWORD=" + std::to_string(std::count(line.begin(), line.end(), ' ')) +
            "; _protowright_cli; printf \"%s\\n\" \"${COMPREPLY[@]}\"' 2>&1";
        (void)current;
        return runShell(command).text;
    };
    // The line break in each search makes sure that the offered word ends there, so a longer one
    // that merely begins the same does not count.
    EXPECT_NE(complete("protowright-cli ex", "ex").find("export\n"), std::string::npos);
    EXPECT_NE(complete("protowright-cli get dam", "dam").find("damage.type\n"), std::string::npos);
    EXPECT_NE(complete("protowright-cli set --dr", "--dr").find("--dry-run\n"), std::string::npos);
    EXPECT_NE(complete("protowright-cli list --wh", "--wh").find("--where\n"), std::string::npos);
    // After --sort a word with a leading minus is a field with its sign, not an option, and the
    // minus has to stay in what is offered.
    EXPECT_NE(complete("protowright-cli list d --sort -pri", "-pri").find("-price\n"),
              std::string::npos);
    // After --where the same list of fields is offered, this time without a sign.
    EXPECT_NE(complete("protowright-cli list d --where we", "we").find("weight\n"),
              std::string::npos);
}

} // namespace
