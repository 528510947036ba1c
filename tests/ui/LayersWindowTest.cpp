// A game read through its layers: "Game folder..." finds them, the open
// window lists each item once from the top layer that has it, and Save writes
// to the top loose folder, never into an archive.
#include "UiFixture.h"
#include "common/FileIo.h"
#include "support/ArchiveBuilder.h"
#include "text/TextFilePaths.h"
#include "ui/FileChooser.h"
#include "ui/FolderChooser.h"

#include <QFont>
#include <QListWidget>
#include <QPushButton>

#include <cstdint>
#include <string>

namespace {

// A container item (kind code 1) with text ID `textId`.
std::string containerItem(std::uint32_t textId) {
    // The text ID picks the item's name, so copies of one file can be told apart: 100 shows as
    // Rusty Pipe Wrench, 200 as Leather Vest, 4000 as Pebble Shells. Equal IDs must give equal
    // bytes, since the tests compare saved files with a fresh call.
    return patternedItem(1, textId, 8);
}

// Lays out a small game under game/ with three layers: the loose folder data, patch000.dat and
// master.dat. SetUp() writes files but does not start the program, so a test can still add or
// remove files before it calls start() and useGame().
class LayersWindowTest : public UiFixture {
  protected:
    void SetUp() override {
        // The base goes first: the loop below reads the text files in files/, which this class
        // does not write itself.
        UiFixture::SetUp();
        namespace fs = std::filesystem;
        // Making the deepest folder also makes game/ and game/data/ on the way.
        fs::create_directories(dir.file("game/data/proto/items"));
        // The game's configuration names the loose folder and the base archive.
        dir.write("game/duskland.cfg",
                  "[system]\r\nmaster_dat=master.dat\r\nmaster_patches=data\r\n");

        // master.dat: every text file and three items.
        archive_test::ArchiveBuilder master;
        // The text files go into this archive and not into the loose folder, so a save that
        // changes a name has to bring pro_item.msg up to data/.
        for (const auto& file : pw::kTextFiles)
            master.compressed(pw::gamePathOf(file),
                              TempDir::read(dir.file(std::string("files/") + file.fileName)));
        // The spelling varies on purpose of the checks: backslashes here, forward slashes in the
        // patch, and capitals for item 4. All of them must be found under proto/items, and item 4
        // keeps its capitals in the list.
        master.compressed("proto\\items\\00000001.pro", containerItem(100))
            .compressed("proto\\items\\00000002.pro", containerItem(100))
            .stored("PROTO\\ITEMS\\00000004.PRO", containerItem(100));
        // Kept so that a test can compare the archive on disk with it after a save.
        masterBytes = master.bytes();
        dir.write("game/master.dat", masterBytes);

        // patch000.dat changes item 2, data/ item 1 and adds item 3.
        archive_test::ArchiveBuilder patch;
        patch.compressed("proto/items/00000002.pro", containerItem(200));
        patchBytes = patch.bytes();
        dir.write("game/patch000.dat", patchBytes);
        // The copies are now: item 1 in data (4000) and master (100), item 2 in patch (200) and
        // master (100), item 3 in data alone, item 4 in master alone.
        dir.write("game/data/proto/items/00000001.pro", containerItem(4000));
        dir.write("game/data/proto/items/00000003.pro", containerItem(100));
    }

    QListWidget* layerList() {
        return windows().config.findChild<QListWidget*>(QStringLiteral("layerList"));
    }
    QListWidget* itemList() {
        return windows().open.findChild<QListWidget*>(QStringLiteral("itemList"));
    }
    // The rows as shown, top layer first, including the mark on the layer that takes the saves.
    QStringList layerTexts() {
        QStringList texts;
        for (int row = 0; row < layerList()->count(); ++row)
            texts.append(layerList()->item(row)->text());
        return texts;
    }
    // Entries read "name - file", so the file name is matched at the end of the text. The match is
    // case-sensitive: item 4 has to be asked for as 00000004.PRO. An entry that is not found fails
    // the test and gives null.
    QListWidgetItem* entry(const QString& fileName) {
        for (int row = 0; row < itemList()->count(); ++row)
            if (itemList()->item(row)->text().endsWith(fileName))
                return itemList()->item(row);
        // ADD_FAILURE lets the function go on to return; the ASSERT macros work only in functions
        // that return void.
        ADD_FAILURE() << "not listed: " << fileName.toStdString();
        return nullptr;
    }

    // Lists afresh and returns when the listing is done, so itemList() can be read right after.
    // The window is closed first because show() does nothing on a window that is already visible,
    // as on a second call in one test.
    void listItems() {
        windows().open.close(); // the next showing lists
        windows().open.requestListing();
        windows().open.show();
        waitForListing();
    }

    // Needs listItems() first, for the entry to be there. That call put the window up without the
    // main window's own Open button, so the main window is told here to show the item.
    void open(const QString& fileName) {
        itemList()->setCurrentItem(entry(fileName));
        windows().open.findChild<QPushButton*>(QStringLiteral("openButton"))->click();
        mainWindow().showOpenedItem();
    }

    std::string game(const std::string& inner) { return dir.file("game/" + inner); }
    std::string noErrors() { return errors.messages.join("\n").toStdString(); }

    std::string masterBytes, patchBytes;
};

} // namespace

TEST_F(LayersWindowTest, GameFolderFillsTheLayersAndDoneReadsThroughThem) {
    start();
    mainWindow().buildEveryPage();
    useGame();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();

    const QString saves = QStringLiteral(" (saves go here)");
    // duskland.cfg names data and master.dat but not patch000.dat. The patch must be found all the
    // same and must stand between the two.
    EXPECT_EQ(layerTexts(), (QStringList{QString::fromStdString(game("data")) + saves,
                                         QString::fromStdString(game("patch000.dat")),
                                         QString::fromStdString(game("master.dat"))}));
    // Italic marks an archive and bold the folder that takes the saves.
    EXPECT_FALSE(layerList()->item(0)->font().italic());
    EXPECT_TRUE(layerList()->item(0)->font().bold());
    EXPECT_TRUE(layerList()->item(2)->font().italic());
    EXPECT_EQ(entryDescription(layerList(), 0), "Loose folder");
    EXPECT_EQ(entryDescription(layerList(), 2), "Archive, read-only");
    // The directories are paths inside the game, not on disk, so one value serves each layer.
    EXPECT_EQ(windows().config.directory(pw::SettingRow::ItemsLstDir), "art/items");
    EXPECT_EQ(windows().config.directory(pw::SettingRow::StatMsgDir), "text/english/game");
    EXPECT_EQ(windows().open.directory(), "proto/items");
    // The text files are read from the archive that has them.
    EXPECT_EQ(program().paths().statMsgFile, game("master.dat/text/english/game/stat.msg"));
    EXPECT_EQ(list("statList1")->itemText(0), "Stat 100");
    // Stored layers count from 1 with the top first, so "Layer 2" is layers()[1], which the second
    // start below reads back.
    EXPECT_EQ(storedText("Layer 2"), game("patch000.dat"));

    // Read back at the next start.
    start();
    EXPECT_EQ(layerTexts().size(), 3);
    EXPECT_EQ(program().layers().layers()[1].path, game("patch000.dat"));
    EXPECT_TRUE(program().layers().layers()[1].archive);
    EXPECT_EQ(program().paths().proItemMsgFile, game("master.dat/text/english/game/pro_item.msg"));
}

TEST_F(LayersWindowTest, ListingTakesEachItemFromTheTopLayerThatHasIt) {
    start();
    useGame();
    listItems();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    // The layers hold six item files, two in data, one in the patch and three in master.dat, but
    // items 1 and 2 are there twice, which leaves four entries.
    ASSERT_EQ(itemList()->count(), 4);

    struct Case {
        const char* file;
        const char* text;
        bool italic;
        std::string toolTip;
    };
    // This line is expected for items 1 and 2 alone, as 3 and 4 have no second copy to hide.
    const std::string hides = "\nHides the copy in ";
    const Case cases[] = {
        {"00000001.pro", "Pebble Shells - 00000001.pro", false,
         "From the folder " + game("data") + hides + game("master.dat")},
        {"00000002.pro", "Leather Vest - 00000002.pro", true,
         "From the archive " + game("patch000.dat") + " (read-only)" + hides + game("master.dat")},
        {"00000003.pro", "Rusty Pipe Wrench - 00000003.pro", false,
         "From the folder " + game("data")},
        {"00000004.PRO", "Rusty Pipe Wrench - 00000004.PRO", true,
         "From the archive " + game("master.dat") + " (read-only)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file);
        QListWidgetItem* shown = entry(QString::fromLatin1(c.file));
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->text(), c.text);
        EXPECT_EQ(shown->font().italic(), c.italic);
        EXPECT_EQ(shown->toolTip().toStdString(), c.toolTip);
    }

    // A folder no layer has says so rather than listing nothing.
    windows().open.setDirectory(QStringLiteral("proto/critters"));
    listItems();
    EXPECT_EQ(itemList()->count(), 0);
    EXPECT_TRUE(windows().open.findChild<QWidget*>("missingLabel")->isVisible());
}

// The list of the top layer that has one decides; an archived entry it leaves
// out is both italic and struck out.
TEST_F(LayersWindowTest, EntriesTheTopListLeavesOutAreStruckOut) {
    // The file is written before start() and spelled with a capital, yet it must be found as
    // items.lst. The other tests have no such list in any layer, and there no entry carries the
    // "Not in items.lst" note.
    dir.write("game/data/proto/items/Items.lst", "00000001.pro\n00000002.pro\n00000003.pro");
    start();
    useGame();
    listItems();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    ASSERT_EQ(itemList()->count(), 4);
    for (const char* file : {"00000001.pro", "00000002.pro", "00000003.pro"}) {
        EXPECT_FALSE(entry(QString::fromLatin1(file))->font().strikeOut()) << file;
        EXPECT_FALSE(entry(QString::fromLatin1(file))->toolTip().contains("items.lst")) << file;
    }
    QListWidgetItem* unlisted = entry(QStringLiteral("00000004.PRO"));
    ASSERT_NE(unlisted, nullptr);
    EXPECT_TRUE(unlisted->font().strikeOut());
    EXPECT_TRUE(unlisted->font().italic());
    EXPECT_EQ(unlisted->toolTip().toStdString(),
              "From the archive " + game("master.dat") +
                  " (read-only)\nNot in items.lst: the game will not load it");
}

TEST_F(LayersWindowTest, PatchedItemOpensWithThePatchsValueAndSavesToTheTopFolder) {
    start();
    useGame();
    listItems();
    open(QStringLiteral("00000002.pro"));
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    EXPECT_EQ(text("textIDfield"), "200"); // the patch's, not master.dat's 100
    EXPECT_EQ(text("nameField"), "Leather Vest");
    EXPECT_EQ(program().itemGamePath(), "proto/items/00000002.pro");
    const QString savedTo = QString::fromStdString(game("data/proto/items"));
    // While the item still comes from an archive, the caption names both its source and the folder
    // a save would go to.
    EXPECT_EQ(caption(), "Protowright | 00000002.pro - Leather Vest (from patch000.dat, saved to " +
                             savedTo + ")");

    control("nameField")->setText("Patched vest");
    control<QPushButton>("saveButton")->click();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();

    const std::string savedItem = game("data/proto/items/00000002.pro");
    // The name lives in pro_item.msg, so renaming leaves the item's own bytes as the patch had
    // them, text ID 200 included.
    EXPECT_EQ(TempDir::read(savedItem), containerItem(200));
    // pro_item.msg is copied up from master.dat with the new name.
    std::string messages = TempDir::read(dir.file("files/pro_item.msg"));
    // 12 is the length of "Leather Vest". The rest of the file must come through the copy byte for
    // byte.
    messages.replace(messages.find("Leather Vest"), 12, "Patched vest");
    const std::string savedMessages = game("data/text/english/game/pro_item.msg");
    EXPECT_EQ(TempDir::read(savedMessages), messages);
    EXPECT_EQ(TempDir::read(game("master.dat")), masterBytes);
    EXPECT_EQ(TempDir::read(game("patch000.dat")), patchBytes);
    // After the save the program works on the new loose copies, so the caption no longer names an
    // archive.
    EXPECT_EQ(program().document().path(), savedItem);
    EXPECT_EQ(program().paths().proItemMsgFile, savedMessages);
    EXPECT_EQ(caption(), "Protowright | 00000002.pro - Patched vest");

    // The list shows the new copy winning.
    ASSERT_TRUE(windows().open.listingRequested());
    // This comes after the check above because listItems() requests a listing itself and would
    // hide a save that had not.
    listItems();
    QListWidgetItem* saved = entry(QStringLiteral("00000002.pro"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->text(), "Patched vest - 00000002.pro");
    EXPECT_FALSE(saved->font().italic());
    EXPECT_TRUE(saved->toolTip().startsWith("From the folder"));
    EXPECT_TRUE(saved->toolTip().contains(QString::fromStdString(game("patch000.dat"))));
}

// Discarding an edit when Configuration's Done asks reads the item again
// through the same place in the game: it still saves to the top folder.
TEST_F(LayersWindowTest, DiscardInConfigurationKeepsTheItemsPlaceInTheGame) {
    start();
    useGame();
    listItems();
    open(QStringLiteral("00000002.pro"));
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    // Taken before the edit, so it still says "from patch000.dat" and names the save folder; the
    // same text must return after the discard.
    const QString shownCaption = caption();
    control("priceField")->setText("9");

    answer = pw::ui::SaveAnswer::Discard;
    pressDoneInConfiguration();
    ASSERT_EQ(questions.size(), 1);
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    EXPECT_EQ(program().itemGamePath(), "proto/items/00000002.pro");
    EXPECT_EQ(caption(), shownCaption);

    // A second edit and save show where the item read again really goes: to data/, with the patch
    // left as it was.
    control("priceField")->setText("7");
    control<QPushButton>("saveButton")->click();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    EXPECT_EQ(program().document().path(), game("data/proto/items/00000002.pro"));
    EXPECT_EQ(TempDir::read(game("patch000.dat")), patchBytes);
}

// Cancel drops an edit of the list; the buttons add on top, remove and move.
TEST_F(LayersWindowTest, LayerButtonsEditTheListAndOnlyDoneStoresIt) {
    start();
    auto& config = windows().config;
    auto click = [&](const char* name) { config.findChild<QPushButton*>(name)->click(); };
    // The answer is set before each click, because the click asks for it at once.
    pw::ui::setNextFolderAnswer(QString::fromStdString(game("data")));
    click("addLayerFolderButton");
    pw::ui::setNextFileAnswer(QString::fromStdString(game("master.dat")));
    click("addLayerArchiveButton");
    pw::ui::setNextFileAnswer(std::nullopt); // cancelled: nothing added
    click("addLayerArchiveButton");
    const QString data = QString::fromStdString(game("data"));
    const QString master = QString::fromStdString(game("master.dat"));
    // The archive was added last and so lies on top, but saves still go to data, the topmost loose
    // folder, though it is in row 1.
    EXPECT_EQ(layerTexts(), (QStringList{master, data + " (saves go here)"}));

    layerList()->setCurrentRow(0);
    click("layerDownButton");
    EXPECT_EQ(layerTexts(), (QStringList{data + " (saves go here)", master}));
    // The selection moves along with the layer, so the next click acts on the same one.
    EXPECT_EQ(layerList()->currentRow(), 1);
    // This must change nothing; the Up click after it then takes master.dat from row 1 back to row
    // 0.
    click("layerDownButton"); // already at the bottom
    click("layerUpButton");
    EXPECT_EQ(layerTexts(), (QStringList{master, data + " (saves go here)"}));
    layerList()->setCurrentRow(1);
    click("removeLayerButton");
    // With the folder gone an archive is left, and no row carries the saves mark.
    EXPECT_EQ(layerTexts(), (QStringList{master}));
    EXPECT_TRUE(config.layers().layers()[0].archive);
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();

    // No layers were stored before, so dropping the edit leaves the window, the program and the
    // settings without any.
    config.reject();
    EXPECT_TRUE(layerTexts().isEmpty());
    EXPECT_TRUE(program().layers().empty());
    EXPECT_EQ(storedText("Layer 1"), std::nullopt);
}

// A stock install has archives only: its data folder goes on top for the
// saves, and the first save makes it.
TEST_F(LayersWindowTest, ArchivesAloneSaveToTheGamesDataFolderMadeAtTheFirstSave) {
    // Removed after SetUp() filled it and before the game is read, so items 1 and 2 exist only in
    // the archives and item 3 is gone.
    std::filesystem::remove_all(game("data"));
    start();
    useGame();
    // The data folder counts as a layer although it is not on disk yet.
    ASSERT_EQ(layerTexts().size(), 3);
    EXPECT_EQ(layerTexts()[0].toStdString(), game("data") + " (saves go here)");
    listItems();
    open(QStringLiteral("00000004.PRO"));
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    control<QPushButton>("saveButton")->click();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    // The file keeps the archive's capitals, while its folder follows the game path proto/items
    // and not the archive's PROTO\ITEMS.
    EXPECT_EQ(TempDir::read(game("data/proto/items/00000004.PRO")), containerItem(100));
    EXPECT_EQ(TempDir::read(game("master.dat")), masterBytes);
}
