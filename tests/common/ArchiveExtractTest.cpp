#include "common/ArchiveExtract.h"
#include "common/FileIo.h"
#include "support/ArchiveBuilder.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using archive_test::ArchiveBuilder;

namespace {

TEST(ArchivePattern, GlobsOverNamesIgnoringCaseWithEitherSeparator) {
    struct Case {
        const char* pattern;
        const char* name;
        bool matches;
    };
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
    std::vector<std::string> written, errors;
    pw::ExtractCounts run(const std::string& archive, const std::string& pattern,
                          const std::string& out) {
        written.clear();
        errors.clear();
        return pw::extractArchive(
            archive, pattern, out, [&](const std::string& p) { written.push_back(p); },
            [&](const std::string& e) { errors.push_back(e); });
    }
    TempDir dir;
};

TEST_F(Extract, UnpacksMatchingFilesWithTheirFolders) {
    const std::string item1(129, '\x11');
    const std::string item2(65, '\x22');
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
    EXPECT_FALSE(std::filesystem::exists(pw::toFsPath(dir.file("out/text"))));

    counts = run(archive, "**", out);
    EXPECT_EQ(counts.written, 3u);
    EXPECT_EQ(TempDir::read(dir.file("out/text/english/game/pro_item.msg")), "{1}{}{x}");
    EXPECT_EQ(run(archive, "*.frm", out).matched, 0u);
}

TEST_F(Extract, AnArchiveWithAPathOutsideTheFolderIsRefusedWhole) {
    for (const char* name :
         {"..\\..\\evil.pro", "\\evil.pro", "C:\\evil.pro", "a\\..\\..\\evil.pro"}) {
        SCOPED_TRACE(name);
        const std::string archive = dir.write(
            "evil.dat", ArchiveBuilder().stored("good.pro", "g").stored(name, "evil").bytes());
        std::filesystem::create_directories(pw::toFsPath(dir.file("deep/out")));
        std::string message = errorOf([&] { run(archive, "**", dir.file("deep/out")); });
        EXPECT_EQ(message.rfind("Damaged archive \"" + archive + "\": entry \"", 0), 0u) << message;
        EXPECT_TRUE(written.empty());
        EXPECT_FALSE(std::filesystem::exists(pw::toFsPath(dir.file("evil.pro"))));
        EXPECT_FALSE(std::filesystem::exists(pw::toFsPath(dir.file("deep/out/good.pro"))));
    }
}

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

TEST_F(Extract, AMissingArchiveIsAFileError) {
    EXPECT_EQ(errorOf([&] { run(dir.file("absent.dat"), "**", dir.file("out")); }),
              "File not found");
}

} // namespace
