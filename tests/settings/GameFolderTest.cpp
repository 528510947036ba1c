#include "settings/GameFolder.h"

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
