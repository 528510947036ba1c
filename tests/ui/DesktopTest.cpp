#include "UiFixture.h"

#include "ui/Help.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QTest>
#include <QTimer>

using pw::ItemImage;

// The keys of a desktop editor: each does what its button does.
class DesktopTest : public UiFixture {};

TEST_F(DesktopTest, ShortcutsAndEnterWorkTheButtons) {
    start();
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    const std::string path =
        openItem(5, [](ItemImage& i) { i.putInt(pw::Area::Header, 100, 4, -1); });

    // Ctrl+S saves.
    control("priceField")->setText("321");
    QTest::keyClick(&mainWindow(), Qt::Key_S, Qt::ControlModifier);
    EXPECT_FALSE(mainWindow().isWindowModified());
    EXPECT_EQ(TempDir::read(path).substr(48, 4), std::string("\0\0\x01\x41", 4));

    // Ctrl+O opens its window, F1 the help beside the main window; About
    // comes from its button, where Enter on the focused button clicks it.
    auto activate = [&] {
        mainWindow().activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    };
    activate();
    bool openShown = false;
    QTimer::singleShot(0, &windows().open, [&] {
        openShown = windows().open.isVisible();
        windows().open.reject();
    });
    QTest::keyClick(&mainWindow(), Qt::Key_O, Qt::ControlModifier);
    EXPECT_TRUE(openShown);
    activate();
    QTest::keyClick(&mainWindow(), Qt::Key_F1);
    auto* help = mainWindow().findChild<pw::ui::ThelpWindow*>();
    ASSERT_NE(help, nullptr);
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(windows().about().isVisible());
    help->close();
    activate();
    bool aboutShown = false;
    QTimer::singleShot(0, &windows().about(), [&] {
        aboutShown = windows().about().isVisible();
        windows().about().reject();
    });
    control<QPushButton>("aboutButton")->setFocus();
    QTest::keyClick(control<QPushButton>("aboutButton"), Qt::Key_Return);
    EXPECT_TRUE(aboutShown);

    // Ctrl+Q closes, asking first when something is unsaved.
    activate();
    control("priceField")->setText("322");
    QTest::keyClick(&mainWindow(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_EQ(questions, QStringList{"Save changes to 00000003.pro?"});
    EXPECT_TRUE(mainWindow().isVisible());
    answer = pw::ui::SaveAnswer::Discard;
    QTest::keyClick(&mainWindow(), Qt::Key_Q, Qt::ControlModifier);
    EXPECT_FALSE(mainWindow().isVisible());
}

// A pasted text longer than the field's limit keeps its first characters up to
// the limit, as a Windows edit does.
TEST_F(DesktopTest, PasteBeyondTheLimitKeepsTheFirstCharacters) {
    start();
    openItem(5, [](ItemImage&) {});
    QLineEdit* weight = control("weightField"); // 11 characters at most
    auto pasteKey = [&] { QTest::keySequence(weight, QKeySequence::Paste); };
    weight->clear();
    QApplication::clipboard()->setText("1234567890123456");
    pasteKey();
    EXPECT_EQ(weight->text(), "12345678901");
    weight->setText("12");
    weight->setCursorPosition(1);
    pasteKey();
    EXPECT_EQ(weight->text(), "11234567892");
    // A paste over a selection has the selection's room too.
    weight->setText("9999");
    weight->selectAll();
    pasteKey();
    EXPECT_EQ(weight->text(), "12345678901");
    // A longer text set from code stays whole; a paste adds nothing to it.
    weight->setText("123456789012345");
    weight->setCursorPosition(15);
    pasteKey();
    EXPECT_EQ(weight->text(), "123456789012345");
}
