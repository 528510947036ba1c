// Items and names read straight from a game archive: listed with the loose
// copies that override them, shown as their unpacked copies are, and saved
// as loose files beside the archive, which is never written.
#include "UiFixture.h"
#include "common/VirtualFs.h"
#include "settings/HiveFileRegistry.h"
#include "support/ArchiveBuilder.h"

#include <QFont>
#include <QListWidget>
#include <QPushButton>

#include <cstdint>
#include <map>
#include <string>

namespace {

const std::string kArchivedMessages = "{100}{}{Archived wrench}\r\n{101}{}{From the archive.}\r\n"
                                      "{200}{}{Archived vest}\r\n{201}{}{Smells of dust.}\r\n";

class ArchiveWindowTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        wrench = patternedItem(1, 100, 8);
        archive_test::ArchiveBuilder builder;
        builder.compressed("proto\\items\\00000001.pro", wrench)
            .stored("PROTO\\ITEMS\\00000002.PRO", patternedItem(1, 100, 8))
            .compressed("Text\\English\\Game\\pro_item.msg", kArchivedMessages);
        std::filesystem::create_directories(dir.file("game"));
        archiveBytes = builder.bytes();
        archive = dir.write("game/master.dat", archiveBytes);
    }

    std::string inArchive(const std::string& inner) const {
        return dir.file("game/master.dat/" + inner);
    }

    // Points pro_item.msg at the archive's copy, with no layers, as Done does.
    void useArchive() {
        auto& config = windows().config;
        config.setDirectory(pw::SettingRow::ProItemDir,
                            QString::fromStdString(inArchive("Text/English/Game")));
        config._writeDirectories();
    }

    QListWidget* itemList() {
        return windows().open.findChild<QListWidget*>(QStringLiteral("itemList"));
    }

    void listArchive() {
        windows().open.setDirectory(QString::fromStdString(inArchive("proto/items")));
        windows().open.requestListing();
        windows().open.show();
        waitForListing();
    }

    // Every value the main window shows, by control.
    std::map<QString, QString> shownValues() {
        std::map<QString, QString> values;
        for (auto* field : mainWindow().findChildren<QLineEdit*>())
            values[field->objectName()] = field->text();
        for (auto* box : mainWindow().findChildren<QComboBox*>())
            values[box->objectName()] = QString::number(box->currentIndex());
        for (auto* box : mainWindow().findChildren<QPlainTextEdit*>())
            values[box->objectName()] = box->toPlainText();
        return values;
    }

    std::string noErrors() { return errors.messages.join("\n").toStdString(); }

    std::string archive, archiveBytes, wrench;
};

} // namespace

TEST_F(ArchiveWindowTest, ArchivedItemShowsAsItsUnpackedCopyAndSavesBesideTheArchive) {
    const std::string itemFolder = dir.file("game/data/proto/items");
    const std::string textFolder = dir.file("game/data/Text/English/Game");
    start();
    useArchive();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();

    // The unpacked copy, opened from a folder, as the reference.
    const std::string unpacked = dir.write("items/00000001.pro", wrench);
    program().openItem(unpacked);
    mainWindow().showOpenedItem();
    const auto expected = shownValues();
    EXPECT_EQ(text("nameField"), "Archived wrench");

    listArchive();
    ASSERT_EQ(itemList()->count(), 2);
    itemList()->setCurrentRow(0);
    EXPECT_EQ(itemList()->item(0)->text(), "Archived wrench - 00000001.pro");
    windows().open.findChild<QPushButton*>(QStringLiteral("openButton"))->click();
    mainWindow().showOpenedItem();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    EXPECT_EQ(shownValues(), expected);
    EXPECT_EQ(caption(), "Protowright | 00000001.pro - Archived wrench (from master.dat, "
                         "saved to " +
                             QString::fromStdString(itemFolder) + ")");

    control<QPushButton>("saveButton")->click();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    const std::string saved = itemFolder + pw::kPathSeparator + "00000001.pro";
    EXPECT_EQ(TempDir::read(saved), wrench);
    // Names left alone need no loose copy of pro_item.msg.
    EXPECT_EQ(pw::pathKind(textFolder + pw::kPathSeparator + "pro_item.msg"), pw::PathKind::None);
    EXPECT_EQ(TempDir::read(archive), archiveBytes);
    // From now on the loose copies are what is edited and read.
    EXPECT_EQ(program().document().path(), saved);
    EXPECT_EQ(caption(), "Protowright | 00000001.pro - Archived wrench");
    EXPECT_TRUE(windows().open.listingRequested());

    control("nameField")->setText("Oiled wrench");
    control<QPushButton>("saveButton")->click();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    std::string renamed = kArchivedMessages;
    renamed.replace(renamed.find("Archived wrench"), 15, "Oiled wrench");
    EXPECT_EQ(TempDir::read(textFolder + pw::kPathSeparator + "pro_item.msg"), renamed);
    EXPECT_EQ(TempDir::read(archive), archiveBytes);
    windows().open.close();
}

TEST_F(ArchiveWindowTest, ListingShowsLooseCopiesBeforeTheArchivedOnesAndMarksEach) {
    // A loose copy of the second item, with the other name, in the save folder.
    std::filesystem::create_directories(dir.file("game/data/proto/items"));
    dir.write("game/data/proto/items/00000002.pro", patternedItem(1, 200, 8));
    start();
    useArchive();
    listArchive();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();

    ASSERT_EQ(itemList()->count(), 2);
    QListWidgetItem* loose = itemList()->item(0);
    QListWidgetItem* archived = itemList()->item(1);
    EXPECT_EQ(loose->text(), "Archived vest - 00000002.pro");
    EXPECT_EQ(archived->text(), "Archived wrench - 00000001.pro");
    EXPECT_TRUE(archived->font().italic());
    EXPECT_FALSE(loose->font().italic());
    EXPECT_TRUE(archived->toolTip().startsWith("In the archive"));
    EXPECT_TRUE(loose->toolTip().startsWith("Loose file"));

    // Open takes the loose copy, which saves in place.
    itemList()->setCurrentItem(loose);
    windows().open.findChild<QPushButton*>(QStringLiteral("openButton"))->click();
    EXPECT_EQ(program().document().path(), dir.file("game/data/proto/items/00000002.pro"));

    // The loose items belong to the archive's items folder alone: not to
    // another folder of it, nor to one it does not have.
    for (const char* other : {"text/english/game", "proto/critters"}) {
        SCOPED_TRACE(other);
        windows().open.setDirectory(QString::fromStdString(inArchive(other)));
        windows().open.requestListing();
        windows().open.show();
        waitForListing();
        EXPECT_EQ(itemList()->count(), 0);
    }
}

// The former "Save folder for archived items" becomes the one layer at the
// next start: its data folder, where saves went before.
TEST_F(ArchiveWindowTest, TheFormerSaveFolderIsReadAsTheTopLayer) {
    {
        pw::HiveFileRegistry registry(pw::defaultHivePath());
        pw::OpenRegistryKey key(registry);
        registry.writeString("Archived Items Save Directory", dir.file("mod/proto/items"));
    }
    start();
    ASSERT_EQ(program().layers().layers().size(), 1u);
    EXPECT_EQ(program().layers().layers()[0].path, dir.file("mod"));
    EXPECT_FALSE(program().layers().layers()[0].archive);
    auto* layerList = windows().config.findChild<QListWidget*>("layerList");
    ASSERT_EQ(layerList->count(), 1);
    EXPECT_EQ(layerList->item(0)->text().toStdString(), dir.file("mod") + " (saves go here)");
}

// An archived folder's list is the loose one beside the archive when there is
// one, else the archive's own, as the game reads them.
TEST_F(ArchiveWindowTest, EntriesTheListLeavesOutAreStruckOut) {
    archive_test::ArchiveBuilder builder;
    builder.compressed("proto\\items\\00000001.pro", wrench)
        .stored("PROTO\\ITEMS\\00000002.PRO", wrench)
        .stored("proto\\items\\items.lst", "00000001.pro\r\n");
    dir.write("game/master.dat", builder.bytes());
    start();
    windows().config.setFileNamesOnly(true);
    listArchive();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    ASSERT_EQ(itemList()->count(), 2);
    EXPECT_FALSE(itemList()->item(0)->font().strikeOut());
    QListWidgetItem* unlisted = itemList()->item(1);
    EXPECT_TRUE(unlisted->text().endsWith("00000002.PRO"));
    EXPECT_TRUE(unlisted->font().strikeOut());
    EXPECT_TRUE(unlisted->font().italic());
    EXPECT_EQ(unlisted->toolTip(),
              "In the archive (read-only): " +
                  QString::fromStdString(inArchive("proto/items/00000002.PRO")) +
                  "\nNot in items.lst: the game will not load it");

    std::filesystem::create_directories(dir.file("game/data/proto/items"));
    dir.write("game/data/proto/items/items.lst", "00000001.pro\r\n00000002.pro\r\n");
    windows().open.close();
    listArchive();
    ASSERT_EQ(itemList()->count(), 2);
    EXPECT_FALSE(itemList()->item(1)->font().strikeOut());
    EXPECT_FALSE(itemList()->item(1)->toolTip().contains("items.lst"));
}
