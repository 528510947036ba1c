#include "UiFixture.h"

#include <QAction>

#include "ui/Help.h"

#include <QAbstractButton>
#include <QApplication>
#include <QRegularExpression>
#include <QShortcut>
#include <QTest>
#include <QTextBrowser>
#include <QTimer>

using pw::ui::ThelpWindow;

class HelpTest : public UiFixture {
  protected:
    // The help as the user reads it.
    static QString shownText(ThelpWindow& help) {
        auto* text = help.findChild<QTextBrowser*>(QStringLiteral("helpText"));
        EXPECT_NE(text, nullptr);
        return text ? text->toPlainText() : QString();
    }
};

TEST_F(HelpTest, F1ShowsOneHelpWindowBesideTheMainWindowAndEscapeClosesIt) {
    start();
    activate();
    // Any modal window F1 brings up (About was one) is recorded and closed,
    // so that the test cannot block on it.
    QStringList modals;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        if (QWidget* modal = QApplication::activeModalWidget()) {
            modals.append(modal->objectName());
            modal->close();
        }
    });
    watch.start(20);

    QTest::keyClick(&mainWindow(), Qt::Key_F1);
    QTest::qWait(60);
    const auto helps = mainWindow().findChildren<ThelpWindow*>();
    ASSERT_EQ(helps.size(), 1);
    ThelpWindow* help = helps.first();
    EXPECT_TRUE(help->isVisible());
    EXPECT_FALSE(help->isModal());
    EXPECT_TRUE(modals.isEmpty()) << modals.join(' ').toStdString();
    EXPECT_TRUE(shownText(*help).contains(QStringLiteral("Where saves go")));

    // Again, with the help left open behind the main window: still one.
    activate();
    QTest::keyClick(&mainWindow(), Qt::Key_F1);
    EXPECT_EQ(mainWindow().findChildren<ThelpWindow*>().size(), 1);
    EXPECT_TRUE(help->isVisible());

    QTest::keyClick(help, Qt::Key_Escape);
    EXPECT_FALSE(help->isVisible());
    EXPECT_TRUE(mainWindow().isVisible());
}

// The help cannot fall behind the program: every key the main window binds
// is explained, and every caption it sets in bold is a button of a window.
TEST_F(HelpTest, NamesEveryKeyAndOnlyButtonsThatExist) {
    start();
    ThelpWindow* help = pw::ui::showHelp(&mainWindow());
    const QString text = shownText(*help);

    const auto actions = mainWindow().actions();
    ASSERT_FALSE(actions.isEmpty());
    for (const QAction* action : actions) {
        for (const QKeySequence& shortcut : action->shortcuts()) {
            const QString key = shortcut.toString(QKeySequence::PortableText);
            EXPECT_TRUE(text.contains(key)) << "not in the help: " << key.toStdString();
        }
    }

    QStringList buttons;
    for (QWidget* window : QList<QWidget*>{&mainWindow(), &windows().config, &windows().open})
        for (const QAbstractButton* button : window->findChildren<QAbstractButton*>())
            buttons.append(button->text().remove(u'&'));
    const QRegularExpression bold(QStringLiteral("<b>([^<]*)</b>"));
    int captions = 0;
    for (const auto& match : bold.globalMatch(pw::ui::helpText())) {
        ++captions;
        EXPECT_TRUE(buttons.contains(match.captured(1)))
            << "no such button: " << match.captured(1).toStdString();
    }
    EXPECT_GT(captions, 0);
    help->close();
}
