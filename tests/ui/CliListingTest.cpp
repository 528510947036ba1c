/*
 * Fills one folder with item files and lists it twice, once through the open window's list widget
 * and once through pw::listFolder, then expects the same texts in the same order. The message file
 * and the items are written before the program starts, and the window's list is read before the
 * direct listing is made. Both sides end up as QStringLists, so a difference in order or in the
 * decoding of a name shows as a failure.
 */
#include "UiFixture.h"

#include "common/Error.h"
#include "item/FolderListing.h"
#include "ui/Codepage.h"

#include <QListWidget>
#include <QTest>
#include <QTimer>

namespace {

// The tool's listing and the open window's list of one folder: the same
// entries in the same order.
class CliListingTest : public UiFixture {
  protected:
    void item(const std::string& name, int kind, std::int32_t textId) {
        pw::ItemImage built;
        built.itemKind = pw::kindTextOf(kind);
        built.itemFile = dir.file("items/" + name);
        built.putByte(pw::Area::Header, pw::kKindCodeOffset, static_cast<std::uint8_t>(kind));
        built.putInt(pw::Area::Header, textId, 4, -1);
        built.storeItem();
    }

    QStringList windowEntries() {
        auto& open = windows().open;
        open.show();
        waitForListing();
        auto* list = open.findChild<QListWidget*>(QStringLiteral("itemList"));
        QStringList texts;
        for (int i = 0; i < list->count(); ++i)
            texts.append(list->item(i)->text());
        return texts;
    }
};

TEST_F(CliListingTest, EqualsTheOpenWindowsListing) {
    // Names that differ in case only, letters of the code page beyond ASCII,
    // an item without a name, file names in mixed case.
    gameFile("pro_item.msg", "{10}{}{zebra}\r\n{20}{}{Apple}\r\n{30}{}{apple}\r\n"
                             "{40}{}{\xC9tui}\r\n{50}{}{\xE9tage}\r\n{60}{}{\x80uro}\r\n"
                             "{70}{}{\x8A"
                             "abre}\r\n{80}{}{\x9A"
                             "ako}\r\n{90}{}{Zebra}\r\n");
    // ID 10 stands twice, so 00000001.pro and 00000010.pro share the name zebra, and ID 1 has no
    // line in the message file.
    const std::pair<const char*, std::int32_t> items[] = {
        {"00000001.pro", 10}, {"00000002.pro", 20}, {"00000003.PRO", 30}, {"00000004.pro", 40},
        {"00000005.pro", 50}, {"00000006.pro", 60}, {"00000007.pro", 70}, {"00000008.pro", 80},
        {"00000009.pro", 90}, {"Aa.pro", 1},        {"aa.pro", 1},        {"00000010.pro", 10},
    };
    // Kinds run 0 to 6 and start over: the eighth item, 00000008.pro, gets 7 % 7 = 0.
    int kind = 0;
    for (auto [name, textId] : items)
        item(name, kind++ % 7, textId);
    start();
    QStringList window = windowEntries();
    ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("; ").toStdString();

    QStringList tool;
    pw::ListingOptions options;
    options.proItemMsgFile = program().paths().proItemMsgFile;
    // ADD_FAILURE marks the test failed without leaving the callback, which still has to return a
    // value.
    options.onError = [](const std::string& path, const pw::Error& e) {
        ADD_FAILURE() << path << ": " << e.what();
        return true;
    };
    auto listed = pw::listFolder(dir.file("items"), options);
    for (const auto& entry : listed)
        tool.append(pw::ui::toUi(entry.text.substr(0, entry.text.size() - entry.fileName.size())) +
                    pw::ui::pathToUi(entry.fileName));
    EXPECT_EQ(tool, window);
    // Two empty lists would be equal too, so the count is held against the items written.
    EXPECT_EQ(tool.size(), static_cast<qsizetype>(std::size(items)));
}

} // namespace
