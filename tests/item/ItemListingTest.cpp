/*
 * Checks how an item folder is listed: which entries count as items, what text stands for them and
 * in which order they come. Tests fill a temporary folder with small hand-made files, list it, and
 * compare the result with fixed texts or with a second way to the same answer, such as a plain
 * directory walk or a read of one file at a time. The fixture makes the folder and the message
 * file before a test runs; the tests add the items they need. Since the file system decides the
 * enumeration order, tests either sort both sides or compare two walks of an unchanged folder.
 */
#include "item/ItemListing.h"
#include "common/Error.h"
#include "common/NumberText.h"
#include "item/FolderListing.h"
#include "support/ArchiveBuilder.h"
#include "support/ErrorOf.h"
#include "text/MessageFile.h"

#include "support/LongFolder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>

using archive_test::ArchiveBuilder;
using pw::ItemListEntry;
using pw::ItemListing;

namespace {

// The first `length` bytes of an item file whose text ID is `textId`; the
// other bytes are not zero, so that a read of the wrong bytes shows.
std::string itemHead(std::int32_t textId, std::size_t length = 129) {
    // The buffer has at least 8 bytes so that the four of the text ID fit even when a shorter head
    // is asked for; the resize below then cuts it, so a length of 7 keeps three of the four.
    std::string bytes(std::max<std::size_t>(length, 8), '\x5A');
    bytes[0] = 0; // an item's type
    // Unsigned, so that the shifts work on the bit pattern: -100 becomes 0xFFFFFF9C and is stored
    // as FF FF FF 9C.
    auto u = static_cast<std::uint32_t>(textId);
    // Highest byte first, at offsets 4 to 7: for 200 the shifts by 24, 16, 8 and 0 give 00 00 00
    // C8.
    for (int i = 0; i < 4; ++i)
        bytes[4 + i] = static_cast<char>((u >> (24 - 8 * i)) & 0xFF);
    bytes.resize(length);
    return bytes;
}

// Takes a copy, so the caller's list keeps its enumeration order. The order is by bytes: a dot
// before digits, capitals before small letters.
std::vector<std::string> sorted(std::vector<std::string> v) {
    std::sort(v.begin(), v.end());
    return v;
}

std::vector<std::string> textsOf(const std::vector<ItemListEntry>& entries) {
    std::vector<std::string> texts;
    for (const auto& e : entries)
        texts.push_back(e.text);
    return texts;
}

// An item folder with every kind of entry the pattern meets, and a message file.
class ItemListingTest : public ::testing::Test {
  protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.file("items"));
        msgFile = dir.write("pro_item.msg", "{100}{}{Rusty Pipe Wrench}\r\n{101}{}{Heavy.}\r\n"
                                            "{200}{}{Leather Vest}\r\n{-100}{}{Minus}\r\n");
    }
    // A second call with the same name has to replace the bytes, as the name mode test writes
    // 00000001.pro anew for its cases.
    std::string item(const std::string& name, const std::string& bytes) {
        return dir.write("items/" + name, bytes);
    }
    std::string items() const { return dir.file("items"); }

    TempDir dir;
    std::string msgFile;
};

} // namespace

// The star may stand for nothing, so ".pro" alone matches, or for text with dots in it, as in
// "a.b.pro". The match has to reach the end of the name: one more letter or a trailing space rules
// it out.
TEST(ItemListingPattern, MatchesStarDotProIgnoringCase) {
    const std::pair<const char*, bool> cases[] = {
        {"00000001.pro", true}, {"00000001.PRO", true}, {"x.Pro", true},   {".pro", true},
        {".hidden.pro", true},  {"a.b.pro", true},      {"x.prox", false}, {"xpro", false},
        {"pro", false},         {"x.pr", false},        {"x.pro ", false}, {"", false},
    };
    for (const auto& [name, matches] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(pw::matchesItemPattern(name), matches);
    }
}

// A separator goes in whatever the folder ends with: a folder that already ends in one gets two,
// and an empty folder name gives a path that starts with one.
TEST(ItemListingPattern, JoinsByPlainConcatenation) {
#ifdef _WIN32
    EXPECT_EQ(pw::joinPath("C:\\a\\items", "00000001.pro"), "C:\\a\\items\\00000001.pro");
    EXPECT_EQ(pw::joinPath("C:\\a\\items\\", "x.pro"), "C:\\a\\items\\\\x.pro");
    EXPECT_EQ(pw::joinPath("", "x.pro"), "\\x.pro");
#else
    EXPECT_EQ(pw::joinPath("/a/items", "00000001.pro"), "/a/items/00000001.pro");
    EXPECT_EQ(pw::joinPath("/a/items/", "x.pro"), "/a/items//x.pro");
    EXPECT_EQ(pw::joinPath("", "x.pro"), "/x.pro");
#endif
}

TEST_F(ItemListingTest, EnumeratesEveryKindOfMatchingEntry) {
    item("00000001.pro", itemHead(100));
    item("00000002.PRO", itemHead(200));
    item(".hidden.pro", itemHead(100));
    item("readme.txt", "x");
    item("x.prox", "x");
    std::filesystem::create_directory(dir.file("items/folder.pro"));
    std::filesystem::create_directory(dir.file("items/other"));
    // In byte order, since it is compared with sorted names; link.pro can be added at the end
    // because "l" comes after "f".
    std::vector<std::string> expected = {".hidden.pro", "00000001.pro", "00000002.PRO",
                                         "folder.pro"};
#ifndef _WIN32 // links there need a privilege that a test cannot count on
    // The target is relative, so it is looked up from the link's own folder and leads to the item
    // beside it.
    std::filesystem::create_symlink("00000001.pro", dir.file("items/link.pro"));
    expected.push_back("link.pro");
#endif

    auto names = pw::itemFileNames(items());
    EXPECT_EQ(sorted(names), expected);
    EXPECT_EQ(pw::countItemFiles(items()), expected.size());

    // The file system's order, as it enumerates the directory.
    std::vector<std::string> fsOrder;
    for (const auto& e : std::filesystem::directory_iterator(pw::toFsPath(items())))
        if (pw::matchesItemPattern(pw::fromFsPath(e.path().filename())))
            fsOrder.push_back(pw::fromFsPath(e.path().filename()));
    EXPECT_EQ(names, fsOrder);

    // The bare-name mode opens no file: the folder is listed like a file.
    auto entries = pw::listItemFiles(items(), dir.file("no such.msg"), true);
    EXPECT_EQ(textsOf(entries), names);
    for (const auto& e : entries)
        EXPECT_EQ(e.fileName, e.text);
}

// The one-pass read of the matches, in a folder on disk and in one inside an
// archive: the names of itemFileNames with what readFileHead of each gives.
TEST_F(ItemListingTest, HeadsAreThoseOfTheNamesReadOneByOne) {
    item("00000001.pro", itemHead(100));
    item("00000002.PRO", itemHead(200, 7));
    item("readme.txt", "x");
    std::filesystem::create_directory(dir.file("items/folder.pro"));
    // The archive mirrors the folder on disk. Here folder.pro exists through the path of a file
    // inside it, so a name that matches the pattern but belongs to a folder is met in both places.
    const std::string archive =
        dir.write("master.dat", ArchiveBuilder()
                                    .stored("proto\\items\\00000001.pro", itemHead(100))
                                    .compressed("proto\\items\\00000002.PRO", itemHead(200, 7))
                                    .stored("proto\\items\\readme.txt", "x")
                                    .stored("proto\\items\\folder.pro\\inner.pro", "y")
                                    .bytes());
    const std::string sep = pw::kPathSeparator;
    for (const std::string& folder : {items(), archive + sep + "proto" + sep + "items"}) {
        SCOPED_TRACE(folder);
        std::vector<std::string> heads, expected;
        // Errors are turned into text like the heads, so a failure is compared by its message too.
        // The callback returns true even after an error, and the entries that follow are still
        // expected.
        pw::readItemHeads(folder, pw::kListingHeadSize,
                          [&](std::string&& name, std::string_view head, const pw::Error* error) {
                              heads.push_back(name + ": " +
                                              (error ? error->what() : std::string(head)));
                              return true;
                          });
        for (const auto& name : pw::itemFileNames(folder)) {
            std::string head;
            // errorOf gives "no error" when the read throws nothing; then the head is compared,
            // otherwise the message.
            std::string error = errorOf(
                [&] { head = pw::readFileHead(pw::joinPath(folder, name), pw::kListingHeadSize); });
            expected.push_back(name + ": " + (error == "no error" ? head : error));
        }
        EXPECT_EQ(heads, expected);
        // Two item files and folder.pro. Without this count, two empty lists would pass as equal.
        EXPECT_EQ(heads.size(), 3u);
    }
}

TEST_F(ItemListingTest, MissingDirectoryListsNothing) {
    EXPECT_TRUE(pw::itemFileNames(dir.file("nowhere")).empty());
    EXPECT_EQ(pw::countItemFiles(dir.file("nowhere")), 0u);
    EXPECT_TRUE(pw::listItemFiles(dir.file("nowhere"), msgFile, false).empty());
    EXPECT_TRUE(pw::itemFileNames(dir.write("plain", "x")).empty());
}

TEST_F(ItemListingTest, NameModeShowsTheNameOfTheTextId) {
    struct Case {
        const char* what;
        std::string bytes;
        std::string text;
    };
    // The text ID ends with the eighth byte of the file, so 8 bytes are enough for a name while 7
    // give none. A missing name leaves the part before " - " empty, and the file name still
    // follows.
    const Case cases[] = {
        {"named item", itemHead(100), "Rusty Pipe Wrench - 00000001.pro"},
        {"other name", itemHead(200), "Leather Vest - 00000001.pro"},
        {"text ID without a name", itemHead(1), " - 00000001.pro"},
        {"negative text ID", itemHead(-100), "Minus - 00000001.pro"},
        {"exactly 56 bytes", itemHead(200, 56), "Leather Vest - 00000001.pro"},
        {"shorter than 56, text ID whole", itemHead(200, 8), "Leather Vest - 00000001.pro"},
        {"text ID cut short", itemHead(200, 7), " - 00000001.pro"},
        {"empty file", "", " - 00000001.pro"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        item("00000001.pro", c.bytes);
        ItemListing listing(items(), msgFile);
        auto e = listing.entry("00000001.pro", false);
        EXPECT_EQ(e.text, c.text);
        EXPECT_EQ(e.fileName, "00000001.pro");
        EXPECT_EQ(listing.entry("00000001.pro", true).text, "00000001.pro");
    }
}

// The folder matches the pattern, so it is listed, but it has no bytes to take a text ID from. Its
// bare name can still be had; asking for the full text throws, and one such entry makes the whole
// of listItemFiles throw.
TEST_F(ItemListingTest, FolderNamedLikeAnItemFailsInNameMode) {
    std::filesystem::create_directory(dir.file("items/x.pro"));
    ItemListing listing(items(), msgFile);
    EXPECT_EQ(listing.entry("x.pro", true).text, "x.pro");
    EXPECT_EQ(errorOf([&] { listing.entry("x.pro", false); }), "File access denied");
    EXPECT_EQ(errorOf([&] { pw::listItemFiles(items(), msgFile, false); }), "File access denied");
}

TEST_F(ItemListingTest, ReadsTheMessageFileOncePerListingAndOnlyWhenNeeded) {
    item("00000001.pro", itemHead(100));
    item("00000002.pro", itemHead(200));
    item("00000003.pro", "abc");

    // No name needed: the message file is not read, so its absence is no error.
    ItemListing bare(items(), dir.file("absent.msg"));
    EXPECT_EQ(bare.entry("00000001.pro", true).text, "00000001.pro");
    // "abc" ends before the text ID, so there is nothing to look up and the absent message file
    // does not matter; 00000001.pro has a text ID and brings the error out.
    EXPECT_EQ(bare.entry("00000003.pro", false).text, " - 00000003.pro");
    EXPECT_EQ(errorOf([&] { bare.entry("00000001.pro", false); }), "File not found");

    ItemListing listing(items(), msgFile);
    EXPECT_EQ(listing.entry("00000001.pro", false).text, "Rusty Pipe Wrench - 00000001.pro");
    std::filesystem::remove(msgFile); // read once: later names come from the bytes held
    EXPECT_EQ(listing.entry("00000002.pro", false).text, "Leather Vest - 00000002.pro");

    // A new listing reads it anew.
    dir.write("PRO_ITEM.MSG", "{100}{}{Renamed}\r\n"); // found ignoring case
    EXPECT_EQ(ItemListing(items(), msgFile).entry("00000001.pro", false).text,
              "Renamed - 00000001.pro");
}

TEST_F(ItemListingTest, NamesEqualGetMsgText) {
    // The quirks of the group scan: any group is a key, first match wins, two
    // bytes dropped after the key, byte 26 ends the file.
    const std::string content = "{5}{}{Five}\r\n{6}{}{7}\r\n{8}{}{}\r\n{8}{}{Eight}\r\n"
                                "{9}xx{Nine}{Other}\r\n{10}{}{Te\x1An}\r\n{11}{}{Eleven}\r\n"
                                "{-1}{}{Minus one}\r\n{2147483647}{}{Max}";
    const std::string path = dir.write("quirks.msg", content);
    ItemListing listing(items(), path);
    // The lowest value is written as a difference because 2147483648 does not fit an int. It and 0
    // are no keys in the content, so IDs without a name are compared as well.
    for (std::int32_t id : {5, 6, 7, 8, 9, 10, 11, -1, 0, 2147483647, -2147483647 - 1}) {
        SCOPED_TRACE(id);
        EXPECT_EQ(listing.nameOf(id), pw::getMsgText(path, pw::intToStr(id)));
    }
    // After "{7}" the two dropped bytes are the line break, so the next group, "{8}", becomes the
    // text.
    EXPECT_EQ(listing.nameOf(7), "8"); // a text group taken as a key
    // The first {8} has an empty text and wins; the later one with "Eight" is not reached.
    EXPECT_EQ(listing.nameOf(8), "");
    EXPECT_EQ(listing.nameOf(9), "Nine");
    // Byte 26 stands inside this text, which therefore ends after "Te", and {11} behind it is out
    // of reach.
    EXPECT_EQ(listing.nameOf(10), "Te");
    EXPECT_EQ(listing.nameOf(11), "");
}

TEST_F(ItemListingTest, ListingKeepsTheEnumerationOrder) {
    for (int i = 0; i < 40; ++i) {
        char name[16];
        // 7919 shares no factor with 1000, so the 40 names differ; they begin with 0, 919, 838 and
        // 757, so the files are not created in sorted order. A name takes 12 characters and the
        // closing zero, within the 16.
        std::snprintf(name, sizeof name, "%08d.pro", i * 7919 % 1000);
        // Odd items get a name, even ones the text ID 3, which has none; the check below fits
        // both, because " - " and the file name end either text.
        item(name, itemHead(i % 2 ? 100 : 3));
    }
    auto names = pw::itemFileNames(items());
    auto entries = pw::listItemFiles(items(), msgFile, false);
    ASSERT_EQ(entries.size(), names.size());
    for (std::size_t i = 0; i < names.size(); ++i) {
        EXPECT_EQ(entries[i].fileName, names[i]);
        EXPECT_TRUE(entries[i].text.ends_with(" - " + names[i]));
    }
}

// A folder whose path is far beyond 260 characters lists its own items, with
// their names, on Windows as elsewhere; no other folder stands in for it.
TEST_F(ItemListingTest, ListsFoldersOfLongPaths) {
    LongFolder folder(dir, 320);
    const std::string items = folder.path();
    pw::writeFileSafely(pw::joinPath(items, "00000001.pro"), itemHead(100));
    pw::writeFileSafely(pw::joinPath(items, "00000002.PRO"), itemHead(200));
    pw::writeFileSafely(pw::joinPath(items, "notes.txt"), "");
    EXPECT_EQ(sorted(pw::itemFileNames(items)),
              (std::vector<std::string>{"00000001.pro", "00000002.PRO"}));
    EXPECT_EQ(pw::countItemFiles(items), 2u);
    // Sorted by text, so the vest of file 2 comes before the wrench of file 1. The names show that
    // the items' bytes were read through the long path as well.
    EXPECT_EQ(sorted(textsOf(pw::listItemFiles(items, msgFile, false))),
              (std::vector<std::string>{"Leather Vest - 00000002.PRO",
                                        "Rusty Pipe Wrench - 00000001.pro"}));
}

namespace {

// The folder listing the window and the command line share: a file it cannot
// read ends it or is passed over, as the door decides, the entries before it
// staying; with file names alone no file is read.
TEST_F(ItemListingTest, FolderListingGoesOnOrEndsAtAFileItCannotRead) {
    for (const char* name : {"00000001.pro", "00000002.pro", "00000003.pro", "00000004.pro"})
        item(name, itemHead(100));
    item("00000005.pro", itemHead(200, 6)); // too short for a text ID
    std::filesystem::create_directory(dir.file("items/x.pro"));
    std::vector<std::string> scanned; // in the file system's order
    for (const auto& name : pw::itemFileNames(items()))
        scanned.push_back(name);
    // Where x.pro falls is up to the file system, so the expectation is worked out from its place:
    // third of six gives 2, and a listing that ends there keeps the two entries before it. Were it
    // first, none would be kept.
    const auto folderAt = std::find(scanned.begin(), scanned.end(), "x.pro") - scanned.begin();

    for (bool goOn : {true, false}) {
        SCOPED_TRACE(goOn);
        pw::ListingOptions options;
        options.proItemMsgFile = msgFile;
        std::vector<std::string> errors;
        options.onError = [&](const std::string& path, const pw::Error& e) {
            errors.push_back(path + ": " + e.what());
            return goOn;
        };
        std::pair<std::size_t, std::size_t> last;
        options.onProgress = [&](std::size_t done, std::size_t files) { last = {done, files}; };
        const auto listed = pw::listFolder(items(), options);
        EXPECT_EQ(errors,
                  std::vector<std::string>{dir.file("items/x.pro") + ": File access denied"});
        std::vector<std::string> expected;
        for (std::ptrdiff_t i = 0; i < static_cast<std::ptrdiff_t>(scanned.size()); ++i)
            if (i != folderAt && (goOn || i < folderAt))
                expected.push_back(scanned[static_cast<std::size_t>(i)]);
        std::vector<std::string> files;
        for (const auto& entry : listed) {
            files.push_back(entry.fileName);
            EXPECT_EQ(entry.text, (entry.fileName == "00000005.pro" ? "" : "Rusty Pipe Wrench") +
                                      std::string(" - ") + entry.fileName);
        }
        // The listing has an order of its own, so both sides are sorted before they are compared.
        EXPECT_EQ(sorted(files), sorted(expected));
        EXPECT_EQ(last.second, scanned.size());
        // The file that fails counts as done, hence the 1: with x.pro third of six, the last
        // report is 3 of 6 when the listing ends there and 6 of 6 when it goes on.
        EXPECT_EQ(last.first, goOn ? scanned.size() : static_cast<std::size_t>(folderAt) + 1);
    }

    pw::ListingOptions namesOnly;
    namesOnly.fileNamesOnly = true;
    namesOnly.proItemMsgFile = dir.file("absent.msg"); // not read
    namesOnly.onError = [](const std::string& path, const pw::Error&) {
        ADD_FAILURE() << path;
        return true;
    };
    std::vector<std::string> texts;
    for (const auto& entry : pw::listFolder(items(), namesOnly)) {
        texts.push_back(entry.text);
        EXPECT_EQ(entry.kindCode, -1);
    }
    // listFolder orders its entries itself; for these names, made of digits and small letters,
    // that order agrees with the byte order of sorted.
    EXPECT_EQ(texts, sorted(scanned));
}

} // namespace
