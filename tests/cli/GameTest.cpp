#include "CliFixture.h"

#include "common/ArchiveWriter.h"
#include "common/VirtualFs.h"
#include "settings/Registry.h"
#include "settings/SettingsStore.h"
#include "support/UserSettingsGuard.h"

#include <nlohmann/json.hpp>

namespace {

// A game laid out as a stock install with a patch and a loose override:
// game.cfg names master.dat and data/; patch000.dat holds item 31 at price
// 77 over master.dat's 50; data/ overrides item 32 (price 12345) and renames
// item 32 in its own pro_item.msg.
class GameTest : public CliFixture {
  protected:
    void SetUp() override {
        CliFixture::SetUp();
        game = dir.file("game");
        std::filesystem::create_directories(pw::toFsPath(dir.file("game/data/Proto/Items")));
        std::filesystem::create_directories(pw::toFsPath(dir.file("game/data/text/english/game")));
        pw::ArchiveWriter master;
        master
            .compressed("proto\\items\\00000031.pro", makeItem(5, {{"textId", 100}, {"price", 50}}))
            .compressed("proto\\items\\00000032.pro",
                        makeItem(5, {{"textId", 200}, {"price", 60}}));
        for (const char* name :
             {"pro_item.msg", "proto.msg", "stat.msg", "pro_crit.msg", "pro_misc.msg"})
            master.compressed(std::string("text\\english\\game\\") + name, textFile(name));
        master.compressed("art\\items\\items.lst", textFile("items.lst"))
            .compressed("art\\inven\\inven.lst", textFile("inven.lst"))
            .compressed("art\\critters\\critters.lst", textFile("critters.lst"));
        dir.write("game/master.dat", master.bytes());
        pw::ArchiveWriter patch;
        patch.stored("proto\\items\\00000031.pro", makeItem(5, {{"textId", 100}, {"price", 77}}));
        dir.write("game/patch000.dat", patch.bytes());
        dir.write("game/data/Proto/Items/00000032.PRO",
                  makeItem(5, {{"textId", 200}, {"price", 12345}}));
        dir.write("game/data/text/english/game/PRO_ITEM.MSG",
                  "{200}{}{Data vest}\n{201}{}{Renamed in data.}\n");
        dir.write("game/game.cfg", "[system]\nmaster_dat=master.dat\nmaster_patches=data\n");
        archives = TempDir::read(dir.file("game/master.dat")) +
                   TempDir::read(dir.file("game/patch000.dat"));
    }
    void TearDown() override { pw::clearArchiveCache(); }

    Run game_(std::vector<std::string> args) {
        args.insert(args.begin(), {"--game", game});
        return run(std::move(args));
    }
    std::string archivesNow() {
        return TempDir::read(dir.file("game/master.dat")) +
               TempDir::read(dir.file("game/patch000.dat"));
    }

    std::string game;
    std::string archives;
};

TEST_F(GameTest, EachItemComesFromTheLayerTheGameReads) {
    Run patched = game_({"show", "proto/items/00000031.pro"});
    ASSERT_EQ(patched.code, 0) << patched.err;
    EXPECT_NE(patched.out.find("price: 77\n"), std::string::npos) << patched.out;
    // data/'s pro_item.msg replaces the archive's whole, as in the game.
    EXPECT_NE(patched.out.find("name: \n"), std::string::npos) << patched.out;

    Run loose = game_({"show", "PROTO\\ITEMS\\00000032.pro"});
    ASSERT_EQ(loose.code, 0) << loose.err;
    EXPECT_NE(loose.out.find("price: 12345\n"), std::string::npos) << loose.out;
    EXPECT_NE(loose.out.find("name: Data vest\n"), std::string::npos) << loose.out;

    Run missing = game_({"show", "proto/items/00000099.pro"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err,
              "Cannot open file \"proto/items/00000099.pro\". No layer of the game holds it\n");

    Run layers = game_({"layers"});
    ASSERT_EQ(layers.code, 0) << layers.err;
    const std::string sep = pw::kPathSeparator;
    EXPECT_EQ(layers.out, "1\tfolder\t2 files\t" + game + sep +
                              "data\tsaves go here\n"
                              "2\tarchive\t1 files\t" +
                              game + sep +
                              "patch000.dat\n"
                              "3\tarchive\t10 files\t" +
                              game + sep + "master.dat\n");
}

// The check reads the folder and the text files through the layers: data/'s
// pro_item.msg hides the archive's name of text ID 100.
TEST_F(GameTest, CheckSeesTheMergedView) {
    Run bare = game_({"check", "proto/items"});
    EXPECT_EQ(bare.code, 1);
    EXPECT_EQ(bare.out, "items.lst: missing: the game loads no item of this folder\n"
                        "00000031.pro: textId: text ID 100 has no name in pro_item.msg\n");
    EXPECT_EQ(bare.err, "");

    // Line 31 of a packed list names the loose override of item 32.
    std::string list(30, '\n');
    pw::ArchiveWriter patch;
    patch.stored("proto\\items\\items.lst", list + "00000032.pro\n00000031.pro\n");
    dir.write("game/patch001.dat", patch.bytes());
    Run listed = game_({"check", "proto/items"});
    EXPECT_EQ(listed.code, 1);
    EXPECT_EQ(listed.out,
              "00000031.pro: itemId: item ID 0, but items.lst names the file on line 32\n"
              "00000031.pro: textId: text ID 100 has no name in pro_item.msg\n"
              "00000032.PRO: itemId: item ID 0, but items.lst names the file on line 31\n");
}

// A save lands in the top loose folder, the message file copied there first;
// no archive changes.
TEST_F(GameTest, SavesGoToTheTopLooseFolder) {
    Run set = game_({"set", "proto/items/00000031.pro", "price=80", "name=Oiled Wrench"});
    ASSERT_EQ(set.code, 0) << set.err;
    const std::string saved = dir.file("game/data/Proto/Items/00000031.pro");
    EXPECT_EQ(pw::readFieldValue(TempDir::read(saved), *pw::findField("price")), 80);
    // data/ had its own pro_item.msg: the rename goes there.
    EXPECT_EQ(TempDir::read(dir.file("game/data/text/english/game/PRO_ITEM.MSG")),
              "{200}{}{Data vest}\n{201}{}{Renamed in data.}\n{100}{}{Oiled Wrench}\n");
    EXPECT_EQ(archivesNow(), archives);

    Run show = game_({"show", "proto/items/00000031.pro"});
    EXPECT_NE(show.out.find("price: 80\n"), std::string::npos) << show.out;
    EXPECT_NE(show.out.find("name: Oiled Wrench\n"), std::string::npos) << show.out;
}

// A dump's "file" stays inside the game's top loose folder, and no link there
// leads it elsewhere.
TEST_F(GameTest, LoadWritesOnlyInsideTheGame) {
    Run dump = game_({"dump", "proto/items/00000031.pro"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    auto json = nlohmann::ordered_json::parse(dump.out);
    const std::string outside = dir.write("outside.pro", "keep");
    std::error_code linked;
    std::filesystem::create_symlink(outside, dir.file("game/data/Proto/Items/link.pro"), linked);
    // Windows gives the right to make them to few (and Wine makes none).
    if (linked)
        GTEST_SKIP() << "symbolic links cannot be made here: " << linked.message();
    const std::pair<std::string, std::string> cases[] = {
        {"proto/items/../../../outside.pro",
         "Cannot write file \"proto/items/../../../outside.pro\". It leads outside the game"},
        {"proto\\..\\..\\outside.pro",
         "Cannot write file \"proto\\..\\..\\outside.pro\". It leads outside the game"},
        {"proto/items/link.pro",
         "Cannot write file \"" + dir.file("game/data/Proto/Items/link.pro") + "\". \"" +
             dir.file("game/data/Proto/Items/link.pro") + "\" is a symbolic link"},
    };
    for (const auto& [file, message] : cases) {
        SCOPED_TRACE(file);
        json["file"] = file;
        Run load = game_({"load", dir.write("d.json", json.dump())});
        EXPECT_EQ(load.code, 1);
        EXPECT_EQ(load.err, message + "\n");
    }
    EXPECT_EQ(TempDir::read(outside), "keep");
}

TEST_F(GameTest, TheMessageFileIsCopiedUpWhenOnlyAnArchiveHasIt) {
    std::filesystem::remove(pw::toFsPath(dir.file("game/data/text/english/game/PRO_ITEM.MSG")));
    Run set = game_({"set", "proto/items/00000031.pro", "name=Oiled Wrench"});
    ASSERT_EQ(set.code, 0) << set.err;
    std::string expected = textFile("pro_item.msg");
    expected.replace(expected.find("Rusty Pipe Wrench"), 17, "Oiled Wrench");
    EXPECT_EQ(TempDir::read(dir.file("game/data/text/english/game/pro_item.msg")), expected);
    // The item itself did not change, so it was not copied up.
    EXPECT_FALSE(
        std::filesystem::exists(pw::toFsPath(dir.file("game/data/Proto/Items/00000031.pro"))));
    EXPECT_EQ(archivesNow(), archives);
}

// --game without a folder takes the layers the editor keeps, and so do the
// text files of a command without --game.
TEST_F(GameTest, TheEditorsLayersServeWithoutAFolder) {
    UserSettingsGuard settings(dir.file("config"));
    Run none = run({"--game", "show", "proto/items/00000031.pro"});
    EXPECT_EQ(none.code, 1);
    EXPECT_EQ(none.err, "The editor keeps no layers: give the game folder, --game DIR, or set "
                        "the layers in its Configuration\n");

    pw::writeLayers(*pw::makeUserRegistry(), pw::gameLayersOf(game));
    Run patched = run({"--game", "show", "proto/items/00000032.pro"});
    ASSERT_EQ(patched.code, 0) << patched.err;
    EXPECT_NE(patched.out.find("price: 12345\n"), std::string::npos) << patched.out;
    EXPECT_NE(patched.out.find("name: Data vest\n"), std::string::npos) << patched.out;
}

// A new item through the layers: list, messages and item in the top folder.
TEST_F(GameTest, NewItemsGoToTheTopLooseFolder) {
    dir.write("game/data/Proto/Items/ITEMS.LST", "00000031.pro\n00000032.pro\n");
    Run made = game_({"new", "proto/items/00000031.pro", "--name", "Oiled Wrench"});
    ASSERT_EQ(made.code, 0) << made.err;
    const std::string file = dir.file("game/data/Proto/Items/00000003.pro");
    EXPECT_EQ(made.out, file + "\t3\n");
    EXPECT_EQ(TempDir::read(dir.file("game/data/Proto/Items/ITEMS.LST")),
              "00000031.pro\n00000032.pro\n00000003.pro\n");
    EXPECT_EQ(TempDir::read(dir.file("game/data/text/english/game/PRO_ITEM.MSG")),
              "{200}{}{Data vest}\n{201}{}{Renamed in data.}\n{300}{}{Oiled Wrench}\n{301}{}{}\n");
    EXPECT_EQ(pw::readFieldValue(TempDir::read(file), *pw::findField("price")), 77);
    EXPECT_EQ(archivesNow(), archives);
}

// list and extract see the merged view: each file once, from its top layer.
// A folder inside the game is its items, from the layers that win, for every
// command that takes folders.
TEST_F(GameTest, ExportDumpAndGetTakeAFolderAsListDoes) {
    Run get = game_({"get", "price", "proto/items"});
    ASSERT_EQ(get.code, 0) << get.err;
    EXPECT_EQ(get.out, "proto/items/00000031.pro\t77\nproto/items/00000032.PRO\t12345\n");
    Run exported = game_({"export", "--csv", "--fields", "price", "proto/items"});
    ASSERT_EQ(exported.code, 0) << exported.err;
    EXPECT_EQ(exported.out, "file,type,kind,price\r\nproto/items/00000031.pro,item,misc,77\r\n"
                            "proto/items/00000032.PRO,item,misc,12345\r\n");
    Run dump = game_({"dump", "proto/items"});
    ASSERT_EQ(dump.code, 0) << dump.err;
    const auto items = nlohmann::ordered_json::parse(dump.out).at("items");
    ASSERT_EQ(items.size(), 2u);
    EXPECT_EQ(items[1]["file"], "proto/items/00000032.PRO");
}

TEST_F(GameTest, ListAndExtractSeeTheMergedView) {
    Run list = game_({"list", "proto/items"});
    ASSERT_EQ(list.code, 0) << list.err;
    EXPECT_EQ(list.out, "00000031.pro\tmisc\t0\t\n00000032.PRO\tmisc\t0\tData vest\n");
    // The whole items are read from the top layer too: the archive's prices are 50 and 60.
    Run expensive = game_(
        {"list", "proto/items", "--where", "price>70", "--sort", "-price", "--fields", "price"});
    ASSERT_EQ(expensive.code, 0) << expensive.err;
    EXPECT_EQ(expensive.out,
              "00000032.PRO\tmisc\t0\tData vest\t12345\n00000031.pro\tmisc\t0\t\t77\n");
    Run missing = game_({"list", "proto/critters"});
    EXPECT_EQ(missing.code, 1);
    EXPECT_EQ(missing.err,
              "Cannot open folder \"proto/critters\". No layer of the game holds it\n");

    const std::string out = dir.file("out");
    Run extract = game_({"extract", "proto/items/*.pro", out});
    ASSERT_EQ(extract.code, 0) << extract.err;
    const std::string sep = pw::kPathSeparator;
    // One folder, spelt as the top layer that has it spells it.
    const std::string items = out + sep + "Proto" + sep + "Items" + sep;
    EXPECT_EQ(extract.out, items + "00000032.PRO\n" + items + "00000031.pro\n");
    EXPECT_EQ(pw::readFieldValue(TempDir::read(items + "00000031.pro"), *pw::findField("price")),
              77);
    Run again = game_({"extract", "proto/items/*.pro", out});
    EXPECT_EQ(again.code, 1);
    Run usage = run({"extract", "proto/items/*.pro", out});
    EXPECT_EQ(usage.code, 2);
}

} // namespace
