// The main window over its record document: undo and redo of every change,
// the command line's rules in the window, every page within reach.
#include "UiFixture.h"

#include "cli/Commands.h"
#include "item/ItemBytes.h"

#include <QAction>
#include <QCheckBox>
#include <QMenuBar>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QUndoStack>

#include <sstream>

namespace {

class RecordDocumentTest : public UiFixture {
  protected:
    QTabWidget* pages() { return control<QTabWidget>("mainPages"); }
    std::string itemMessages() { return TempDir::read(dir.file("files/pro_item.msg")); }
    void save() { control<QPushButton>("saveButton")->click(); }
    // A key of the window's, typed where the focus is.
    void key(Qt::Key k, Qt::KeyboardModifiers modifiers) {
        QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }
    // protowright-cli with the test's text files; its exit code and standard error.
    std::pair<int, std::string> cli(std::vector<std::string> args) {
        args.insert(args.begin(), {"protowright-cli", "--files", dir.file("files")});
        std::vector<const char*> argv;
        for (const auto& a : args)
            argv.push_back(a.c_str());
        std::istringstream in;
        std::ostringstream out, err;
        const int code = pw::cli::runCli(static_cast<int>(argv.size()), argv.data(), in, out, err);
        return {code, err.str()};
    }
};

// Three edits (a price, a name, a flag) undone with the window's keys, from a
// field, and saved give back both files; redone and saved, exactly those three.
TEST_F(RecordDocumentTest, UndoneEditsSaveTheFilesAsTheyWereAndRedoneOnlyThose) {
    start();
    const std::string path = openItem(3, [](pw::ItemImage& i) {
        i.putInt(pw::Area::Header, 100, 4, -1);
        i.putInt(pw::Area::Header, 50, 48, -1);
    });
    const std::string original = TempDir::read(path);
    const std::string messages = itemMessages();
    activate();

    control("priceField")->setFocus();
    control("priceField")->selectAll();
    QTest::keyClicks(control("priceField"), "75"); // two keys, one step
    control("nameField")->setText("Oiled Wrench");
    pages()->setCurrentWidget(control<QWidget>("flagsPage"));
    auto* twoHanded = mainWindow().findChild<QCheckBox*>("twoHandedBox");
    QTest::mouseClick(twoHanded, Qt::LeftButton);
    ASSERT_TRUE(twoHanded->isChecked());
    QUndoStack* stack = program().document().undoStack();
    EXPECT_EQ(stack->count(), 3);
    EXPECT_EQ(mainWindow().findChild<QAction*>("undoAction")->text(), "&Undo Two-handed");
    EXPECT_TRUE(mainWindow().isWindowModified());

    control("priceField")->setFocus(); // a field's own Ctrl+Z gives way to the record's
    for (int i = 0; i < 3; ++i)
        key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(text("priceField"), "50");
    EXPECT_EQ(text("nameField"), "Rusty Pipe Wrench");
    EXPECT_FALSE(twoHanded->isChecked());
    EXPECT_FALSE(mainWindow().isWindowModified());
    save();
    EXPECT_EQ(TempDir::read(path), original);
    EXPECT_EQ(itemMessages(), messages);

    key(Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(text("priceField"), "75");
    save();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    std::string expected = original;
    pw::writeFieldValue(expected, pw::fieldSpec(pw::FieldId::Price), 75);
    pw::writeFieldValue(expected, pw::fieldSpec(pw::FieldId::FlagTwoHanded), 1);
    EXPECT_EQ(TempDir::read(path), expected);
    std::string renamed = messages;
    renamed.replace(0, std::string("{100}{}{Rusty Pipe Wrench}").size(), "{100}{}{Oiled Wrench}");
    EXPECT_EQ(itemMessages(), renamed);
    EXPECT_FALSE(mainWindow().isWindowModified());
    // Another record starts a stack of its own.
    openItem(
        3, [](pw::ItemImage&) {}, "00000004.pro");
    EXPECT_EQ(stack->count(), 0);
}

// What the command line refuses, the window refuses too, naming the field
// and its range; nothing is written.
TEST_F(RecordDocumentTest, TheWindowAndSetRefuseTheSameValues) {
    start();
    const struct {
        int kind;
        const char* control;
        const char* field;
        const char* value;
        const char* error;
    } cases[] = {
        {3, "fireSoundIDfield", "fireSound", "300", "300 is out of range for fireSound (0 to 255)"},
        {3, "fireSoundIDfield", "fireSound", "-1", "-1 is out of range for fireSound (0 to 255)"},
        {5, "soundIDfield", "sound", "256", "256 is out of range for sound (0 to 255)"},
        {5, "soundIDfield", "sound", "-1", "-1 is out of range for sound (0 to 255)"},
        {3, "fireArtIDField", "projectile.id", "16777216",
         "16777216 is out of range for projectile.id (0 to 16777215)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        const std::string path = openItem(c.kind, [](pw::ItemImage&) {});
        const std::string original = TempDir::read(path);
        errors.messages.clear();
        control(c.control)->setText(QString::fromLatin1(c.value));
        save();
        ASSERT_EQ(errors.messages.size(), 1);
        EXPECT_TRUE(errors.messages[0].startsWith(QString::fromLatin1(c.error) + "\nField: "))
            << errors.messages[0].toStdString();
        EXPECT_EQ(mainWindow().focusWidget(), control(c.control));
        EXPECT_EQ(TempDir::read(path), original);

        const auto [code, err] = cli({"set", path, std::string(c.field) + "=" + c.value});
        EXPECT_EQ(code, 1);
        EXPECT_NE(err.find(c.error), std::string::npos) << err;
        EXPECT_EQ(TempDir::read(path), original);
        control(c.control)->setText("0"); // nothing left to ask about
        program().document().undoStack()->setClean();
    }
}

// A click on each tab there is shows its page, for an item of every kind;
// no page is hidden behind another tab.
TEST_F(RecordDocumentTest, EveryTabThereIsReachedByAClick) {
    start();
    activate();
    for (int kind : {0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(kind);
        openItem(kind, [](pw::ItemImage&) {});
        QTabBar* bar = pages()->tabBar();
        const int expected = kind <= 4 ? 3 : 2;
        ASSERT_EQ(pages()->count(), expected);
        for (int tab = expected - 1; tab >= 0; --tab) {
            // Nothing lies over the tab where the pointer is.
            const QPoint at = bar->tabRect(tab).center();
            EXPECT_EQ(mainWindow().childAt(bar->mapTo(&mainWindow(), at)), bar);
            QTest::mouseClick(bar, Qt::LeftButton, {}, at);
            EXPECT_EQ(pages()->currentIndex(), tab);
            EXPECT_TRUE(pages()->widget(tab)->isVisible());
        }
        // Ctrl+Tab walks them all and comes back.
        for (int tab = 1; tab <= expected; ++tab) {
            QTest::keyClick(pages(), Qt::Key_Tab, Qt::ControlModifier);
            EXPECT_EQ(pages()->currentIndex(), tab % expected);
        }
    }
}

// An edit on a kind's page is gone with the page: changing an ammunition's
// type to Misc writes neither the edit nor the ammunition block.
TEST_F(RecordDocumentTest, AnEditOfAPageNoLongerShownIsNotSaved) {
    start();
    const std::string path =
        openItem(4, [](pw::ItemImage& i) { i.putInt(pw::Area::Ammo, 20, 61, -1); });
    control("ammo_capacity")->setText("99");
    mainWindow().iTypeListChange(5);
    save();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    const std::string saved = TempDir::read(path);
    EXPECT_EQ(saved.size(), 57u);
    EXPECT_EQ(saved[35], 5);
}

// Save of an item whose file was deleted since it was opened asks first.
TEST_F(RecordDocumentTest, SavingAnItemWhoseFileWasDeletedAsksFirst) {
    QStringList asked;
    bool again = false;
    pw::ui::setOverwriteAnswerer([&](const QString& question) {
        asked.append(question);
        return again;
    });
    start();
    const std::string path = openItem(5, [](pw::ItemImage&) {});
    const std::string bytes = TempDir::read(path);
    std::filesystem::remove(path);
    save();
    EXPECT_EQ(asked, QStringList{"00000003.pro was deleted since it was opened. Save it again?"});
    EXPECT_FALSE(std::filesystem::exists(path));
    again = true;
    save();
    EXPECT_EQ(TempDir::read(path), bytes);
    pw::ui::setOverwriteAnswerer(nullptr);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// The window can be made larger; its least size is the size it always had.
TEST_F(RecordDocumentTest, TheWindowGrowsAndItsMenusTriggerTheActions) {
    start();
    const QSize least = mainWindow().minimumSize();
    mainWindow().resize(least + QSize(200, 100));
    EXPECT_EQ(mainWindow().size(), least + QSize(200, 100));
    EXPECT_GE(pages()->width(), 851);

    QStringList menus;
    for (QAction* menu : mainWindow().findChild<QMenuBar*>("menuBar")->actions())
        menus.append(menu->text());
    EXPECT_EQ(menus, (QStringList{"&File", "&Edit", "&Tools", "&Help"}));
    // One action behind a button and its key.
    auto* save = mainWindow().findChild<QAction*>("saveAction");
    EXPECT_FALSE(save->isEnabled());
    openItem(5, [](pw::ItemImage&) {});
    EXPECT_TRUE(save->isEnabled());
    EXPECT_TRUE(control<QPushButton>("saveButton")->isEnabled());
    EXPECT_EQ(save->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
}

} // namespace
