#include "UiFixture.h"

#include <QAction>

#include "common/Version.h"
#include "item/ItemBytes.h"
#include "text/TextFilePaths.h"
#include "ui/FirstStart.h"
#include "ui/FolderChooser.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

using pw::ItemImage;
using pw::ui::SaveAnswer;

namespace {

// One notch of the mouse wheel over `target`, delivered as the system would.
void wheelNotch(QWidget* target, int direction) {
    QPointF at(target->width() / 2.0, target->height() / 2.0);
    QWheelEvent event(at, target->mapToGlobal(at), QPoint(), QPoint(0, -120 * direction),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(target, &event);
}

} // namespace

// What the user does all day must never lose a byte or drop an edit unasked.
class KeepWorkTest : public UiFixture {
  protected:
    QTabWidget* pages() { return control<QTabWidget>("mainPages"); }
    void press(const char* button) { control<QPushButton>(button)->click(); }

    std::string openArmor(const std::string& name = "00000003.pro") {
        return openItem(
            0,
            [](ItemImage& i) {
                i.putInt(pw::Area::Header, 100, 4, -1);
                i.putInt(pw::Area::Header, 500, 48, -1);
                i.putInt(pw::Area::Armor, 7, 57, -1);
            },
            name);
    }

    // Lists the items folder in the open window and opens the entry ending in `entry`; `answer`
    // decides the unsaved-changes question if one comes.
    void openThroughTheWindow(const QString& entry,
                              const std::function<void()>& whenListed = nullptr) {
        auto& open = windows().open;
        open.requestListing();
        QTimer::singleShot(0, &open, [&] {
            waitForListing();
            if (whenListed)
                whenListed();
            auto* items = open.findChild<QListWidget*>("itemList");
            auto found = items->findItems(entry, Qt::MatchEndsWith);
            ASSERT_EQ(found.size(), 1) << entry.toStdString();
            items->setCurrentItem(found.first());
            open.findChild<QPushButton*>("openButton")->click();
            if (open.isVisible())
                open.reject();
        });
        press("openButton");
    }
};

TEST_F(KeepWorkTest, OnlyThePagesOfTheKindShownCanBeReached) {
    start();
    openArmor();
    QTabBar* bar = pages()->tabBar();
    const int armorPage = pages()->indexOf(mainWindow().findChild<QWidget*>("armorPage"));
    const int flagsPage = pages()->indexOf(mainWindow().findChild<QWidget*>("flagsPage"));
    auto reachable = [&] {
        int current = pages()->currentIndex();
        return current == 0 || current == armorPage || current == flagsPage;
    };
    const std::pair<const char*, std::function<void()>> inputs[] = {
        {"Right arrow on the tab bar", [&] { QTest::keyClick(bar, Qt::Key_Right); }},
        {"Left arrow on the tab bar", [&] { QTest::keyClick(bar, Qt::Key_Left); }},
        {"Ctrl+Tab", [&] { QTest::keyClick(pages(), Qt::Key_Tab, Qt::ControlModifier); }},
        {"Ctrl+Shift+Tab", [&] { QTest::keyClick(pages(), Qt::Key_Backtab, Qt::ControlModifier); }},
        {"wheel down over the tab bar", [&] { wheelNotch(bar, 1); }},
        {"wheel up over the tab bar", [&] { wheelNotch(bar, -1); }},
    };
    for (const auto& [what, input] : inputs) {
        SCOPED_TRACE(what);
        for (int start : {0, armorPage}) {
            pages()->setCurrentIndex(start);
            for (int i = 0; i < 7; ++i) {
                input();
                EXPECT_TRUE(reachable()) << "page " << pages()->currentIndex();
            }
        }
    }
}

TEST_F(KeepWorkTest, TheWheelChangesOnlyTheListWithTheFocus) {
    start();
    openArmor();
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    QComboBox* type = list("iTypeList");
    QComboBox* ground = list("groundArtList");
    for (QComboBox* l : {type, ground}) {
        SCOPED_TRACE(l->objectName().toStdString());
        const int before = l->currentIndex();
        wheelNotch(l, 1);
        EXPECT_EQ(l->currentIndex(), before);
    }
    EXPECT_EQ(itemKind(), "armor");
    EXPECT_EQ(text("ACfield"), "7");
    EXPECT_FALSE(mainWindow().isWindowModified());

    // Focus that a page switch put there is not the user's choice.
    ground->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(ground->hasFocus());
    wheelNotch(ground, 1);
    EXPECT_EQ(ground->currentIndex(), 0);
    EXPECT_FALSE(mainWindow().isWindowModified());

    ground->clearFocus();
    ground->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(ground->hasFocus());
    wheelNotch(ground, 1);
    EXPECT_EQ(ground->currentIndex(), 1); // the list the user chose takes it
}

TEST_F(KeepWorkTest, UnsavedChangesAreMarkedAndAskedAboutBeforeTheyAreDropped) {
    start();
    const std::string path = openArmor();
    const std::string original = TempDir::read(path);
    EXPECT_EQ(caption(), "Protowright | 00000003.pro - Rusty Pipe Wrench");

    control("priceField")->setText("501");
    EXPECT_EQ(caption(), "Protowright | 00000003.pro* - Rusty Pipe Wrench");
    control("priceField")->setText("500"); // back to what the file holds
    EXPECT_FALSE(mainWindow().isWindowModified());
    control("priceField")->setText("501");

    const std::pair<const char*, std::function<void()>> closers[] = {
        {"Escape", [&] { QTest::keyClick(&mainWindow(), Qt::Key_Escape); }},
        {"Close", [&] { press("closeButton"); }},
        {"close box", [&] { mainWindow().close(); }},
    };
    for (const auto& [what, closeIt] : closers) {
        SCOPED_TRACE(what);
        questions.clear();
        answer = SaveAnswer::Cancel;
        closeIt();
        EXPECT_EQ(questions, QStringList{"Save changes to 00000003.pro?"});
        EXPECT_TRUE(mainWindow().isVisible());
        EXPECT_EQ(text("priceField"), "501");
    }

    // Save that fails closes nothing and leaves both files as they were.
    const std::string messages = TempDir::read(dir.file("files/pro_item.msg"));
    std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    control("nameField")->setText("Shiny Wrench");
    answer = SaveAnswer::Save;
    QTest::keyClick(&mainWindow(), Qt::Key_Escape);
    EXPECT_TRUE(mainWindow().isVisible());
    EXPECT_EQ(errors.messages, QStringList{"File access denied\n" + QString::fromStdString(path)});
    EXPECT_EQ(TempDir::read(path), original);
    EXPECT_EQ(TempDir::read(dir.file("files/pro_item.msg")), messages);

    // Save that works writes, then closes.
    std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    QTest::keyClick(&mainWindow(), Qt::Key_Escape);
    EXPECT_FALSE(mainWindow().isVisible());
    EXPECT_EQ(recordInt32(48), 501);
    EXPECT_NE(TempDir::read(dir.file("files/pro_item.msg")).find("{100}{}{Shiny Wrench}"),
              std::string::npos);

    // Discard closes without writing; with nothing changed nothing is asked.
    mainWindow().show();
    control("priceField")->setText("502");
    answer = SaveAnswer::Discard;
    const std::string saved = TempDir::read(path);
    press("closeButton");
    EXPECT_FALSE(mainWindow().isVisible());
    EXPECT_EQ(TempDir::read(path), saved);
    mainWindow().show();
    openArmor();
    questions.clear();
    QTest::keyClick(&mainWindow(), Qt::Key_Escape);
    EXPECT_FALSE(mainWindow().isVisible());
    EXPECT_TRUE(questions.isEmpty());
}

TEST_F(KeepWorkTest, OpeningAnotherItemAsksFirst) {
    start();
    openArmor("00000001.pro");
    openArmor("00000002.pro");
    control("priceField")->setText("9");

    answer = SaveAnswer::Cancel;
    openThroughTheWindow("Rusty Pipe Wrench - 00000001.pro");
    EXPECT_EQ(questions, QStringList{"Save changes to 00000002.pro?"});
    EXPECT_EQ(program().document().path(), dir.file("items/00000002.pro"));
    EXPECT_EQ(text("priceField"), "9");

    answer = SaveAnswer::Discard;
    openThroughTheWindow("Rusty Pipe Wrench - 00000001.pro");
    EXPECT_EQ(program().document().path(), dir.file("items/00000001.pro"));
    EXPECT_EQ(text("priceField"), "500");
    EXPECT_FALSE(mainWindow().isWindowModified());
    EXPECT_EQ(caption(), "Protowright | 00000001.pro - Rusty Pipe Wrench"); // the same name
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

TEST_F(KeepWorkTest, AFailedOpenShowsNoItem) {
    start();
    dir.write("items/00000009.pro", std::string(20, '\0')); // cut short in its header
    const struct {
        const char* entry;
        std::string message;
    } cases[] = {
        {"00000009.pro",
         "\"" + dir.file("items/00000009.pro") +
             "\" is not an item file: it has 20 bytes, fewer than the 57 of the header"},
        {"Rusty Pipe Wrench - 00000003.pro", "File not found\n" + dir.file("items/00000003.pro")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.entry);
        openArmor("00000003.pro");
        errors.messages.clear();
        // The second entry is listed, then gone before it is opened.
        openThroughTheWindow(QString::fromLatin1(c.entry),
                             [&] { std::filesystem::remove(dir.file("items/00000003.pro")); });
        EXPECT_EQ(errors.messages, QStringList{QString::fromStdString(c.message)});
        EXPECT_EQ(caption(), "Protowright | v" + QString::fromLatin1(pw::kVersion));
        EXPECT_FALSE(control<QPushButton>("saveButton")->isEnabled());
        EXPECT_FALSE(pages()->isEnabled());
        for (const char* name : {"itemIDfield", "nameField", "priceField", "ACfield"})
            EXPECT_EQ(text(name), "") << name;
        EXPECT_EQ(list("iTypeList")->currentIndex(), -1);
    }
}

TEST_F(KeepWorkTest, ChangingTheTypeKeepsWhatWasTyped) {
    start();
    const std::string path = openArmor();
    const std::string original = TempDir::read(path);
    control("priceField")->setText("77");
    control("nameField")->setText("Typed name");
    control("ACfield")->setText("12");

    // The common values stay; a block of another kind starts blank, and the
    // block the file was read with comes back as read.
    mainWindow().iTypeListChange(3);
    EXPECT_EQ(text("priceField"), "77");
    EXPECT_EQ(text("nameField"), "Typed name");
    EXPECT_EQ(text("minDmgField"), "0");
    mainWindow().iTypeListChange(0);
    EXPECT_EQ(text("ACfield"), "7"); // as the file has it
    EXPECT_TRUE(mainWindow().isWindowModified());
    // What was typed is one undo away.
    activate();
    control<QPushButton>("saveButton")->setFocus();
    // The two changes of type in a row are one step.
    EXPECT_EQ(mainWindow().findChild<QAction*>("undoAction")->text(), "&Undo Item type");
    QTest::keyClick(&mainWindow(), Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text("ACfield"), "12");
    EXPECT_EQ(itemKind(), "armor");

    // A field that holds no number stays as typed through a change of type,
    // and Save names it.
    control("weightField")->setText("heavy");
    mainWindow().iTypeListChange(1);
    EXPECT_EQ(itemKind(), "container");
    EXPECT_EQ(text("weightField"), "heavy");
    press("saveButton");
    EXPECT_EQ(errors.messages, QStringList{"'heavy' is not a valid integer value\nField: Weight"});
    EXPECT_EQ(TempDir::read(path), original);
}

// A misc item of 69 bytes changed to Armor and back, then saved, is the file
// it was: its 12 bytes behind the header stay and no armor block appears.
TEST_F(KeepWorkTest, MiscChangedToArmorAndBackSavesTheSameBytes) {
    start();
    std::string bytes(69, '\0');
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 13 + 5);
    bytes[0] = 0; // an item's type
    bytes[4] = bytes[5] = bytes[6] = 0;
    bytes[7] = 100;                                  // text ID 100
    bytes[8] = bytes[9] = bytes[10] = bytes[11] = 0; // ground picture 0
    bytes[35] = 5;
    bytes[52] = 7;
    bytes[53] = bytes[54] = 0;
    bytes[55] = 1; // inventory picture 1 under its category byte
    const std::string path = dir.write("items/00000003.pro", bytes);
    program().openItem(path);
    mainWindow().showOpenedItem();
    mainWindow().iTypeListChange(0);
    mainWindow().iTypeListChange(5);
    press("saveButton");
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(TempDir::read(path), bytes);
}

// Discarded changes are not shown again as if saved: after Configuration's
// Done and Discard the window shows the item as it is on disk, type change
// included, and a later Save writes back the file as it was.
TEST_F(KeepWorkTest, DiscardInConfigurationShowsTheItemAsOnDisk) {
    start();
    const std::string path = openArmor();
    const std::string original = TempDir::read(path);
    control("priceField")->setText("9");
    mainWindow().iTypeListChange(3);
    ASSERT_TRUE(mainWindow().isWindowModified());

    answer = SaveAnswer::Discard;
    pressDoneInConfiguration();
    EXPECT_EQ(questions, QStringList{"Save changes to 00000003.pro?"});
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(text("priceField"), "500");
    EXPECT_EQ(list("iTypeList")->currentText(), "Armor");
    EXPECT_EQ(pages()->tabText(pages()->currentIndex()), "Stats common to all items");
    EXPECT_EQ(pages()->count(), 3);
    EXPECT_EQ(pages()->tabText(1), "Armor stats");
    EXPECT_FALSE(mainWindow().isWindowModified());
    press("saveButton");
    const std::string saved = TempDir::read(path);
    EXPECT_EQ(saved.size(), original.size());
    EXPECT_EQ(pw::readFieldValue(saved, pw::fieldSpec(pw::FieldId::Price)), 500);
    EXPECT_EQ(pw::readFieldValue(saved, pw::fieldSpec(pw::FieldId::Kind)), 0);
}

// An item file another program changed since it was opened is overwritten
// only when the user says so.
TEST_F(KeepWorkTest, SavingOverAFileChangedOnDiskAsksFirst) {
    QStringList asked;
    bool overwrite = false;
    pw::ui::setOverwriteAnswerer([&](const QString& question) {
        asked.append(question);
        return overwrite;
    });
    start();
    const std::string path = openArmor();
    std::string changed = TempDir::read(path);
    changed[48 + 3] = 42; // the price, changed elsewhere
    dir.write("items/00000003.pro", changed);
    control("weightField")->setText("3");

    press("saveButton");
    EXPECT_EQ(asked, QStringList{"00000003.pro was changed on disk since it was opened. "
                                 "Overwrite it?"});
    EXPECT_EQ(TempDir::read(path), changed);
    EXPECT_TRUE(mainWindow().isWindowModified());

    overwrite = true;
    press("saveButton");
    EXPECT_EQ(recordInt32(48), 500);
    EXPECT_EQ(pw::readFieldValue(TempDir::read(path), pw::fieldSpec(pw::FieldId::Weight)), 3);
    EXPECT_FALSE(mainWindow().isWindowModified());
    // Saved once, the file is what the window knows: no question again.
    asked.clear();
    control("weightField")->setText("4");
    press("saveButton");
    EXPECT_TRUE(asked.isEmpty());
    pw::ui::setOverwriteAnswerer(nullptr);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// "Choose the game folder..." at a first start runs Game folder... and, once
// the folders are stored and read, shows the open window.
TEST_F(KeepWorkTest, StartUpWithoutTextFilesLeadsThroughTheGameFolderToTheItems) {
    // The text files where an installed game keeps them.
    for (const auto& entry : std::filesystem::directory_iterator(dir.file("files"))) {
        const QString name = QString::fromStdString(entry.path().filename().string());
        for (const auto& file : pw::kTextFiles) {
            if (name.compare(QString::fromLatin1(file.fileName), Qt::CaseInsensitive) != 0)
                continue;
            const std::string folder = dir.file("game/" + std::string(file.gameFolder));
            std::filesystem::create_directories(folder);
            std::filesystem::copy_file(entry.path(), folder + "/" + name.toStdString());
        }
    }
    std::filesystem::remove(dir.file("files/pro_item.msg"));
    pw::ui::setChooseGameFolderAnswerer([](const QString&) { return true; });
    pw::ui::setNextFolderAnswer(QString::fromStdString(dir.file("game")));
    bool openWindowShown = false;
    QTimer::singleShot(0, [&] {
        openWindowShown = windows().open.isVisible();
        windows().open.reject();
    });
    start();
    pw::ui::setChooseGameFolderAnswerer(nullptr);
    EXPECT_TRUE(openWindowShown);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(storedText("pro_item.msg Directory"), dir.file("game/text/english/game"));
    mainWindow().buildEveryPage(); // a kind's page shows the lists read meanwhile
    EXPECT_GT(list("ammoTypeList")->count(), 0);
}
