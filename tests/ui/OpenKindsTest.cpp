// The open window lists a folder of any kind of prototype, each file named
// from its own type's message file, and its kind list reaches the other
// kinds' folders, on disk and inside the game.
#include "UiFixture.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "support/ArchiveBuilder.h"
#include "support/CaseSpelling.h"
#include "support/PrototypeFixtures.h"
#include "text/TextFilePaths.h"
#include "ui/FolderChooser.h"
#include "ui/Open.h"

#include <QComboBox>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <string>

namespace {

class OpenKindsTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        // One key in three message files: each file must be named from its own.
        gameFile("pro_crit.msg", "{100}{}{Giant Rat}\r\n{101}{}{Big and hungry.}\r\n"
                                 "{200}{}{rat king}\r\n");
        gameFile("pro_scen.msg", "{100}{}{Oak Door}\r\n{101}{}{Creaks.}\r\n");
        std::filesystem::create_directories(dir.file("critters"));
        std::filesystem::create_directories(dir.file("scenery"));
        dir.write("critters/critters.lst", "00000001.pro\r\n00000003.pro\r\n");
        dir.write("critters/00000001.pro",
                  prototype(pw::kCritterRecord, {{"id", 1}, {"textId", 100}}));
        dir.write("critters/00000002.pro",
                  prototype(pw::kCritterRecord, {{"id", 2}, {"textId", 200}}, 0, 412));
        // An item among them is still an item, named from pro_item.msg.
        dir.write("critters/00000003.pro", patternedItem(6, 100, 0));
        dir.write("scenery/scenery.lst", "00000001.pro\r\n");
        dir.write("scenery/00000001.pro",
                  prototype(pw::kSceneryRecord, {{"id", 1}, {"textId", 100}}, 0));
    }

    pw::ui::TopenWindow& openWindow() { return windows().open; }
    template <class T> T* openControl(const char* name) {
        auto* found = openWindow().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListWidget* itemList() { return openControl<QListWidget>("itemList"); }
    QComboBox* kindList() { return openControl<QComboBox>("kindList"); }
    QStringList entries() {
        QStringList texts;
        for (int i = 0; i < itemList()->count(); ++i)
            texts.append(itemList()->item(i)->text());
        return texts;
    }
    // Picks the next kind in the list with the keyboard, as a user does.
    void pickNextKind() {
        QTest::keyClick(kindList(), Qt::Key_Down);
        waitForListing();
    }
    void openEntry(const QString& text) {
        const auto found = itemList()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        itemList()->setCurrentItem(found.first());
        openControl<QPushButton>("openButton")->click();
    }
    std::string noErrors() { return errors.messages.join("\n").toStdString(); }
};

// From the items folder, the kind list goes to critters/ beside it: each
// file named by its own byte 0, the one critters.lst leaves out struck out,
// and a creature opened is the program's record; then on to scenery/.
TEST_F(OpenKindsTest, KindListReachesEveryKindsFolderNamedFromItsOwnMessages) {
    start();
    openWindow().show();
    waitForListing();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    EXPECT_EQ(kindList()->currentText(), "Items");
    EXPECT_EQ(kindList()->count(), 6);

    pickNextKind();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    EXPECT_EQ(openWindow().directory().toStdString(), dir.file("critters"));
    EXPECT_EQ(kindList()->currentText(), "Critters");
    EXPECT_EQ(entries(), (QStringList{"Giant Rat - 00000001.pro", "rat king - 00000002.pro",
                                      "Rusty Pipe Wrench - 00000003.pro"}));
    for (int row = 0; row < 3; ++row) {
        SCOPED_TRACE(row);
        const bool unlisted = row == 1;
        EXPECT_EQ(itemList()->item(row)->font().strikeOut(), unlisted);
        EXPECT_EQ(itemList()->item(row)->toolTip(),
                  unlisted ? "Not in critters.lst: the game will not load it" : "");
    }

    // A 412-byte creature of the first game opens as one, unchanged.
    openEntry(QStringLiteral("rat king - 00000002.pro"));
    EXPECT_FALSE(openWindow().isVisible());
    const pw::ui::RecordDocument& document = program().document();
    ASSERT_TRUE(document.isOpen());
    EXPECT_EQ(&document.recordType(), &pw::kCritterRecord);
    EXPECT_EQ(document.path(), dir.file("critters/00000002.pro"));
    EXPECT_EQ(document.bytes().size(), 412u);
    // Shown as after the window, with its texts from pro_crit.msg.
    pw::ui::guard([&] { mainWindow().showOpenedItem(); });
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    EXPECT_EQ(document.name(), "rat king");
    EXPECT_FALSE(mainWindow().isWindowModified());

    openWindow().show();
    pickNextKind();
    EXPECT_EQ(openWindow().directory().toStdString(), dir.file("scenery"));
    EXPECT_EQ(entries(), QStringList{"Oak Door - 00000001.pro"});
    openEntry(QStringLiteral("Oak Door - 00000001.pro"));
    EXPECT_EQ(&program().document().recordType(), &pw::kSceneryRecord);
    EXPECT_EQ(program().document().kindCode(), 0); // a door
}

// Where a kind's folder is, from the folder the field names: the sibling of
// a kind's folder, the child of a proto folder, the proto folder below any
// other (found ignoring case on disk); inside the game, always in its proto/.
TEST_F(OpenKindsTest, KindFolderIsFoundFromTheFolderShown) {
    std::filesystem::create_directories(dir.file("game/data/PROTO/CRITTERS"));
    start();
    const struct {
        const char* from;
        int kind;
        std::string folder;
    } cases[] = {
        {"items", 1, dir.file("critters")},
        {"items/", 2, dir.file("scenery")},
        {"game/data", 1, dir.file(spelt("game/data/PROTO/CRITTERS", "game/data/proto/critters"))},
        {"game/data/PROTO", 1,
         dir.file(spelt("game/data/PROTO/CRITTERS", "game/data/PROTO/critters"))},
        {"game/data/PROTO/CRITTERS", 5, dir.file("game/data/PROTO/misc")},
        {"elsewhere", 0, dir.file("elsewhere/proto/items")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.from);
        openWindow().setDirectory(QString::fromStdString(dir.file(c.from)));
        openWindow().kindListChange(c.kind);
        EXPECT_EQ(openWindow().directory().toStdString(), c.folder);
        EXPECT_EQ(kindList()->currentIndex(), c.kind);
    }
    // A folder that names no kind shows none.
    openWindow().setDirectory(QString::fromStdString(dir.file("game")));
    EXPECT_EQ(kindList()->currentIndex(), -1);
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();
}

// Through the game's layers the kind list leads to proto/critters, whose
// files come from the layer that has them, named from the layers'
// pro_crit.msg, and open with their place in the game.
TEST_F(OpenKindsTest, InsideTheGameTheKindListLeadsToTheGamesFolders) {
    namespace fs = std::filesystem;
    fs::create_directories(dir.file("game/data/proto/critters"));
    dir.write("game/duskland.cfg", "[system]\r\nmaster_dat=master.dat\r\nmaster_patches=data\r\n");
    archive_test::ArchiveBuilder master;
    for (const auto& file : pw::kTextFiles)
        master.compressed(
            pw::gamePathOf(file),
            TempDir::read(pw::resolveFileName(dir.file(std::string("files/") + file.fileName))));
    master
        .compressed("proto\\critters\\00000001.pro",
                    prototype(pw::kCritterRecord, {{"id", 1}, {"textId", 100}}))
        .compressed("proto\\critters\\critters.lst", "00000001.pro\r\n00000002.pro\r\n");
    dir.write("game/master.dat", master.bytes());
    dir.write("game/data/proto/critters/00000002.pro",
              prototype(pw::kCritterRecord, {{"id", 2}, {"textId", 200}}));

    start();
    useGame();
    ASSERT_FALSE(program().layers().empty());
    EXPECT_EQ(openWindow().directory(), "proto/items");

    openWindow().show();
    waitForListing();
    pickNextKind();
    ASSERT_TRUE(errors.messages.isEmpty()) << noErrors();
    EXPECT_EQ(openWindow().directory(), "proto/critters");
    EXPECT_EQ(entries(), (QStringList{"Giant Rat - 00000001.pro", "rat king - 00000002.pro"}));
    EXPECT_TRUE(itemList()->item(0)->font().italic()); // from the archive

    openEntry(QStringLiteral("rat king - 00000002.pro"));
    EXPECT_EQ(&program().document().recordType(), &pw::kCritterRecord);
    EXPECT_EQ(program().document().path(), dir.file("game/data/proto/critters/00000002.pro"));
    EXPECT_EQ(program().document().gamePath(), "proto/critters/00000002.pro");
    pw::clearArchiveCache();
}

} // namespace
