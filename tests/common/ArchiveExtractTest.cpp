/*
 * Tests which archive names a pattern selects and what unpacking them leaves on disk. Each
 * unpacking test builds an archive, writes it to a temporary folder and calls run, which hands it
 * to pw::extractArchive and collects what the two callbacks are given. The test then compares the
 * returned counts, the collected lists and the files themselves. Trouble with one file goes to the
 * error callback and the rest carry on, while a missing or damaged archive makes the call itself
 * fail.
 */
#include "common/ArchiveExtract.h"
#include "common/FileIo.h"
#include "support/ArchiveBuilder.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using archive_test::ArchiveBuilder;

namespace {

// One star stops at a separator, so "proto\*.pro" does not reach into items, while two stars cross
// it. A "**" between separators may also stand for no folder at all: "proto\**\*.pro" matches
// "proto\00000001.pro". The pattern has to cover the whole name, so an empty one matches just the
// empty name.
TEST(ArchivePattern, GlobsOverNamesIgnoringCaseWithEitherSeparator) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
    // The last case sets seven starred a's and a b that never comes against sixty a's. A matcher
    // that tried each placement of the seven would go through some 386 million and stall here. The
    // string must outlive the table, which keeps just its c_str pointer.
    const std::string manyAs(60, 'a');
    const Case cases[] = {
        {"proto\\items\\*.pro", "proto\\items\\00000001.pro", true},
        {"proto/items/*.pro", "PROTO\\ITEMS\\00000001.PRO", true},
        {"PROTO\\ITEMS\\*.PRO", "proto/items/00000001.pro", true},
        {"proto\\items\\*.pro", "proto\\items\\sub\\00000001.pro", false},
        {"proto\\*.pro", "proto\\items\\00000001.pro", false},
        {"proto\\**.pro", "proto\\items\\00000001.pro", true},
        {"proto\\**\\*.pro", "proto\\items\\00000001.pro", true},
        {"proto\\**\\*.pro", "proto\\00000001.pro", true},
        {"proto\\**\\*.pro", "proto\\a\\b\\c\\00000001.pro", true},
        {"**", "text\\english\\game\\pro_item.msg", true},
        {"*", "text\\english\\game\\pro_item.msg", false},
        {"*", "readme.txt", true},
        {"0000000?.pro", "00000001.pro", true},
        {"0000000?.pro", "0000001.pro", false},
        {"a?b", "a\\b", false},
        {"*.msg", ".msg", true},
        {"text\\english\\game\\pro_item.msg", "TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG", true},
        {"", "", true},
        {"", "a", false},
        {"***", "a\\b", true},
        {"*a*a*a*a*a*a*a*b", manyAs.c_str(), false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.pattern) + " ~ " + c.name);
        EXPECT_EQ(pw::matchesArchivePattern(c.pattern, c.name), c.matches);
    }
}

class Extract : public ::testing::Test {
  protected:
    // Filled in the order of the callbacks, so comparing them checks the order of the files too.
    std::vector<std::string> written, errors;
    pw::ExtractCounts run(const std::string& archive, const std::string& pattern,
                          const std::string& out) {
        return run(archive, pattern, out, pw::ExistingFiles::Keep);
    }
    // Clears both lists first, so that a second run in one test is not judged by the reports of
    // the first. If extractArchive throws, they still hold what was reported up to then, which
    // lets the refusal test check that nothing was written.
    pw::ExtractCounts run(const std::string& archive, const std::string& pattern,
                          const std::string& out, pw::ExistingFiles existing) {
        written.clear();
        errors.clear();
        return pw::extractArchive(
            archive, pattern, out, existing, [&](const std::string& p) { written.push_back(p); },
            [&](const std::string& e) { errors.push_back(e); });
    }
    TempDir dir;
};

TEST_F(Extract, UnpacksMatchingFilesWithTheirFolders) {
    const std::string item1(129, '\x11');
    const std::string item2(65, '\x22');
    // Four entries under three names: the third repeats the first with other content, so a match
    // count of 3 or a file reading "dup" would mean that the duplicate got through.
    const std::string archive =
        dir.write("master.dat", ArchiveBuilder()
                                    .stored("proto\\items\\00000001.pro", item1)
                                    .compressed("PROTO\\ITEMS\\00000002.PRO", item2)
                                    .flaggedButStored("proto\\items\\00000001.pro", "dup")
                                    .compressed("text\\english\\game\\pro_item.msg", "{1}{}{x}")
                                    .bytes());
    const std::string out = dir.file("out");
    auto counts = run(archive, "Proto\\Items\\*.pro", out);
    EXPECT_EQ(counts.matched, 2u);
    EXPECT_EQ(counts.written, 2u);
    EXPECT_TRUE(errors.empty());
    // One folder, spelt as the archive first spells it.
    EXPECT_EQ(written, (std::vector<std::string>{dir.file("out/proto/items/00000001.pro"),
                                                 dir.file("out/proto/items/00000002.PRO")}));
    EXPECT_EQ(TempDir::read(dir.file("out/proto/items/00000001.pro")), item1);
    EXPECT_EQ(TempDir::read(dir.file("out/proto/items/00000002.PRO")), item2);
    // An entry that does not match leaves no trace, not even its folder.
    EXPECT_FALSE(std::filesystem::exists(pw::toFsPath(dir.file("out/text"))));

    counts = run(archive, "**", dir.file("all"));
    EXPECT_EQ(counts.written, 3u);
    EXPECT_EQ(TempDir::read(dir.file("all/text/english/game/pro_item.msg")), "{1}{}{x}");
    EXPECT_EQ(run(archive, "*.frm", out).matched, 0u);
}

TEST_F(Extract, AnExistingFileIsReplacedOnlyWhenAskedTo) {
    const std::string archive = dir.write("master.dat", ArchiveBuilder()
                                                            .stored("a\\1.pro", "new 1")
                                                            .compressed("a\\2.pro", "new 2")
                                                            .stored("a\\3.pro", "new 3")
                                                            .bytes());
    std::filesystem::create_directories(pw::toFsPath(dir.file("out/a")));
    dir.write("out/a/1.pro", "old 1");
    dir.write("out/a/3.pro", "old 3");

    auto counts = run(archive, "**", dir.file("out"));
    // Just 2.pro has no file in its way, so 1 written and 2 existing add up to the 3 matched. A
    // kept file is both counted as existing and reported as an error.
    EXPECT_EQ(counts.matched, 3u);
    EXPECT_EQ(counts.written, 1u);
    EXPECT_EQ(counts.existing, 2u);
    EXPECT_EQ(written, std::vector<std::string>{dir.file("out/a/2.pro")});
    EXPECT_EQ(errors,
              (std::vector<std::string>{
                  "Cannot write file \"" + dir.file("out/a/1.pro") + "\". It exists already",
                  "Cannot write file \"" + dir.file("out/a/3.pro") + "\". It exists already",
              }));
    EXPECT_EQ(TempDir::read(dir.file("out/a/1.pro")), "old 1");
    EXPECT_EQ(TempDir::read(dir.file("out/a/2.pro")), "new 2");
    EXPECT_EQ(TempDir::read(dir.file("out/a/3.pro")), "old 3");

    // By now 2.pro exists as well, left by the first run, so all three are in the way; with
    // Replace they count as written and existing stays 0.
    counts = run(archive, "**", dir.file("out"), pw::ExistingFiles::Replace);
    EXPECT_EQ(counts.written, 3u);
    EXPECT_EQ(counts.existing, 0u);
    EXPECT_TRUE(errors.empty());
    for (const char* n : {"1", "2", "3"}) {
        EXPECT_EQ(TempDir::read(dir.file(std::string("out/a/") + n + ".pro")),
                  std::string("new ") + n);
    }
}

#ifndef _WIN32
TEST_F(Extract, NothingIsWrittenThroughASymbolicLinkBelowTheFolder) {
    namespace fs = std::filesystem;
    const std::string archive = dir.write("master.dat", ArchiveBuilder()
                                                            .stored("proto\\items\\1.pro", "new 1")
                                                            .stored("art\\2.frm", "new 2")
                                                            .bytes());
    const std::string target = dir.file("out/proto/items/1.pro");
    struct Case {
        const char* what;
        const char* link;    // below the folder unpacked into
        const char* leadsTo; // in the temporary folder
    };
    // In each case the link lies on the way to 1.pro, while art/2.frm has a clear path and must
    // still be written. The last link is dangling: std::filesystem::exists follows links and
    // reports false for it, so a check by exists alone would take the path as free and create
    // outside/absent.
    const Case cases[] = {
        {"a linked folder", "proto", "outside"},
        {"a linked folder further in", "proto/items", "outside"},
        {"a linked file", "proto/items/1.pro", "outside/victim"},
        {"a link to a file that is not there", "proto/items/1.pro", "outside/absent"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // remove_all deletes a link itself and not what it leads to, so the link of the case
        // before goes along with out.
        fs::remove_all(dir.file("out"));
        fs::remove_all(dir.file("outside"));
        fs::create_directories(dir.file("outside"));
        dir.write("outside/victim", "kept");
        const std::string link = dir.file(std::string("out/") + c.link);
        fs::create_directories(fs::path(link).parent_path());
        fs::create_symlink(dir.file(c.leadsTo), link);

        // Replacing existing files does not make a link one.
        auto counts = run(archive, "**", dir.file("out"), pw::ExistingFiles::Replace);
        EXPECT_EQ(counts.written, 1u);
        EXPECT_EQ(written, std::vector<std::string>{dir.file("out/art/2.frm")});
        EXPECT_EQ(errors, std::vector<std::string>{"Cannot write file \"" + target + "\". \"" +
                                                   link + "\" is a symbolic link"});
        EXPECT_EQ(TempDir::read(dir.file("out/art/2.frm")), "new 2");
        // Outside nothing was made or changed, and the link is as it was.
        std::vector<std::string> outside;
        // The walk lists folders too, so an items folder made through the linked proto would show
        // up even with no file in it.
        for (const auto& e : fs::recursive_directory_iterator(dir.file("outside")))
            outside.push_back(e.path().filename().string());
        EXPECT_EQ(outside, std::vector<std::string>{"victim"});
        EXPECT_EQ(TempDir::read(dir.file("outside/victim")), "kept");
        std::error_code notALink;
        // Gives an empty path if a plain file has taken the link's place, so this checks that the
        // link is there as well as where it leads.
        EXPECT_EQ(fs::read_symlink(link, notALink), dir.file(c.leadsTo));
    }

    // The folder itself may be a link: what lies below it is the folder's own.
    fs::remove_all(dir.file("out"));
    fs::create_directories(dir.file("real"));
    // The name out has to be free before a link can take it, hence the removal above.
    fs::create_symlink(dir.file("real"), dir.file("out"));
    EXPECT_EQ(run(archive, "**", dir.file("out")).written, 2u);
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(TempDir::read(dir.file("real/proto/items/1.pro")), "new 1");
}
#endif

// From deep/out the first name climbs two levels and would land in the temporary folder itself,
// where the test looks for evil.pro. good.pro comes before the bad entry and is still not written,
// so names have to be checked before the first file is made.
TEST_F(Extract, AnArchiveWithAPathOutsideTheFolderIsRefusedWhole) {
    for (const char* name :
         {"..\\..\\evil.pro", "\\evil.pro", "C:\\evil.pro", "a\\..\\..\\evil.pro"}) {
        SCOPED_TRACE(name);
        const std::string archive = dir.write(
            "evil.dat", ArchiveBuilder().stored("good.pro", "g").stored(name, "evil").bytes());
        std::filesystem::create_directories(pw::toFsPath(dir.file("deep/out")));
        std::string message = errorOf([&] { run(archive, "**", dir.file("deep/out")); });
        // With start 0, rfind looks at the beginning alone: this asks whether the message starts
        // with the text.
        EXPECT_EQ(message.rfind("Damaged archive \"" + archive + "\": entry \"", 0), 0u) << message;
        EXPECT_TRUE(written.empty());
        EXPECT_FALSE(std::filesystem::exists(pw::toFsPath(dir.file("evil.pro"))));
        EXPECT_FALSE(std::filesystem::exists(pw::toFsPath(dir.file("deep/out/good.pro"))));
    }
}

// The first entry makes a plain file called a, so the folder a that b.pro needs cannot be made.
// The order of the entries decides which of the two fails.
TEST_F(Extract, AFileThatCannotBeWrittenIsNamedAndTheOthersGoOn) {
    const std::string archive = dir.write("master.dat", ArchiveBuilder()
                                                            .stored("a", "file a")
                                                            .stored("a\\b.pro", "inside a")
                                                            .stored("c.pro", "c")
                                                            .bytes());
    auto counts = run(archive, "**", dir.file("out"));
    EXPECT_EQ(counts.matched, 3u);
    EXPECT_EQ(counts.written, 2u);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("Cannot write file \"" + dir.file("out/a/b.pro") + "\". ", 0), 0u)
        << errors[0];
    EXPECT_EQ(TempDir::read(dir.file("out/c.pro")), "c");
}

// With no archive there is no single file to report on, so the failure comes out of the call and
// not through the error callback.
TEST_F(Extract, AMissingArchiveIsAFileError) {
    EXPECT_EQ(errorOf([&] { run(dir.file("absent.dat"), "**", dir.file("out")); }),
              "File not found");
}

} // namespace
