// Items, listings and where edits go, for items read from a data archive.
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemImage.h"
#include "item/ItemListing.h"
#include "item/MergedListing.h"
#include "item/SaveLocation.h"
#include "settings/SettingsStore.h"
#include "support/ArchiveBuilder.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"
#include "text/MessageEdit.h"
#include "text/TextFile.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>

using archive_test::ArchiveBuilder;

namespace {

// An item of `length` bytes with text ID `textId`, kind code `kind` and
// bytes that differ from offset to offset.
std::string itemBytes(std::int32_t textId, int kind, std::size_t length, unsigned salt) {
    std::string bytes(length, '\0');
    // 37 is odd, so 256 neighbouring offsets get 256 different values, and a shifted or swapped
    // byte shows up in a comparison. With salt 1 the first bytes are 12, 49 and 86; another salt
    // gives another file of the same length.
    for (std::size_t i = 0; i < length; ++i)
        bytes[i] = static_cast<char>((i * 37 + 11 + salt) & 0xFF);
    auto u = static_cast<std::uint32_t>(textId);
    // The text ID is stored with its highest byte first at offsets 4 to 7: 300 becomes 00 00 01
    // 2C. It overwrites the pattern, so the length must be at least 8.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<char>((u >> (24 - 8 * i)) & 0xFF);
    // Written after the pattern, which would otherwise leave a random kind here. The length asked
    // for must reach beyond this offset.
    bytes[pw::kKindCodeOffset] = static_cast<char>(kind);
    return bytes;
}

// An item's text ID selects its name line, and the line numbered one higher holds its second text.
// 300 has no such second line.
const std::string kMessages = "{100}{}{Rusty Pipe Wrench}\r\n{101}{}{Heavy.}\r\n"
                              "{200}{}{Leather Vest}\r\n{201}{}{Smells of rain.}\r\n"
                              "{300}{}{Pebble Shells}\r\n";

// A game folder: master.dat with items (stored, compressed, flagged wrongly,
// names in both cases) and pro_item.msg, and the same files unpacked.
class ArchivedItemTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // Items 1 and 4 share text ID 100 and so the same name, which leaves only the file name to
        // tell their list entries apart.
        items = {
            {"00000001.pro", itemBytes(100, 3, 122, 1)},
            {"00000002.PRO", itemBytes(200, 0, 129, 2)},
            {"00000003.pro", itemBytes(300, 4, 81, 3)},
            {"00000004.pro", itemBytes(100, 6, 57, 4)},
        };
        // The entries mix the ways an archive can hold a file with both spellings of the folders,
        // so every test that walks all items covers these cases. readme.txt lies in the item
        // folder to show that listings leave it out.
        ArchiveBuilder builder;
        builder.stored("proto\\items\\" + items[0].first, items[0].second)
            .compressed("PROTO\\ITEMS\\" + items[1].first, items[1].second)
            .flaggedButStored("proto\\items\\" + items[2].first, items[2].second)
            .compressed("proto\\items\\" + items[3].first, items[3].second)
            .stored("proto\\items\\readme.txt", "not an item")
            .compressed("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG", kMessages);
        archive = dir.write("master.dat", builder.bytes());
        std::filesystem::create_directories(pw::toFsPath(dir.file("unpacked/items")));
        for (const auto& [name, bytes] : items)
            dir.write("unpacked/items/" + name, bytes);
        looseMsg = dir.write("unpacked/pro_item.msg", kMessages);
    }
    // Builds a path that runs on through the archive file as if it were a folder, with the
    // platform's separator. Tests write the inner part with forward slashes on every system.
    std::string inside(const std::string& inner) const {
        std::string path = archive;
        std::size_t start = 0;
        // The bound includes the size itself so that the last part, which no slash ends, is added
        // too. For "proto/items" the parts are added at i = 5 and i = 11.
        for (std::size_t i = 0; i <= inner.size(); ++i)
            if (i == inner.size() || inner[i] == '/') {
                path += pw::kPathSeparator + inner.substr(start, i - start);
                start = i + 1;
            }
        return path;
    }
    std::string archivedItems() const { return inside("proto/items"); }
    // The archive holds this file under capital letters, so each use of this path also depends on
    // lookups that ignore case.
    std::string archivedMsg() const { return inside("text/english/game/pro_item.msg"); }

    TempDir dir;
    std::string archive, looseMsg;
    std::vector<std::pair<std::string, std::string>> items;
};

TEST_F(ArchivedItemTest, AnItemReadFromTheArchiveEqualsItsUnpackedCopy) {
    for (const auto& [name, bytes] : items) {
        SCOPED_TRACE(name);
        pw::ItemImage archived, unpacked;
        archived.loadItem(pw::joinPath(archivedItems(), name));
        unpacked.loadItem(dir.file("unpacked/items/" + name));
        EXPECT_EQ(archived.itemKind, unpacked.itemKind);
        // Saved unchanged to the save folder, it is the archived bytes.
        auto where = pw::findArchive(archived.itemFile);
        ASSERT_TRUE(where);
        const std::string loose = pw::looseItemPath(*where, "");
        // The test makes the target folder itself before storing. An empty save folder means the
        // default one beside the archive, the same one looseItemPath has just used.
        std::filesystem::create_directories(pw::toFsPath(pw::defaultArchivedItemsFolder(archive)));
        // storeItem writes to whatever itemFile names, so changing it redirects the save out of
        // the archive.
        archived.itemFile = loose;
        archived.storeItem();
        EXPECT_EQ(TempDir::read(loose), bytes);
        EXPECT_EQ(loose, dir.file("data/proto/items/" + name));
    }
}

// itemFile still points into the archive here, so the store must throw. Comparing the whole
// archive before and after shows that nothing was written before the refusal.
TEST_F(ArchivedItemTest, StoringAnItemIntoTheArchiveIsRefused) {
    const std::string before = TempDir::read(archive);
    pw::ItemImage image;
    image.loadItem(pw::joinPath(archivedItems(), "00000001.pro"));
    EXPECT_EQ(errorOf([&] { image.storeItem(); }),
              "The archive \"" + archive + "\" is read-only: save the file to a folder outside it");
    EXPECT_EQ(TempDir::read(archive), before);
}

TEST_F(ArchivedItemTest, TheListingOfAnArchivedFolderEqualsTheUnpackedOne) {
    // The names are compared unsorted, so their order counts here. The capital .PRO is taken as an
    // item file and keeps its spelling.
    auto names = pw::itemFileNames(archivedItems());
    EXPECT_EQ(names, (std::vector<std::string>{"00000001.pro", "00000002.PRO", "00000003.pro",
                                               "00000004.pro"}));
    EXPECT_EQ(pw::countItemFiles(archivedItems()), 4u);
    EXPECT_EQ(pw::countItemFiles(inside("PROTO/Items")), 4u);
    // A folder the archive does not have counts as empty and is not an error, unlike a damaged
    // archive.
    EXPECT_EQ(pw::countItemFiles(inside("proto/nowhere")), 0u);

    // Sorts the texts, so the two listings are compared by content and not by the order each
    // source yields. After sorting, "Leather Vest" comes before "Pebble Shells" and "Rusty Pipe
    // Wrench".
    auto texts = [](std::vector<pw::ItemListEntry> entries) {
        std::vector<std::string> out;
        for (const auto& e : entries)
            out.push_back(e.text);
        std::sort(out.begin(), out.end());
        return out;
    };
    auto fromArchive = texts(pw::listItemFiles(archivedItems(), archivedMsg(), false));
    EXPECT_EQ(fromArchive, texts(pw::listItemFiles(dir.file("unpacked/items"), looseMsg, false)));
    EXPECT_EQ(fromArchive[0], "Leather Vest - 00000002.PRO");
}

TEST_F(ArchivedItemTest, ADamagedArchiveIsAnErrorOfTheListing) {
    // Five bytes, which is the count the message must give. The error has to come through both for
    // a path inside the archive and for the archive itself, and must not turn into an empty list.
    const std::string damaged = dir.write("damaged.dat", "short");
    const std::string message =
        "Damaged archive \"" + damaged + "\": the file is too short to be an archive (5 bytes)";
    EXPECT_EQ(errorOf([&] { pw::itemFileNames(damaged + pw::kPathSeparator + "proto"); }), message);
    EXPECT_EQ(errorOf([&] { pw::countItemFiles(damaged); }), message);
}

TEST_F(ArchivedItemTest, TheMergedListingLetsLooseFilesWinAndMarksEach) {
    const std::string loose = dir.file("data/proto/items");
    std::filesystem::create_directories(pw::toFsPath(loose));
    // Text ID 100 where the archived copy has 200, so the name in the listing tells which of the
    // two files was read.
    const std::string override2 = itemBytes(100, 0, 129, 9);
    dir.write("data/proto/items/00000002.pro", override2); // the archive has 00000002.PRO
    dir.write("data/proto/items/00000009.pro", itemBytes(300, 4, 81, 9));

    // Four archived items and two loose ones make five entries, because 00000002 is in both places
    // and matches despite the different case of its ending.
    auto files = pw::mergedItemFiles(loose, archivedItems());
    std::vector<std::string> described;
    for (const auto& f : files)
        described.push_back(f.fileName + (f.archived ? " archived" : " loose"));
    std::sort(described.begin(), described.end());
    EXPECT_EQ(described, (std::vector<std::string>{"00000001.pro archived", "00000002.pro loose",
                                                   "00000003.pro archived", "00000004.pro archived",
                                                   "00000009.pro loose"}));
    for (const auto& f : files)
        EXPECT_EQ(f.path, pw::joinPath(f.archived ? archivedItems() : loose, f.fileName));

    auto entries = pw::listMergedItemFiles(loose, archivedItems(), archivedMsg(), false);
    ASSERT_EQ(entries.size(), files.size());
    for (const auto& e : entries) {
        SCOPED_TRACE(e.entry.fileName);
        if (e.entry.fileName == "00000002.pro") {
            EXPECT_FALSE(e.archived);
            EXPECT_EQ(e.entry.text, "Rusty Pipe Wrench - 00000002.pro"); // the loose copy's name
        }
        if (e.entry.fileName == "00000003.pro") {
            EXPECT_TRUE(e.archived);
            EXPECT_EQ(e.entry.text, "Pebble Shells - 00000003.pro");
        }
    }
    // With names switched off by the last argument and no message file there, the listing still
    // works and shows bare file names.
    auto bare = pw::listMergedItemFiles(loose, archivedItems(), dir.file("absent.msg"), true);
    for (const auto& e : bare)
        EXPECT_EQ(e.entry.text, e.entry.fileName);

    // Either folder may be missing.
    EXPECT_EQ(pw::mergedItemFiles(dir.file("nowhere"), archivedItems()).size(), 4u);
    EXPECT_EQ(pw::mergedItemFiles(loose, inside("nowhere")).size(), 2u);
}

// Nothing is created under these folders, so the expected results come from the text of the paths
// alone.
TEST(SaveLocation, ItemsGoToTheSaveFolderOrBesideTheArchive) {
    const std::string sep = pw::kPathSeparator;
    const std::string game = sep + "games" + sep + "dusk2";
    const pw::ArchivePath item{game + sep + "master.dat", "proto\\items\\00000007.PRO"};
    EXPECT_EQ(pw::defaultArchivedItemsFolder(item.archive),
              game + sep + "data" + sep + "proto" + sep + "items");
    EXPECT_EQ(pw::looseItemPath(item, ""),
              game + sep + "data" + sep + "proto" + sep + "items" + sep + "00000007.PRO");
    const std::string mod = sep + "mods" + sep + "mine";
    EXPECT_EQ(pw::looseItemPath(item, mod), mod + sep + "00000007.PRO");
    // A separator at the end of the save folder is not doubled.
    EXPECT_EQ(pw::looseItemPath(item, mod + sep), mod + sep + "00000007.PRO");
    EXPECT_EQ(pw::looseItemPath({item.archive, "proto/items/00000001.pro"}, mod),
              mod + sep + "00000001.pro");
    // An archive named without a folder gives a relative path, with no separator in front.
    EXPECT_EQ(pw::defaultArchivedItemsFolder("master.dat"), "data" + sep + "proto" + sep + "items");

    // Another kind's prototypes go to their own kind's folder, which the
    // folder inside the archive names; any other folder holds items.
    const std::string data = game + sep + "data" + sep + "proto" + sep;
    // The inner path may name a file, a folder with a slash at its end, or a bare folder.
    // "proto/tiles" is therefore read as the folder itself and not as a file in proto, and a
    // folder outside the known layout falls back to items.
    const struct {
        const char* inner;
        std::string folder;
    } kinds[] = {
        {"PROTO\\CRITTERS\\00000002.PRO", data + "critters"},
        {"proto/scenery/00000001.pro", data + "scenery"},
        {"proto/misc/", data + "misc"},
        {"proto/tiles", data + "tiles"},
        {"stuff/00000001.pro", data + "items"},
    };
    for (const auto& k : kinds) {
        SCOPED_TRACE(k.inner);
        EXPECT_EQ(pw::archivedItemsSaveFolder({item.archive, k.inner}, ""), k.folder);
    }
    EXPECT_EQ(pw::looseItemPath({item.archive, "PROTO\\CRITTERS\\00000002.PRO"}, ""),
              data + "critters" + sep + "00000002.PRO");
}

TEST(SaveLocation, TextFilesGoToTheMatchingTextFolder) {
    const std::string sep = pw::kPathSeparator;
    const std::string game = sep + "games" + sep + "dusk2";
    // Unlike the prototype folders, which are always written in lower case, the text folders keep
    // the spelling the archive uses for them.
    const pw::ArchivePath msg{game + sep + "master.dat", "TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG"};
    const std::string textFolder = sep + "text" + sep + "english" + sep + "game";
    const std::string textFolderAsArchived = sep + "TEXT" + sep + "ENGLISH" + sep + "GAME";
    // The default: the mod's data folder beside the archive.
    EXPECT_EQ(pw::looseTextFolder(msg, ""), game + sep + "data" + textFolderAsArchived);
    EXPECT_EQ(pw::looseTextFile(msg, ""),
              game + sep + "data" + textFolderAsArchived + sep + "PRO_ITEM.MSG");
    // A save folder in the usual layout: the text goes below the same data folder.
    const std::string mod = sep + "mods" + sep + "mine";
    // A save folder that ends in proto and items, in whatever case, loses these two parts:
    // "mine/Proto/ITEMS" leads to "mine", and the text folders are added there.
    EXPECT_EQ(pw::looseTextFolder(msg, mod + sep + "Proto" + sep + "ITEMS"),
              mod + textFolderAsArchived);
    EXPECT_EQ(pw::looseTextFolder(msg, mod + sep + "proto" + sep + "items" + sep),
              mod + textFolderAsArchived);
    // Any other save folder: the text goes where the game looks.
    EXPECT_EQ(pw::looseTextFolder(msg, mod), game + sep + "data" + textFolderAsArchived);
    const pw::ArchivePath lower{msg.archive, "text/english/game/pro_item.msg"};
    EXPECT_EQ(pw::looseTextFolder(lower, ""), game + sep + "data" + textFolder);
}

TEST_F(ArchivedItemTest, TheLooseMessageFileStartsAsTheArchivesCopy) {
    auto where = pw::findArchive(archivedMsg());
    ASSERT_TRUE(where);
    const std::string loose = pw::looseTextFile(*where, "");
    // As long as no loose copy exists, the archived path comes back unchanged, so callers can pass
    // the result straight to a read.
    EXPECT_EQ(pw::preferLoose(loose, archivedMsg()), archivedMsg());
    // Returns true only when it made the copy. The text folders do not exist yet at this point,
    // and the test does not create them.
    ASSERT_TRUE(pw::copyOutOfArchive(archivedMsg(), loose));
    EXPECT_EQ(TempDir::read(loose), kMessages);
    EXPECT_EQ(pw::preferLoose(loose, archivedMsg()), loose);

    // Then the save rules change the name lines of the loose copy only.
    const pw::MessageChange rename[] = {{"200", "Oiled Vest", "name"}};
    pw::writeTextFile(loose, pw::editMessages(pw::readTextFile(loose), rename));
    std::string expected = kMessages;
    // 12 is the length of "Leather Vest". Everything else, line ends included, must stay byte for
    // byte as it was.
    expected.replace(expected.find("Leather Vest"), 12, "Oiled Vest");
    EXPECT_EQ(TempDir::read(loose), expected);
    EXPECT_EQ(pw::readFile(archivedMsg()), kMessages);

    // Only the first time: the loose copy is never overwritten from the archive.
    EXPECT_FALSE(pw::copyOutOfArchive(archivedMsg(), loose));
    EXPECT_EQ(TempDir::read(loose), expected);
}

// Both errors start with the file concerned, the source when reading fails and the target when
// writing fails, followed by the reason.
TEST_F(ArchivedItemTest, CopyingOutNamesWhatFails) {
    const std::string missing = inside("text/english/game/absent.msg");
    EXPECT_EQ(errorOf([&] { pw::copyOutOfArchive(missing, dir.file("out/absent.msg")); }),
              "Cannot open file \"" + missing + "\". File not found");
    const std::string intoArchive = inside("text/copy.msg");
    EXPECT_EQ(errorOf([&] { pw::copyOutOfArchive(archivedMsg(), intoArchive); }),
              "Cannot write file \"" + intoArchive + "\". The archive \"" + archive +
                  "\" is read-only: save the file to a folder outside it");
}

TEST_F(ArchivedItemTest, ReadsAndWritesOfArchivedFilesGoToTheirLooseCopies) {
    // An item from the archive is saved beside it, in a folder made for it.
    const std::string item = inside("proto/items/00000001.pro");
    const std::string looseItem = dir.file("data/proto/items/00000001.pro");
    // The call makes the folder and returns the path, but writes no item there, so the caller
    // still has to store it.
    EXPECT_EQ(pw::itemFileToWrite(item, ""), looseItem);
    EXPECT_TRUE(std::filesystem::is_directory(pw::toFsPath(dir.file("data/proto/items"))));
    EXPECT_EQ(pw::itemFileToWrite(item, dir.file("mine")), dir.file("mine/00000001.pro"));
    EXPECT_TRUE(std::filesystem::is_directory(pw::toFsPath(dir.file("mine"))));
    // Never over a loose copy made before, which may hold edits.
    const std::string earlier = dir.write("mine/00000001.PRO", "edited");
    EXPECT_EQ(errorOf([&] { pw::itemFileToWrite(item, dir.file("mine")); }),
              "A loose copy of this item is there already, and the game reads it instead of the "
              "archive's. Open that file to change the item");
    EXPECT_EQ(TempDir::read(earlier), "edited");

    // Loose files stay where they are, and nothing is made for them.
    const std::string plainItem = dir.file("unpacked/items/00000001.pro");
    // The folder elsewhere does not exist, and the checks below make sure that asking for a path
    // to read or write has not created it.
    const std::string plainMsg = dir.file("elsewhere/pro_item.msg");
    EXPECT_EQ(pw::itemFileToWrite(plainItem, dir.file("unused")), plainItem);
    EXPECT_EQ(pw::textFileToRead(plainMsg, ""), plainMsg);
    EXPECT_EQ(pw::textFileToWrite(plainMsg, ""), plainMsg);
    EXPECT_FALSE(std::filesystem::exists(pw::toFsPath(dir.file("unused"))));
    EXPECT_FALSE(std::filesystem::exists(pw::toFsPath(dir.file("elsewhere"))));

    // A text file is read from the archive until its loose copy exists, which
    // the first write makes from the archive's bytes.
    // The loose copy is spelt as the path names the archived file.
    const std::string looseMsg = dir.file("data/text/english/game/pro_item.msg");
    pw::TextFilePaths paths;
    paths.proItemMsgFile = archivedMsg();
    paths.protoMsgFile = plainMsg;
    // Changes the paths in place. No loose copy exists yet, so this first call leaves the archived
    // path alone; the same call after the write below switches it to the loose file.
    pw::preferLooseTextFiles(paths, "");
    EXPECT_EQ(paths.proItemMsgFile, archivedMsg());
    EXPECT_EQ(pw::textFileToWrite(archivedMsg(), ""), looseMsg);
    EXPECT_EQ(TempDir::read(looseMsg), kMessages);
    EXPECT_EQ(pw::textFileToRead(archivedMsg(), ""), looseMsg);
    pw::preferLooseTextFiles(paths, "");
    EXPECT_EQ(paths.proItemMsgFile, looseMsg);
    EXPECT_EQ(paths.protoMsgFile, plainMsg);

    // A save folder of the usual layout takes the text files below its data folder.
    const std::string mod = dir.file("mod/proto/items");
    // The loose copy made above lies in the default data folder. With this save folder the text
    // belongs below mod, where there is none yet, so reading goes back to the archive until the
    // write makes a second copy.
    EXPECT_EQ(pw::textFileToRead(archivedMsg(), mod), archivedMsg());
    EXPECT_EQ(pw::textFileToWrite(archivedMsg(), mod),
              dir.file("mod/text/english/game/pro_item.msg"));
}

} // namespace
