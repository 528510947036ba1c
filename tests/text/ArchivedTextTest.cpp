// The message and list files read straight from a data archive.
#include "common/FileIo.h"
#include "support/ArchiveBuilder.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"
#include "text/ListFile.h"
#include "text/MessageFile.h"
#include "text/TextFile.h"
#include "text/TextLines.h"

#include <gtest/gtest.h>

using archive_test::ArchiveBuilder;

namespace {

// Three entries, each ended by CRLF; the last line break must not count as a fourth line.
const std::string kMessages = "{100}{}{Rusty Pipe Wrench}\r\n{101}{}{Heavy.}\r\n{102}{}{Ten}\r\n";

// Each test gets a new archive whose entries differ in how they are held: compressed, stored, and
// stored although flagged as compressed. Some names are in upper case while the tests ask in lower
// case, so a lookup has to ignore case.
class ArchivedText : public ::testing::Test {
  protected:
    void SetUp() override {
        archive = dir.write("master.dat",
                            ArchiveBuilder()
                                .compressed("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG", kMessages)
                                .stored("art\\items\\ITEMS.LST", "a.frm\r\nb.frm\r\n")
                                .flaggedButStored("text\\english\\game\\stat.msg", "{1}{}{One}")
                                .bytes());
    }
    // Treats the archive file as if it were a folder and joins with the platform's separator,
    // although the entries themselves are named with backslashes.
    std::string inside(const std::string& a, const std::string& b, const std::string& c,
                       const std::string& name) const {
        const std::string sep = pw::kPathSeparator;
        return archive + sep + a + sep + b + sep + c + sep + name;
    }

    TempDir dir;
    std::string archive;
};

TEST_F(ArchivedText, MessagesAndListsAreReadAsFromLooseFiles) {
    const std::string msg = inside("text", "english", "game", "pro_item.msg");
    EXPECT_EQ(pw::getMsgText(msg, "100"), "Rusty Pipe Wrench");
    // An ID that is not in the file gives empty text, not an error.
    EXPECT_EQ(pw::getMsgText(msg, "999"), "");
    std::vector<std::string> entries;
    // Both ends of the range count: 100 to 102 gives three texts.
    pw::fillFromMsg(entries, msg, 100, 102, 1);
    EXPECT_EQ(entries, (std::vector<std::string>{"Rusty Pipe Wrench", "Heavy.", "Ten"}));
    // Its flag says zlib but the bytes are plain, so this read fails if the flag alone is
    // believed.
    EXPECT_EQ(pw::getMsgText(inside("text", "english", "game", "stat.msg"), "1"), "One");
    EXPECT_EQ(pw::loadListFile(archive + pw::kPathSeparator + "art" + pw::kPathSeparator + "items" +
                               pw::kPathSeparator + "items.lst"),
              (std::vector<std::string>{"a.frm", "b.frm"}));
    EXPECT_EQ(pw::loadTextLines(msg).size(), 3u);
}

TEST_F(ArchivedText, AMissingTextFileInsideTheArchiveIsNamed) {
    const std::string lst = inside("art", "items", "x", "critters.lst");
    EXPECT_EQ(errorOf([&] { pw::loadListFile(lst); }),
              "Cannot open file \"" + lst + "\". Invalid filename");
}

TEST_F(ArchivedText, NamesAreNotSavedIntoTheArchive) {
    const std::string msg = inside("text", "english", "game", "pro_item.msg");
    // The whole archive is compared before and after, since a refused save must not change a
    // single byte.
    const std::string before = TempDir::read(archive);
    std::string error = errorOf([&] { pw::writeTextFile(msg, "{100}{}{Pipe}\r\n"); });
    EXPECT_EQ(error, "Cannot open file \"" + msg + "\". The archive \"" + archive +
                         "\" is read-only: save the file to a folder outside it");
    EXPECT_EQ(TempDir::read(archive), before);
}

} // namespace
