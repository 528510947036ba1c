// The command line on items and text files inside a data archive.
#include "CliFixture.h"

#include "support/ArchiveBuilder.h"

#include <nlohmann/json.hpp>

using archive_test::ArchiveBuilder;

namespace {

// The fixture's game folder, also packed into master.dat: the items under
// proto\items (stored and compressed), the eight text files under
// TEXT\ENGLISH\GAME.
class ArchiveCli : public CliFixture {
  protected:
    // Fills items before the builder reads it by index, then writes the same bytes loose as well,
    // so that a test can compare the archived answer with the unpacked one.
    void SetUp() override {
        CliFixture::SetUp();
        items = {
            {"00000001.pro", makeItem(3, {{"itemId", 1}, {"textId", 100}, {"price", 3500}})},
            {"00000002.PRO", makeItem(0, {{"itemId", 2}, {"textId", 200}, {"material", 3}})},
            {"00000003.pro", patternItem(90, 6, 3)},
        };
        // Each item is held in a different way: stored, compressed, and flagged as compressed
        // though stored. The second also spells its folders in capitals, so the tests that read
        // all three need folder names matched without regard to case.
        ArchiveBuilder builder;
        builder.stored("proto\\items\\" + items[0].first, items[0].second)
            .compressed("PROTO\\ITEMS\\" + items[1].first, items[1].second)
            .flaggedButStored("proto\\items\\" + items[2].first, items[2].second);
        for (const char* name : {"pro_item.msg", "proto.msg", "stat.msg", "pro_crit.msg",
                                 "pro_misc.msg", "items.lst", "inven.lst", "critters.lst"})
            builder.compressed(std::string("TEXT\\ENGLISH\\GAME\\") + name, textFile(name));
        archive = dir.write("master.dat", builder.bytes());
        for (const auto& [name, bytes] : items)
            item(name, bytes);
    }
    // Joins with the platform's separator. Without the third part the path names a folder in the
    // archive, with it a file.
    std::string inside(const std::string& a, const std::string& b, const std::string& c = "") {
        std::string path = archive + pw::kPathSeparator + a + pw::kPathSeparator + b;
        return c.empty() ? path : path + pw::kPathSeparator + c;
    }
    // The tool with the text files taken from `files`.
    std::string archivedTexts() {
        // Lower case on purpose of the lookup: the entries were packed under TEXT\ENGLISH\GAME, so
        // finding them here depends on matching without case.
        return archive + pw::kPathSeparator + "text" + pw::kPathSeparator + "english" +
               pw::kPathSeparator + "game";
    }

    std::string archive;
    // File name and bytes of each item, in the order they are packed. Expected output is built by
    // walking this list, so its order has to stay that of the archive.
    std::vector<std::pair<std::string, std::string>> items;
};

TEST_F(ArchiveCli, ListShowsTheArchivedFolderAsTheUnpackedOne) {
    Run archived = cli({"list", inside("proto", "items")}, archivedTexts());
    ASSERT_EQ(archived.code, 0) << archived.err;
    Run unpacked = cli({"list", dir.file("items")});
    ASSERT_EQ(unpacked.code, 0) << unpacked.err;
    EXPECT_EQ(archived.out, unpacked.out);
    // Two equal but empty listings would pass the comparison above; this line makes sure that a
    // row with its name from the archived text file is there.
    EXPECT_NE(archived.out.find("00000001.pro\tweapon\t1\tRusty Pipe Wrench\n"), std::string::npos)
        << archived.out;
}

TEST_F(ArchiveCli, ListOfAFolderThatIsNotThereFailsNamingIt) {
    std::filesystem::create_directories(pw::toFsPath(dir.file("empty")));
    struct Case {
        const char* what;
        std::string folder;
        bool exists;
        // The reason most failing cases share; the case of an item file gives its own as a fourth
        // value.
        const char* reason = "It does not exist";
    };
    const Case cases[] = {
        {"a loose folder", dir.file("absent"), false},
        {"a folder inside the archive", inside("proto", "critters"), false},
        {"a folder inside an archive that is not there", dir.file("absent.dat/proto"), false},
        {"an item file", dir.file("items/00000001.pro"), false, "It is not a folder"},
        {"an empty folder", dir.file("empty"), true},
        {"the archive's root, which holds no item", archive, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The outcome must not depend on the output form: a failure writes the same error and
        // leaves standard output empty even with --json, while an existing folder without items
        // succeeds with an empty array or with no text.
        for (bool json : {false, true}) {
            std::vector<std::string> args{"list", c.folder};
            if (json)
                args.push_back("--json");
            Run run = cli(args);
            if (c.exists) {
                EXPECT_EQ(run.code, 0) << run.err;
                EXPECT_EQ(run.err, "");
                EXPECT_EQ(run.out, json ? "[]\n" : "");
            } else {
                EXPECT_EQ(run.code, 1);
                EXPECT_EQ(run.err, "Cannot open folder \"" + c.folder + "\". " + c.reason + "\n");
                EXPECT_EQ(run.out, "");
            }
        }
    }
}

// Entries whose data fail a whole read although their first bytes inflate.
TEST_F(ArchiveCli, ListLeavesOutDamagedEntriesNamingEach) {
    const std::string good = makeItem(3, {{"itemId", 1}, {"textId", 100}});
    ArchiveBuilder builder;
    builder.compressed("proto\\items\\00000001.pro", good)
        .compressed("proto\\items\\00000002.pro", good)
        .compressed("proto\\items\\00000003.pro", good)
        .compressed("proto\\items\\00000004.pro", good);
    // Changing the entries before bytes() is called makes the directory disagree with data that
    // are themselves intact. The item has 122 bytes, so the third entry claims 132 and the fourth
    // 112, the numbers the errors below quote. The first entry stays untouched.
    auto& entries = builder.layout().entries;
    entries[1].packedSize -= 4; // without its check value
    entries[2].size += 10;
    entries[3].size -= 10;
    const std::string damaged = dir.write("damaged.dat", builder.bytes());
    const std::string folder =
        damaged + pw::kPathSeparator + "proto" + pw::kPathSeparator + "items";
    // Builds the whole expected line: the path as the user would write it, then the archive and
    // the entry's own name with backslashes.
    auto failed = [&](const char* file, const std::string& reason) {
        return "Cannot open file \"" + folder + pw::kPathSeparator + file +
               "\". Damaged archive \"" + damaged + "\": entry \"proto\\items\\" + file + "\" " +
               reason + "\n";
    };
    // In the order of the entries, one line for each damaged one.
    const std::string errors =
        failed("00000002.pro", "holds damaged compressed data") +
        failed("00000003.pro", "inflates to fewer bytes than its size of 132") +
        failed("00000004.pro", "inflates to more than its size of 112 bytes");

    // A damaged entry does not end the listing: the good item is still printed, the errors go to
    // the other stream, and the exit code alone tells a script that the list is incomplete.
    Run lines = cli({"list", folder});
    EXPECT_EQ(lines.code, 1);
    EXPECT_EQ(lines.out, "00000001.pro\tweapon\t1\tRusty Pipe Wrench\n");
    EXPECT_EQ(lines.err, errors);
    Run json = cli({"list", folder, "--json"});
    EXPECT_EQ(json.code, 1);
    EXPECT_EQ(nlohmann::json::parse(json.out),
              nlohmann::json::parse(
                  R"([{"file": "00000001.pro", "type": "item", "kind": "weapon", "kindCode": 3,
                                         "itemId": 1, "textId": 100, "name": "Rusty Pipe Wrench"}])"));
    EXPECT_EQ(json.err, errors);
}

TEST_F(ArchiveCli, ShowAndDumpOfAnArchivedItemEqualTheUnpackedCopy) {
    for (const auto& [name, bytes] : items) {
        SCOPED_TRACE(name);
        Run archived = cli({"show", inside("proto", "items", name)}, archivedTexts());
        ASSERT_EQ(archived.code, 0) << archived.err;
        Run unpacked = cli({"show", dir.file("items/" + name)});
        EXPECT_EQ(archived.out, unpacked.out);

        // The folders are spelt unlike either spelling in the archive, and the dump has to repeat
        // them as they were given.
        Run archivedDump = cli({"dump", inside("PROTO", "Items", name)}, archivedTexts());
        ASSERT_EQ(archivedDump.code, 0) << archivedDump.err;
        auto a = nlohmann::json::parse(archivedDump.out);
        auto u = nlohmann::json::parse(cli({"dump", dir.file("items/" + name)}).out);
        EXPECT_EQ(a["file"], inside("PROTO", "Items", name));
        // The file field holds the path asked for, which differs between the two copies by design,
        // so it is taken out before the rest is compared.
        a.erase("file");
        u.erase("file");
        EXPECT_EQ(a, u);
    }
    // Text ID 200 must be resolved through the archived text files; equal outputs that both lacked
    // the name would have passed the loop.
    EXPECT_NE(cli({"show", inside("proto", "items", "00000002.PRO")}, archivedTexts())
                  .out.find("name: Leather Vest\n"),
              std::string::npos);
}

TEST_F(ArchiveCli, ChangesAreNotWrittenIntoTheArchive) {
    // Taken before the command so that the comparison at the end covers the whole archive, not
    // just the one entry.
    const std::string before = TempDir::read(archive);
    const std::string path = inside("proto", "items", "00000001.pro");
    Run set = cli({"set", path, "price=1"}, archivedTexts());
    EXPECT_EQ(set.code, 1);
    EXPECT_NE(set.err.find("The archive \"" + archive + "\" is read-only"), std::string::npos)
        << set.err;
    EXPECT_EQ(TempDir::read(archive), before);
}

TEST_F(ArchiveCli, ExtractUnpacksMatchingFilesWithTheirFolders) {
    // The pattern's .PRO also matches files ending in .pro. The second item was packed under
    // PROTO\ITEMS, yet it comes out under proto/items, the spelling of the first entry, so the
    // three land in one folder.
    Run extracted = cli({"extract", archive, "proto\\items\\*.PRO", dir.file("out")});
    ASSERT_EQ(extracted.code, 0) << extracted.err;
    EXPECT_EQ(extracted.out, dir.file("out/proto/items/00000001.pro") + "\n" +
                                 dir.file("out/proto/items/00000002.PRO") + "\n" +
                                 dir.file("out/proto/items/00000003.pro") + "\n");
    for (const auto& [name, bytes] : items)
        EXPECT_EQ(TempDir::read(dir.file("out/proto/items/" + name)), bytes) << name;

    // Patterns may be written with slashes as well as backslashes. Here the two lone stars stand
    // for ENGLISH and GAME, and the unpacked folders keep the capitals of the archive.
    Run texts = cli({"extract", archive, "text/*/*/pro_*.msg", dir.file("out")});
    ASSERT_EQ(texts.code, 0) << texts.err;
    EXPECT_EQ(TempDir::read(dir.file("out/TEXT/ENGLISH/GAME/pro_item.msg")),
              textFile("pro_item.msg"));
}

TEST_F(ArchiveCli, ExtractKeepsExistingFilesUnlessForced) {
    const std::string out = dir.file("out");
    ASSERT_EQ(cli({"extract", archive, "proto\\items\\*.pro", out}).code, 0);
    const std::string first = dir.file("out/proto/items/00000001.pro");
    // Makes one unpacked file differ from its entry, so that keeping it and replacing it can be
    // told apart later.
    dir.write("out/proto/items/00000001.pro", "edited");

    Run again = cli({"extract", archive, "proto\\items\\*.pro", out});
    EXPECT_EQ(again.code, 1);
    EXPECT_EQ(again.out, "");
    // Every file exists from the first run, so each is reported in archive order, and the hint
    // about --force follows once at the end instead of after every line.
    std::string skipped;
    for (const auto& [name, bytes] : items)
        skipped += "Cannot write file \"" + dir.file("out/proto/items/" + name) +
                   "\". It exists already\n";
    EXPECT_EQ(again.err, skipped + "Give --force to replace the files that exist already\n");
    EXPECT_EQ(TempDir::read(first), "edited");

    Run forced = cli({"extract", "--force", archive, "proto\\items\\*.pro", out});
    EXPECT_EQ(forced.code, 0) << forced.err;
    EXPECT_EQ(forced.err, "");
    // The edited text must be gone and the item's packed bytes back.
    EXPECT_EQ(TempDir::read(first), items[0].second);

    Run help = cli({"extract", "--help"});
    EXPECT_NE(help.out.find("--force"), std::string::npos) << help.out;
}

TEST_F(ArchiveCli, ExtractReportsWhatItCannotDo) {
    // A pattern without a match counts as a failure, so a mistyped one does not pass for a
    // finished extraction.
    Run none = cli({"extract", archive, "*.frm", dir.file("out")});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, "No file of the archive \"" + archive + "\" matches \"*.frm\"\n");

    const std::string evil =
        dir.write("evil.dat", ArchiveBuilder().stored("..\\..\\evil.pro", "x").bytes());
    // The pattern takes in every entry, so the one with ".." in its name is reached and the
    // command stops with an error that names it.
    Run refused = cli({"extract", evil, "**", dir.file("out")});
    EXPECT_EQ(refused.code, 1);
    EXPECT_EQ(refused.err, "Damaged archive \"" + evil +
                               "\": entry \"..\\..\\evil.pro\" has \"..\" in its name\n");
    EXPECT_FALSE(std::filesystem::exists(dir.file("evil.pro")));

    Run missing = cli({"extract", dir.file("absent.dat"), "**", dir.file("out")});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err, "Cannot open file \"" + dir.file("absent.dat") + "\". File not found\n");

    // Without an output folder the command line itself is wrong, which gives exit code 2; work
    // that was understood but failed gives 1.
    EXPECT_EQ(cli({"extract", archive, "**"}).code, 2);
}

} // namespace
