/*
 * Runs the check command on a folder of items and compares its exit code and both output streams
 * exactly. The fixture starts each test from two items and a list that raise no complaint, and a
 * test then adds what should be reported. Findings go to standard output as lines or JSON with
 * exit code 1, while a check that cannot be carried out reports on the error stream.
 */
#include "CliFixture.h"

namespace {

class CheckTest : public CliFixture {
  protected:
    // Two items the game loads as meant.
    void SetUp() override {
        CliFixture::SetUp();
        // The list and the files have to agree: a name without a file, or a file without a name,
        // would be a finding in every test.
        item("items.lst", "00000001.pro\r\n00000002.pro\r\n");
        item("00000001.pro",
             makeItem(3,
                      {{"itemId", 1}, {"textId", 100}, {"ammo.calibre", 7}, {"ammo.default", 2}}));
        item("00000002.pro", makeItem(4, {{"itemId", 2}, {"textId", 200}, {"calibre", 12}}));
    }
};

// Silence is the sign of success for lines, but JSON still prints an empty array so that its
// reader gets a valid document.
TEST_F(CheckTest, ACleanFolderSaysNothing) {
    Run run = cli({"check", dir.file("items")});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "");
    Run json = cli({"check", dir.file("items"), "--json"});
    EXPECT_EQ(json.code, 0);
    EXPECT_EQ(json.out, "[]\n");
}

// What a save killed before its rename left is named; the next save removes it.
TEST_F(CheckTest, NamesWhatAKilledSaveLeft) {
#ifdef _WIN32
    // Windows names its temporary files so; its process IDs are multiples of 4.
    const std::string left = "00000001.pro.pw-4194303-1.tmp"; // a process that cannot run
#else
    const std::string left = ".00000001.pro.pw-4194303-Ab3dE9"; // a process that cannot run
#endif
    item(left, "half an item");
    const Run run = cli({"check", dir.file("items")});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, left + ": a temporary file left by a save that was cut short; the next "
                              "save into this folder removes it\n");
    // Saving any item in the folder is enough to clear the leftover, and the check that follows is
    // clean again.
    ASSERT_EQ(cli({"set", dir.file("items/00000001.pro"), "price=3"}).code, 0);
    EXPECT_FALSE(std::filesystem::exists(dir.file("items/" + left)));
    EXPECT_EQ(cli({"check", dir.file("items")}).code, 0);
}

TEST_F(CheckTest, NamesEachProblemAsLinesOrJson) {
    // Three separate faults: a listed file that is missing, a text ID without a name, and a file
    // the list leaves out. The stray item uses the valid text ID 100, so it raises just one
    // finding.
    item("items.lst", "00000001.pro\r\n00000002.pro\r\n00000003.pro\r\n");
    item("00000002.pro", makeItem(4, {{"itemId", 2}, {"textId", 900}, {"calibre", 12}}));
    item("stray.pro", makeItem(5, {{"textId", 100}}));

    Run lines = cli({"check", dir.file("items")});
    EXPECT_EQ(lines.code, 1);
    EXPECT_EQ(lines.err, "");
    EXPECT_EQ(lines.out, "items.lst line 3: names \"00000003.pro\", which is not in the folder\n"
                         "00000002.pro: textId: text ID 900 has no name in pro_item.msg\n"
                         "stray.pro: items.lst does not name it: the game will not load it\n");

    // The same findings in the same order. A field that does not apply is null rather than left
    // out: the line belongs to items.lst, the field to an item.
    Run json = cli({"check", "--json", dir.file("items")});
    EXPECT_EQ(json.code, 1);
    EXPECT_EQ(json.out, "[\n"
                        "  {\"file\": \"items.lst\", \"line\": 3, \"field\": null, \"message\": "
                        "\"names \\\"00000003.pro\\\", which is not in the folder\"},\n"
                        "  {\"file\": \"00000002.pro\", \"line\": null, \"field\": \"textId\", "
                        "\"message\": \"text ID 900 has no name in pro_item.msg\"},\n"
                        "  {\"file\": \"stray.pro\", \"line\": null, \"field\": null, \"message\": "
                        "\"items.lst does not name it: the game will not load it\"}\n"
                        "]\n");

    // Without names the text files are not read, even when they are gone.
    std::filesystem::remove_all(pw::toFsPath(dir.file("files")));
    // The text ID finding disappears because it needs the names; the two about the list remain.
    Run bare = cli({"--no-names", "check", dir.file("items")});
    EXPECT_EQ(bare.code, 1);
    EXPECT_EQ(bare.out, "items.lst line 3: names \"00000003.pro\", which is not in the folder\n"
                        "stray.pro: items.lst does not name it: the game will not load it\n");
    // With names wanted, the missing text file is an error of its own.
    Run named = cli({"check", dir.file("items")});
    EXPECT_EQ(named.code, 1);
    EXPECT_NE(named.err.find("pro_item.msg"), std::string::npos) << named.err;
}

TEST_F(CheckTest, AFolderThatIsNotThereFails) {
    Run run = cli({"check", dir.file("nowhere")});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.out, "");
    EXPECT_EQ(run.err, "Cannot open folder \"" + dir.file("nowhere") + "\". It does not exist\n");
    // No folder given is a usage error, told apart from a failed check by code 2.
    EXPECT_EQ(cli({"check"}).code, 2);
}

} // namespace
