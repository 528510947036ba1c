/*
 * Runs pw::createItem against real files in a temporary folder and checks the bytes it leaves
 * behind. A call takes a source record, a name, a description and a NewItemPlaces, which says
 * where the list and the texts are read and saved. It touches three things together: a line in the
 * .lst, a new .pro file and entries in the message file. The fixture sets up loose files, and two
 * tests start from a list inside an archive instead. The last test blocks one write at a time to
 * check that nothing is left half done.
 */
#include "item/NewItem.h"

#include "common/ArchiveWriter.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemBytes.h"
#include "support/ErrorOf.h"
#include "support/PrototypeFixtures.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pw::FieldId;
using pw::fieldSpec;

const std::string kMessages = "{100}{}{Knife}\r\n{101}{}{Sharp.}\r\n";

// The 0x11 filler makes a stray write visible, which zeros could hide. Byte 35 is the low byte of
// the item's kind; kind 1 has a record of 57 + 8 = 65 bytes, so the length fits.
std::string sourceItem() {
    std::string bytes(57 + 8, '\x11');
    bytes[0] = 0; // an item's type
    bytes[35] = 1;
    return bytes;
}

class NewItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // places() sets makeFolders to false, so the folder for the new .pro has to exist before
        // createItem runs.
        std::filesystem::create_directories(pw::toFsPath(dir.file("items")));
        msg = dir.write("pro_item.msg", kMessages);
    }
    // The archive cache lives outside the fixture, so it is emptied here, before dir is destroyed,
    // and no test starts with an archive another one opened.
    void TearDown() override { pw::clearArchiveCache(); }

    // The list and the message file are each given twice, once to read and once to save, so by
    // default both are changed in place.
    pw::NewItemPlaces places(const std::string& list) const {
        return {dir.file("items"), list, list, msg, msg, false};
    }
    std::int64_t field(const std::string& file, FieldId id) const {
        return pw::readFieldValue(TempDir::read(file), fieldSpec(id));
    }

    TempDir dir;
    std::string msg;
};

// One line more in the list, in its own style; one file whose ID is its line
// number; two lines more in pro_item.msg; every other byte stays.
TEST_F(NewItemTest, AddsOneLineOneFileAndTwoEntries) {
    const struct {
        const char* what;
        std::string list;
        std::string after;
    } cases[] = {
        {"CRLF, final break", "a.pro\r\nb.pro ; old\r\n",
         "a.pro\r\nb.pro ; old\r\n00000003.pro\r\n"},
        {"LF, final break", "a.pro\nb.pro\n", "a.pro\nb.pro\n00000003.pro\n"},
        {"no final break", "a.pro\r\nb.pro", "a.pro\r\nb.pro\r\n00000003.pro"},
        {"empty line counts", "a.pro\n\n", "a.pro\n\n00000003.pro\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("pro_item.msg", kMessages);
        // The cases share one folder. A file left by the previous case would make 00000003.pro a
        // taken name, and the new file would get a higher number.
        std::filesystem::remove(pw::toFsPath(dir.file("items/00000003.pro")));
        const std::string list = dir.write("items/items.lst", c.list);
        const pw::NewItem made = pw::createItem(sourceItem(), "Dagger", "Short.", places(list));
        EXPECT_EQ(made.file, dir.file("items/00000003.pro"));
        EXPECT_EQ(made.id, 3);
        EXPECT_EQ(made.textId, 300);
        EXPECT_EQ(TempDir::read(list), c.after);
        EXPECT_EQ(TempDir::read(msg), kMessages + "{300}{}{Dagger}\r\n{301}{}{Short.}\r\n");
        EXPECT_EQ(field(made.file, FieldId::ItemId), 3);
        EXPECT_EQ(field(made.file, FieldId::TextId), 300);
        // The expected bytes are the source with just the two IDs replaced, so a change to any
        // other byte of the copy fails the comparison.
        std::string expected = sourceItem();
        pw::writeFieldValue(expected, fieldSpec(FieldId::ItemId), 3);
        pw::writeFieldValue(expected, fieldSpec(FieldId::TextId), 300);
        EXPECT_EQ(TempDir::read(made.file), expected);
    }
}

TEST_F(NewItemTest, TakenNamesAndTextIdsAreSkipped) {
    const std::string list = dir.write("items/items.lst", "a.pro\r\n00000003.PRO\r\n");
    dir.write("items/00000004.pro", "someone else's");
    dir.write("pro_item.msg", kMessages + "{300}{}{Taken}\r\n{401}{}{Also taken}\r\n");
    // The list has two lines, so the ID is 3 whatever the file is called. Name 3 is taken in the
    // list, in another letter case, and name 4 on disk, which leaves 00000005.pro. Text 300 is
    // taken, and 400 fails because its description entry, 401, is in use, which leaves 500.
    const pw::NewItem made = pw::createItem(sourceItem(), "Dagger", "", places(list));
    EXPECT_EQ(made.id, 3);
    EXPECT_EQ(made.file, dir.file("items/00000005.pro"));
    EXPECT_EQ(made.textId, 500);
    EXPECT_EQ(TempDir::read(dir.file("items/00000004.pro")), "someone else's");
}

// A list only inside an archive is written, with its new line, to the loose
// folder; the archive stays as it was.
TEST_F(NewItemTest, AListInsideAnArchiveGoesToTheLooseFolder) {
    pw::ArchiveWriter writer;
    writer.compressed("proto\\items\\items.lst", "a.pro\n");
    const std::string archive = dir.write("master.dat", writer.bytes());
    const std::string before = TempDir::read(archive);
    // The path runs through the archive file into its folders. Reading still goes there, while the
    // lines below redirect the saving; makeFolders is needed because data/proto/items does not
    // exist yet.
    pw::NewItemPlaces where = places(archive + pw::kPathSeparator + "proto" + pw::kPathSeparator +
                                     "items" + pw::kPathSeparator + "items.lst");
    where.itemsFolder = dir.file("data/proto/items");
    where.listSaveFile = dir.file("data/proto/items/items.lst");
    where.makeFolders = true;
    const pw::NewItem made = pw::createItem(sourceItem(), "Dagger", "Short.", where);
    EXPECT_EQ(made.id, 2);
    EXPECT_EQ(TempDir::read(where.listSaveFile), "a.pro\n00000002.pro\n");
    EXPECT_EQ(pw::pathKind(made.file), pw::PathKind::File);
    EXPECT_EQ(TempDir::read(archive), before);
}

// A creature made from an archive's proto/critters goes to the loose
// proto/critters beside the archive, through the archive's critters.lst.
TEST_F(NewItemTest, ACreatureInsideAnArchiveGoesToTheLooseCrittersFolder) {
    pw::ArchiveWriter writer;
    writer.compressed("proto\\critters\\critters.lst", "a.pro\r\n");
    const std::string archive = dir.write("master.dat", writer.bytes());
    const std::string crit = dir.write("pro_crit.msg", "{100}{}{Rat}\r\n");
    const std::string sep = pw::kPathSeparator;
    // Unlike the test above, this one lets folderNewItemPlaces work out the loose paths from the
    // archive folder and the record type.
    const pw::NewItemPlaces where = pw::folderNewItemPlaces(
        archive + sep + "proto" + sep + "critters", crit, pw::kCritterRecord);
    EXPECT_EQ(where.itemsFolder, dir.file("data/proto/critters"));
    const pw::NewItem made = pw::createItem(
        prototype(pw::kCritterRecord, {{"id", 1}, {"textId", 100}}), "Big Rat", "", where);
    EXPECT_EQ(made.file, dir.file("data/proto/critters/00000002.pro"));
    EXPECT_EQ(TempDir::read(dir.file("data/proto/critters/critters.lst")),
              "a.pro\r\n00000002.pro\r\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("data/proto/items")));
}

#ifndef _WIN32
// A failure writing any one of the three files leaves all three as they were.
TEST_F(NewItemTest, AFailedWriteLeavesAllThreeFiles) {
    const std::string list = dir.write("items/items.lst", "a.pro\n");
    for (const char* blocked : {"list", "messages", "item"}) {
        SCOPED_TRACE(blocked);
        pw::NewItemPlaces where = places(list);
        std::string unwritable;
        if (std::string(blocked) == "list")
            unwritable = list;
        else if (std::string(blocked) == "messages")
            unwritable = msg;
        // Read-only still lets createItem read the file, so the failure comes at the write. The
        // item case instead names a folder that does not exist, with makeFolders false.
        if (!unwritable.empty())
            std::filesystem::permissions(pw::toFsPath(unwritable),
                                         std::filesystem::perms::owner_read);
        if (std::string(blocked) == "item")
            where.itemsFolder = dir.file("nowhere");
        EXPECT_NE(errorOf([&] { pw::createItem(sourceItem(), "Dagger", "Short.", where); }),
                  "no error");
        // Write permission comes back before the next pass, so that each pass has a single blocked
        // file.
        if (!unwritable.empty())
            std::filesystem::permissions(pw::toFsPath(unwritable),
                                         std::filesystem::perms::owner_all);
        EXPECT_EQ(TempDir::read(list), "a.pro\n");
        EXPECT_EQ(TempDir::read(msg), kMessages);
        EXPECT_EQ(pw::pathKind(dir.file("items/00000002.pro")), pw::PathKind::None);
    }
    EXPECT_EQ(errorOf([&] { pw::createItem(sourceItem(), "Dag{ger}", "", places(list)); }),
              "The name may not hold \"{\" or \"}\": pro_item.msg would end the text there");
}
#endif

} // namespace
