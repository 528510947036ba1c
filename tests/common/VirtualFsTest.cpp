/*
 * Checks that a path running through an archive file reads like a path through a folder, while
 * writes to it are refused. The fixture builds a small archive in a temporary folder, and the
 * tests reach its entries by appending an inner path to the archive's own. They compare contents,
 * error texts, path kinds and listings with those of ordinary files. The parsed directory is kept
 * between calls and shared by the whole process, so tests that count directory reads compare the
 * counter before and after.
 */
#include "common/VirtualFs.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "support/ArchiveBuilder.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <filesystem>
#include <thread>

using archive_test::ArchiveBuilder;

namespace {

const std::string kItem(129, '\x21');
const std::string kText = "{100}{}{Rusty Pipe Wrench}\r\n{101}{}{Heavy.}\r\n";

// A game folder holding master.dat with an item, a message file and a list.
class VirtualFsTest : public ::testing::Test {
  protected:
    // The three entries cover plain storage, compression, and an entry flagged as compressed whose
    // bytes are stored as they are. Their order matters: one test takes the message file as entry
    // 1, and another expects the top folders in the order proto, TEXT, art.
    void SetUp() override {
        archive =
            dir.write("master.dat", ArchiveBuilder()
                                        .stored("proto\\items\\00000001.pro", kItem)
                                        .compressed("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG", kText)
                                        .flaggedButStored("art\\items\\items.lst", "a.frm\r\n")
                                        .bytes());
    }
    // A path inside the archive; `inner` has "/" between folders.
    std::string inside(std::string inner) const {
        for (char& c : inner)
            if (c == '/')
                c = *pw::kPathSeparator;
        // An empty `inner` leaves the archive's path with a separator at its end, which names the
        // archive's root folder rather than the archive file.
        return archive + pw::kPathSeparator + inner;
    }

    TempDir dir;
    std::string archive;
};

TEST_F(VirtualFsTest, ReadsPassThroughTheArchiveAsThroughAFolder) {
    EXPECT_EQ(pw::readFile(inside("proto/items/00000001.pro")), kItem);
    EXPECT_EQ(pw::readFile(inside("Text/English/Game/pro_item.msg")), kText);
    EXPECT_EQ(pw::readFile(inside("art/items/ITEMS.LST")), "a.frm\r\n");
    EXPECT_EQ(pw::readFileHead(inside("proto/items/00000001.pro"), 56), kItem.substr(0, 56));
    // Backslashes separate folders inside an archive on every platform.
    EXPECT_EQ(pw::readFile(archive + pw::kPathSeparator + "proto\\items\\00000001.pro"), kItem);
    // An archive named in capitals is one too.
    std::filesystem::copy_file(pw::toFsPath(archive), pw::toFsPath(dir.file("PATCH000.DAT")));
    EXPECT_EQ(pw::readFile(dir.file("PATCH000.DAT/proto/items/00000001.pro")), kItem);
    // The archive file itself is a file as any other.
    EXPECT_EQ(pw::readFile(archive), TempDir::read(archive));
}

TEST_F(VirtualFsTest, AScanSeesTheWholeEntryAsOneBlock) {
    int calls = 0;
    std::string seen;
    pw::scanFile(inside("text/english/game/pro_item.msg"), [&](std::string_view block) {
        ++calls;
        // The block is a view, so its bytes are copied here to be compared after the scan has
        // returned.
        seen = block;
        return true;
    });
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(seen, kText);
    EXPECT_EQ(errorOf([&] {
                  pw::scanFile(inside("proto/items"), [](std::string_view) { return true; });
              }),
              "File access denied");
}

TEST_F(VirtualFsTest, MissingNamesAndFoldersGiveTheFileSystemsTexts) {
    // Three failures are told apart. A missing file in a folder that exists is "File not found", a
    // missing folder on the way is "Invalid filename", and a path that names a folder, the root
    // included, is "File access denied".
    EXPECT_EQ(errorOf([&] { pw::readFile(inside("proto/items/00000009.pro")); }), "File not found");
    EXPECT_EQ(errorOf([&] { pw::readFile(inside("proto/nowhere/00000001.pro")); }),
              "Invalid filename");
    EXPECT_EQ(errorOf([&] { pw::readFile(inside("proto/items")); }), "File access denied");
    EXPECT_EQ(errorOf([&] { pw::readFile(inside("")); }), "File access denied");
    // ".." does not climb out of the archive: although master.dat exists beside it on disk, the
    // path fails like one through a missing folder.
    EXPECT_EQ(errorOf([&] { pw::readFile(inside("../master.dat")); }), "Invalid filename");
    try {
        pw::readFile(inside("proto/items/00000009.pro"));
        FAIL();
    } catch (const pw::FileError& e) {
        // The error carries the whole path as the caller gave it, not just the archive or the
        // inner name.
        EXPECT_EQ(e.path(), inside("proto/items/00000009.pro"));
    }
}

TEST_F(VirtualFsTest, WritingIntoAnArchiveIsRefused) {
    const std::string before = TempDir::read(archive);
    // One name exists in the archive and the other does not; both must be refused, so neither
    // replacing nor adding gets through.
    for (const char* inner : {"proto/items/00000001.pro", "proto/items/new.pro"}) {
        SCOPED_TRACE(inner);
        try {
            pw::writeFileSafely(inside(inner), "changed");
            FAIL() << "written";
        } catch (const pw::FileError& e) {
            EXPECT_EQ(std::string(e.what()), "The archive \"" + archive +
                                                 "\" is read-only: save the file to a folder "
                                                 "outside it");
            EXPECT_EQ(e.path(), inside(inner));
        }
    }
    EXPECT_EQ(TempDir::read(archive), before);
    EXPECT_EQ(pw::readFile(inside("proto/items/00000001.pro")), kItem);
}

TEST_F(VirtualFsTest, OrdinaryPathsStayOrdinary) {
    // A folder named like an archive is a folder.
    std::filesystem::create_directories(pw::toFsPath(dir.file("mods.dat/proto")));
    const std::string loose = dir.write("mods.dat/proto/00000001.pro", "loose");
    // Only a regular file counts as an archive. A folder named mods.dat and a missing absent.dat
    // both give no match, and so does the archive's own path with nothing after it.
    EXPECT_EQ(pw::findArchive(loose), std::nullopt);
    EXPECT_EQ(pw::readFile(loose), "loose");
    pw::writeFileSafely(loose, "written");
    EXPECT_EQ(TempDir::read(loose), "written");
    EXPECT_EQ(pw::findArchive(dir.file("absent.dat/x.pro")), std::nullopt);
    EXPECT_EQ(errorOf([&] { pw::readFile(dir.file("absent.dat/x.pro")); }), "Invalid filename");
    EXPECT_EQ(pw::findArchive(archive), std::nullopt);
}

TEST_F(VirtualFsTest, FindsWhereAPathEntersAnArchive) {
    auto where = pw::findArchive(inside("proto/items/00000001.pro"));
    ASSERT_TRUE(where);
    EXPECT_EQ(where->archive, archive);
    // The 1 skips the separator between the archive and the inner path, which belongs to neither
    // part.
    EXPECT_EQ(where->inner, inside("proto/items/00000001.pro").substr(archive.size() + 1));
    auto root = pw::findArchive(archive + pw::kPathSeparator);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->inner, "");
}

TEST_F(VirtualFsTest, ResolvingANameInsideAnArchiveKeepsIt) {
    // The spelling asked for comes back, not the stored one: the entry is
    // TEXT\ENGLISH\GAME\PRO_ITEM.MSG, yet "english/game/Pro_Item.msg" is kept.
    EXPECT_EQ(pw::resolveFileName(inside("TEXT/english/game/Pro_Item.msg")),
              inside("TEXT/english/game/Pro_Item.msg"));
}

TEST_F(VirtualFsTest, KindsOfPaths) {
    EXPECT_EQ(pw::pathKind(inside("proto/items/00000001.PRO")), pw::PathKind::File);
    EXPECT_EQ(pw::pathKind(inside("proto/ITEMS")), pw::PathKind::Folder);
    EXPECT_EQ(pw::pathKind(archive + pw::kPathSeparator), pw::PathKind::Folder);
    EXPECT_EQ(pw::pathKind(inside("proto/absent.pro")), pw::PathKind::None);
    EXPECT_EQ(pw::pathKind(archive), pw::PathKind::File);
    EXPECT_EQ(pw::pathKind(dir.path()), pw::PathKind::Folder);
    EXPECT_EQ(pw::pathKind(dir.file("absent")), pw::PathKind::None);
}

TEST_F(VirtualFsTest, ListsTheNamesOfAnArchivedFolder) {
    // value() throws if the list is absent, so a path wrongly taken as outside an archive fails
    // the test instead of passing as an empty list.
    auto names = [](const std::optional<std::vector<pw::ArchivedName>>& list) {
        std::vector<std::string> out;
        for (const auto& n : list.value())
            out.push_back(n.name + (n.folder ? "/" : ""));
        return out;
    };
    // The order is that in which the entries were added, not alphabetical. Unlike findArchive, a
    // listing takes the archive's bare path as its root folder.
    EXPECT_EQ(names(pw::archivedFolderEntries(archive)),
              (std::vector<std::string>{"proto/", "TEXT/", "art/"}));
    EXPECT_EQ(names(pw::archivedFolderEntries(inside("PROTO/items"))),
              (std::vector<std::string>{"00000001.pro"}));
    // An empty list and no list mean different things: a folder missing inside an archive has no
    // names, while a path outside any archive gives nullopt.
    EXPECT_TRUE(pw::archivedFolderEntries(inside("nowhere"))->empty());
    EXPECT_EQ(pw::archivedFolderEntries(dir.path()), std::nullopt);
}

TEST_F(VirtualFsTest, TheDirectoryIsReadOnceWhileTheArchiveStaysTheSame) {
    pw::clearArchiveCache();
    // The counter is not reset between tests, so only its growth is compared: 60 calls in the loop
    // below must add 1.
    std::size_t before = pw::archiveDirectoryReads();
    for (int i = 0; i < 20; ++i) {
        pw::readFile(inside("proto/items/00000001.pro"));
        pw::readFileHead(inside("text/english/game/pro_item.msg"), 10);
        pw::archivedFolderEntries(inside("proto/items"));
    }
    EXPECT_EQ(pw::archiveDirectoryReads() - before, 1u);

    // Replaced by another archive: read again, and the new content is seen.
    dir.write("master.dat", ArchiveBuilder().stored("proto\\items\\00000001.pro", "new").bytes());
    EXPECT_EQ(pw::readFile(inside("proto/items/00000001.pro")), "new");
    EXPECT_EQ(pw::archiveDirectoryReads() - before, 2u);
    // The new archive holds no text folder at all, so the error is that of a missing folder, not
    // of a missing file.
    EXPECT_EQ(errorOf([&] { pw::readFile(inside("text/english/game/pro_item.msg")); }),
              "Invalid filename");
}

TEST_F(VirtualFsTest, ADamagedDirectoryIsRefusedOnEveryRead) {
    const std::string damaged = dir.write("damaged.dat", "not an archive at all");
    const std::string path = damaged + pw::kPathSeparator + "x.pro";
    // The length is read from the last four bytes, lowest byte first: " all" is 20 61 6C 6C, which
    // gives 0x6C6C6120, or 1819042080. The text itself has 21 bytes.
    const std::string message =
        "Damaged archive \"" + damaged + "\": it gives its length as 1819042080 bytes but has 21";
    std::size_t before = pw::archiveDirectoryReads();
    EXPECT_EQ(errorOf([&] { pw::readFile(path); }), message);
    EXPECT_EQ(errorOf([&] { pw::readFileHead(path, 4); }), message);
    EXPECT_EQ(errorOf([&] { pw::pathKind(path); }), message);
    EXPECT_EQ(errorOf([&] { pw::archivedFolderEntries(damaged); }), message);
    // The failure is remembered like a good directory: four calls fail with the same message after
    // one read.
    EXPECT_EQ(pw::archiveDirectoryReads() - before, 1u);
}

TEST_F(VirtualFsTest, ReadsFromManyThreadsShareOneDirectory) {
    pw::clearArchiveCache();
    std::vector<std::thread> threads;
    std::atomic<int> good{0};
    for (int t = 0; t < 4; ++t)
        threads.emplace_back([&] {
            // Each comparison adds 0 or 1, so 4 threads with 50 reads each must reach 200. An
            // exception leaving a thread would end the whole test program.
            for (int i = 0; i < 50; ++i)
                good += pw::readFile(inside("proto/items/00000001.pro")) == kItem;
        });
    for (auto& t : threads)
        t.join();
    EXPECT_EQ(good.load(), 200);
}

TEST_F(VirtualFsTest, OpensAnArchiveByItsOwnPath) {
    auto opened = pw::openArchive(archive);
    ASSERT_EQ(opened->entries().size(), 3u);
    // Entry 1 is the compressed message file, and reading it gives the expanded text.
    EXPECT_EQ(pw::readArchiveEntry(*opened, opened->entries()[1]), kText);
    EXPECT_EQ(errorOf([&] { pw::openArchive(dir.file("absent.dat")); }), "File not found");
    EXPECT_EQ(errorOf([&] { pw::openArchive(dir.path()); }), "File access denied");
}

} // namespace
