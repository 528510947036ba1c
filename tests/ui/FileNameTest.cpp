/*
 * Checks that file paths survive the way from bytes to window text and back, including bytes that
 * are not valid UTF-8. The first test calls the two conversions directly; the second sends such a
 * name through listing, selection and opening of a real file.
 */
#include "UiFixture.h"

#include "ui/Codepage.h"

#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <utility>

// Paths cross between the core (UTF-8 bytes) and the windows (QString).
TEST(PathText, Utf8OnEveryPlatformAndAnyBytesComeBack) {
    EXPECT_EQ(pw::ui::pathToUi("C:\\Spiele\\M\xC3\xBCll"),
              QStringLiteral(u"C:\\Spiele\\M\u00fcll"));
    EXPECT_EQ(pw::ui::pathFromUi(QStringLiteral(u"C:\\Spiele\\M\u00fcll")),
              "C:\\Spiele\\M\xC3\xBCll");
    const std::pair<const char*, std::string> names[] = {
        {"valid two-byte", "M\xC3\xBCll"},        {"valid four-byte", "\xF0\x9F\x98\x80.pro"},
        {"Latin-1 byte", "0000000\xE9.pro"},      {"lone continuation byte", "a\x80z"},
        {"overlong slash", "\xC0\xAF"},           {"encoded surrogate", "\xED\xA0\x80"},
        {"cut short at the end", "x\xF0\x9F"},    {"beyond U+10FFFF", "\xF4\x90\x80\x80"},
        {"bytes like an escape", "\xED\xB3\xA9"}, {"U+FEFF", "\xEF\xBB\xBFx\xEF\xBB\xBF.pro"},
    };
    for (const auto& [what, bytes] : names) {
        SCOPED_TRACE(what);
        // Only the round trip is checked, not the text in between, so the conversion is free to
        // choose how it carries invalid bytes as long as none is lost or merged.
        EXPECT_EQ(pw::ui::pathFromUi(pw::ui::pathToUi(bytes)), bytes);
    }
    // A stray byte stands for one character, so names keep their length in characters.
    EXPECT_EQ(pw::ui::pathToUi("0000000\xE9.pro").size(), 12);
}

#ifndef _WIN32
// Linux file names are bytes: one that is not UTF-8 is listed and opens.
TEST_F(UiFixture, ItemWithANameThatIsNotUtf8IsListedAndOpens) {
    const std::string name = "0000000\xE9.pro";
    pw::ItemImage built;
    built.itemKind = pw::kindTextOf(4);
    built.itemFile = dir.file("items/" + name);
    built.putByte(pw::Area::Header, pw::kKindCodeOffset, 4);
    built.putInt(pw::Area::Header, 200, 4, -1);
    // Writes the file, so it has to come before the open window lists the folder.
    built.storeItem();
    start();

    auto& open = windows().open;
    open.show();
    waitForListing();
    auto* list = open.findChild<QListWidget*>(QStringLiteral("itemList"));
    ASSERT_EQ(list->count(), 1);
    // Compares only up to the stray byte, leaving open how that byte is displayed.
    EXPECT_TRUE(list->item(0)->text().startsWith(QStringLiteral("Leather Vest - 0000000")));
    list->setCurrentRow(0);
    open.findChild<QPushButton*>(QStringLiteral("openButton"))->click();

    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    // Compares bytes, so a replacement character picked up on the way through the list would fail
    // here.
    EXPECT_EQ(program().document().path(), dir.file("items/" + name));
    EXPECT_EQ(itemKind(), "ammo");
}
#endif
