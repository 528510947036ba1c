#include "settings/GameFolder.h"

#include "support/ArchiveBuilder.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

using pw::SettingRow;

namespace {

void touch(const TempDir& dir, const std::string& path) {
    std::filesystem::create_directories(std::filesystem::path(dir.file(path)).parent_path());
    dir.write(path, "x");
}

} // namespace

// Game data comes in any letter case; every file found is taken from the
// folder as it is spelt on disk, and the files that are not there are named.
TEST(GameFolder, FindsEveryFileIgnoringCaseAndNamesTheMissingOnes) {
    TempDir dir;
    touch(dir, "game/DATA/TEXT/ENGLISH/GAME/PRO_ITEM.MSG");
    touch(dir, "game/DATA/TEXT/ENGLISH/GAME/proto.msg");
    touch(dir, "game/DATA/TEXT/ENGLISH/GAME/Stat.Msg");
    touch(dir, "game/DATA/TEXT/ENGLISH/GAME/pro_crit.msg");
    touch(dir, "game/DATA/Art/Items/ITEMS.LST");
    touch(dir, "game/DATA/art/inven/inven.lst");
    touch(dir, "game/DATA/art/critters/readme.txt"); // the folder without its file
    touch(dir, "game/DATA/PROTO/ITEMS/00000001.PRO");
    const std::string text = dir.file("game/DATA/TEXT/ENGLISH/GAME");

    for (const std::string from : {dir.file("game"), dir.file("game/DATA")}) {
        SCOPED_TRACE(from);
        const pw::GameFiles found = pw::findGameFiles(from);
        const std::map<SettingRow, std::string> expected = {
            {SettingRow::ProItemDir, text},
            {SettingRow::ProCritDir, text},
            {SettingRow::ProtoMsgDir, text},
            {SettingRow::StatMsgDir, text},
            {SettingRow::ItemsLstDir, dir.file("game/DATA/Art/Items")},
#ifdef _WIN32
            // One folder there, spelt as it was made first.
            {SettingRow::InvenLstDir, dir.file("game/DATA/Art/inven")},
#else
            {SettingRow::InvenLstDir, dir.file("game/DATA/art/inven")},
#endif
        };
        EXPECT_EQ(found.textFolders, expected);
        EXPECT_EQ(found.missing,
                  (std::vector<SettingRow>{SettingRow::ProMiscDir, SettingRow::CritLstDir}));
        EXPECT_EQ(found.itemsFolder, dir.file("game/DATA/PROTO/ITEMS"));
    }

    // A mod folder laid out like the data folder, with one file; a folder
    // with nothing of the game finds nothing.
    touch(dir, "mod/text/english/game/pro_item.msg");
    const pw::GameFiles mod = pw::findGameFiles(dir.file("mod"));
    EXPECT_EQ(mod.textFolders, (std::map<SettingRow, std::string>{
                                   {SettingRow::ProItemDir, dir.file("mod/text/english/game")}}));
    EXPECT_EQ(mod.missing.size(), 7u);
    EXPECT_EQ(mod.itemsFolder, std::nullopt);
    const pw::GameFiles none = pw::findGameFiles(dir.file("nowhere"));
    EXPECT_TRUE(none.textFolders.empty());
    EXPECT_EQ(none.missing.size(), 8u);
}

// A stock install keeps its files in data archives: what no loose file
// gives is taken from inside them, and the items from the archive, whose
// listing shows the loose items beside it.
TEST(GameFolder, LooksInsideTheGamesArchivesAfterTheLooseFiles) {
    TempDir dir;
    archive_test::ArchiveBuilder master;
    master.compressed("TEXT\\ENGLISH\\GAME\\PRO_ITEM.MSG", "x")
        .stored("text\\english\\game\\proto.msg", "x")
        .stored("art\\items\\items.lst", "x")
        .stored("proto\\items\\00000001.pro", "x");
    archive_test::ArchiveBuilder critter;
    critter.stored("art\\critters\\critters.lst", "x");
    touch(dir, "game/data/text/english/game/proto.msg");
    touch(dir, "game/data/proto/items/00000002.pro");
    dir.write("game/master.dat", master.bytes());
    dir.write("game/critter.DAT", critter.bytes());
    dir.write("game/patch000.dat", "not an archive"); // passed over

    const pw::GameFiles found = pw::findGameFiles(dir.file("game"));
    const std::string masterText = dir.file("game/master.dat/TEXT/ENGLISH/GAME");
    EXPECT_EQ(found.textFolders,
              (std::map<SettingRow, std::string>{
                  {SettingRow::ProItemDir, masterText},
                  {SettingRow::ProtoMsgDir, dir.file("game/data/text/english/game")},
                  {SettingRow::ItemsLstDir, dir.file("game/master.dat/art/items")},
                  {SettingRow::CritLstDir, dir.file("game/critter.DAT/art/critters")},
              }));
    EXPECT_EQ(found.missing,
              (std::vector<SettingRow>{SettingRow::ProCritDir, SettingRow::ProMiscDir,
                                       SettingRow::StatMsgDir, SettingRow::InvenLstDir}));
    EXPECT_EQ(found.itemsFolder, dir.file("game/master.dat/proto/items"));
}
