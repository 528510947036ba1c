/*
 * Drives the main window through its real widgets and checks what it shows, edits and saves. A
 * test calls start(), opens a record of a given kind through openItem() with a function that fills
 * chosen offsets, then reads the controls back by object name. Messages raised on the way collect
 * in errors.messages, which tests that expect no failure check at their end. Files written with
 * gameFile() have to be in place before start(), since the lists are filled from what start-up
 * read. A kind's page has no controls until an item needs it, so tests that look into pages
 * without opening such an item call buildEveryPage() first.
 */
#include "UiFixture.h"
#include "ui/ItemControls.h"

#include <algorithm>
#include <functional>

#include "common/Version.h"
#include "item/ItemFields.h"
#include "ui/FirstStart.h"
#include "ui/MainWindowParts.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLayout>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

using pw::ItemImage;

namespace {

// Tab captions that are visible, in page order.
QStringList visibleTabs(QTabWidget* pages) {
    QStringList tabs;
    // count() includes pages whose tab is hidden, so isTabVisible() has to filter them out. A test
    // that wants to know that no page is left behind has to look at count() itself.
    for (int i = 0; i < pages->count(); ++i)
        if (pages->isTabVisible(i))
            tabs.append(pages->tabText(i));
    return tabs;
}

} // namespace

// The main window on its own: display, type changes, names, stepping, keys, layout.
class MainWindowTest : public UiFixture {};

TEST_F(MainWindowTest, StartUpFillsTheListsAndKeepsEditingOff) {
    start();
    mainWindow().buildEveryPage(); // the kinds' lists show what start-up read
    EXPECT_EQ(list("groundArtList")->count(), 3);
    EXPECT_EQ(list("invenArtList")->count(), 6);
    EXPECT_EQ(list("maleLooksList")->count(), 3);
    EXPECT_EQ(list("femaleLooksList")->count(), 3);
    EXPECT_EQ(list("ammoTypeList")->count(), 19);
    // An entry's row is its key: "Seven mm" stands at row 7, and a key without a text, such as 1,
    // keeps a blank row. Dropping blank rows would shift the later ones and select wrong entries.
    EXPECT_EQ(list("ammoTypeList")->itemText(7), "Seven mm");
    EXPECT_EQ(list("ammoTypeList")->itemText(1), "");
    EXPECT_EQ(list("statList1")->count(), 39);
    // The first stat list has one row more than the second. That row, 38, stands for the stored
    // value -2, as ListsSelectTheirEntryOrNothing shows.
    EXPECT_EQ(list("statList1")->itemText(38), "Min value of stat 2");
    EXPECT_EQ(list("statList2")->count(), 38);
    EXPECT_EQ(list("statList3")->itemText(37), "Stat 137");
    // A filled list still selects nothing before an item is open. Without the -1, Qt would select
    // the first entry added to an empty combo box and show it as if it were a value.
    EXPECT_EQ(list("groundArtList")->currentIndex(), -1);
    EXPECT_EQ(program().texts().textLines.size(), 7u);
    EXPECT_TRUE(windows().open.listingRequested());
    EXPECT_FALSE(control<QTabWidget>("mainPages")->isEnabled());
    EXPECT_FALSE(control<QPushButton>("saveButton")->isEnabled());
    // The version --version prints.
    EXPECT_EQ(mainWindow().windowTitle(), "Protowright | v" + QString::fromLatin1(pw::kVersion));
    EXPECT_EQ(text("itemIDfield"), "0");
    EXPECT_EQ(text("textIDfield"), "0");
    EXPECT_EQ(visibleTabs(control<QTabWidget>("mainPages")),
              QStringList{"Stats common to all items"});
    EXPECT_TRUE(control<QLabel>("statusLabel")->text().startsWith("Ctrl+O opens an item"));
    // Gone once an item is shown: it would stand over the kind's tabs.
    openItem(3, [](pw::ItemImage&) {});
    EXPECT_TRUE(control<QLabel>("statusLabel")->text().isEmpty());
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// A first start without the game's text files says where it looked and why,
// once, and offers the game folder; "Later" leaves an empty window that says
// where to begin.
TEST_F(MainWindowTest, MissingTextFilesAtStartUpLeadToTheGameFolder) {
    struct Case {
        const char* what;
        std::function<void()> breakIt;
        const char* cause;
    };
    // The order matters, because both cases work on the same directory. With the folder removed
    // first, the second case would have no file left to remove and would meet the folder's cause
    // instead of "File not found".
    const Case cases[] = {
        {"the file is missing", [&] { std::filesystem::remove(dir.file("files/pro_item.msg")); },
         "File not found"},
        {"the folder is missing", [&] { std::filesystem::remove_all(dir.file("files")); },
         "folder does not exist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.breakIt();
        QStringList asked;
        // The answerer replaces the question with a recorded message and the answer false, so
        // start() runs on without anyone at the screen.
        pw::ui::setChooseGameFolderAnswerer([&](const QString& message) {
            asked.append(message);
            return false; // Later
        });
        start();
        mainWindow().buildEveryPage();
        // Reset before the first ASSERT, which leaves the test at once when it fails. The lambda
        // holds asked by reference, and asked ends with this pass of the loop.
        pw::ui::setChooseGameFolderAnswerer(nullptr);
        // One question is expected in the second case too, where the missing folder takes several
        // text files with it.
        ASSERT_EQ(asked.size(), 1);
        EXPECT_TRUE(
            asked[0].contains(QDir::toNativeSeparators(QString::fromStdString(dir.file("files")))))
            << asked[0].toStdString();
        EXPECT_TRUE(asked[0].contains(c.cause)) << asked[0].toStdString();
        EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
        // The lists are there but empty, so missing texts do not keep the pages from being built.
        for (const char* name : {"ammoTypeList", "groundArtList", "statList3"})
            EXPECT_EQ(list(name)->count(), 0) << name;
        EXPECT_TRUE(control<QLabel>("statusLabel")->text().startsWith("Ctrl+O opens an item"));
        // Pairs with the start() in this loop, so the second case gets a start-up of its own that
        // meets the missing folder.
        stop();
    }
}

// A start builds the common page alone; a kind's page, and the flags page,
// are built the first time an item needs them, and then stand as if built
// at the start: the lists read at the start, the unsaved-changes mark, and
// the keyboard order, from the page's last control on to the button row.
TEST_F(MainWindowTest, PagesAreBuiltWhenAnItemFirstNeedsThem) {
    start();
    auto* pages = control<QTabWidget>("mainPages");
    // The tab widget holds the common page alone, yet the loop below finds the other pages by
    // name. They exist as empty widgets before they are added as tabs.
    EXPECT_EQ(pages->count(), 1);
    for (const auto& later : pw::ui::kPageNames)
        if (std::string(later.object) != "commonTab")
            EXPECT_TRUE(control<QWidget>(later.object)->findChildren<QWidget*>().isEmpty())
                << later.object;
    // Qt reports a focus widget only while one of the application's windows is active. Without
    // this, focusWidget() below could be null and the key would have no receiver.
    QApplication::setActiveWindow(&mainWindow());

    struct Case {
        int kind;
        const char* page;
        const char* list;  // a list of the page filled from the text files
        int entries;       // as many as the files give it
        const char* field; // a field of the page, to edit
        const char* last;  // the page's last control in the keyboard order
    };
    // The kinds are opened out of their numeric order, so the pages are built in an order unlike
    // that of their codes. Each must still lead from its last control to the button row, whichever
    // pages were built before it. Kind 1 is left out on purpose for the check after the loop.
    const Case cases[] = {
        {2, "drugPage", "statList2", 38, "effectField11", "withdrawField"},
        {0, "armorPage", "femaleLooksList", 3, "ACfield", "looks.female.category"},
        {4, "ammoPage", "ammoTypeList", 19, "ACmodField", "ACdmgMod"},
        {3, "weaponPage", "atkMode1List", 9, "minDmgField", "critFailField"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        openItem(c.kind, [](ItemImage&) {});
        QWidget* page = control<QWidget>(c.page);
        // ASSERT rather than EXPECT, as the checks that follow mean nothing if the list found by
        // name sits on another page.
        ASSERT_TRUE(page->isAncestorOf(list(c.list)));
        EXPECT_EQ(list(c.list)->count(), c.entries);
        // A child added to a parent that is already shown stays hidden until it is shown itself.
        // isVisibleTo() asks whether the group would appear with its page, so it catches a missed
        // show() even while another tab is in front.
        EXPECT_TRUE(page->findChild<QGroupBox*>()->isVisibleTo(page));
        // Building and filling the page sets many controls, and none of those changes may count as
        // an edit by the user.
        EXPECT_FALSE(mainWindow().isWindowModified());
        // setText() raises textChanged but not textEdited, so the unsaved mark must not depend on
        // textEdited alone.
        control(c.field)->setText("42");
        EXPECT_TRUE(mainWindow().isWindowModified());

        // The page has to be in front before the next line, since a control on a hidden tab cannot
        // receive the focus.
        pages->setCurrentWidget(page);
        control<QWidget>(c.last)->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        EXPECT_EQ(QApplication::focusWidget(), control<QPushButton>("openButton"));
        control(c.field)->setText("0"); // as the item has it: nothing to ask
    }
    // No item of kind 1 was opened, so its page must still be empty after four others were built.
    EXPECT_TRUE(control<QWidget>("containerPage")->findChildren<QWidget*>().isEmpty());
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// Every field of the table has exactly one control in the window, once every
// page is built: a row of its own, or one made from its coding alone; the
// kind and the texts have theirs.
TEST_F(MainWindowTest, EveryFieldOfTheTableHasItsControl) {
    start();
    mainWindow().buildEveryPage();
    // The name looked for comes from one of three places: the fixed names for the kind and the two
    // texts, the row table through controlName(), or the field's own name when controlName() gives
    // an empty one. The fixed names are tested first and so win over whatever controlName()
    // returned.
    for (const auto& field : pw::kItemFields) {
        SCOPED_TRACE(field.name);
        std::string_view name = pw::ui::controlName(field.id);
        if (field.id == pw::FieldId::Kind)
            name = "iTypeList";
        else if (field.id == pw::FieldId::Name)
            name = "nameField";
        else if (field.id == pw::FieldId::Description)
            name = "descField";
        else if (name.empty())
            name = field.name;
        // A string_view need not end in a zero byte, so its length is passed along.
        const QString control =
            QString::fromLatin1(name.data(), static_cast<qsizetype>(name.size()));
        // A count of 0 means the field cannot be edited at all. A count of 2 would make a lookup
        // by name reach just one of two controls, and edits in the other could go unnoticed.
        EXPECT_EQ(mainWindow().findChildren<QWidget*>(control).size(), 1);
    }
    // An empty name is how the loop above recognises a field without a row, so a row that had one
    // would be taken for missing.
    for (const auto& control : pw::ui::kItemControls)
        EXPECT_NE(control.name, "") << pw::fieldSpec(control.field).name;
}

// A field's row made from its coding alone shows the record and edits it
// like any other: a category byte of the inventory picture.
TEST_F(MainWindowTest, ARowMadeFromTheTableEditsItsField) {
    start();
    // The 5 goes into the field at offset 52 and the 9 into that field's first byte, the category.
    // Where the last argument is -1, as in most later tests, the value itself fills all four
    // bytes.
    const std::string path =
        openItem(5, [](ItemImage& i) { i.putInt(pw::Area::Header, 5, 52, 9); });
    EXPECT_EQ(text("inventoryArt.category"), "9");
    control("inventoryArt.category")->setText("7");
    control<QPushButton>("saveButton")->click();
    // The first of the four bytes has to change from 9 to 7 in the file that was opened. The cast
    // keeps a byte above 127 from comparing as negative where char is signed.
    EXPECT_EQ(static_cast<unsigned char>(TempDir::read(path)[52]), 7);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// A list's popup shows its longest entry whole, however narrow the list.
TEST_F(MainWindowTest, PopupsAreAsWideAsTheirLongestEntry) {
    const QString longest =
        QStringLiteral("a_picture_name_much_wider_than_its_list_0123456789.frm");
    gameFile("items.lst", "ground0.frm\r\n" + longest.toStdString() + "\r\nground2.frm\r\n");
    start();
    QComboBox* ground = list("groundArtList");
    // The test proves something only if the entry does not fit the closed list, so this is a
    // precondition and stops the test.
    ASSERT_LT(ground->width(), ground->fontMetrics().horizontalAdvance(longest));
    ground->showPopup();
    QAbstractItemView* popup = ground->view();
    // The viewport is measured instead of the popup, because the frame and a scroll bar take width
    // that the text cannot use.
    EXPECT_GE(popup->viewport()->width(), popup->fontMetrics().horizontalAdvance(longest));
    ground->hidePopup();
}

// A list is as large as Qt makes one that fits four characters and an icon,
// whatever its entries, yet its popup is not built before it is first opened.
TEST_F(MainWindowTest, ListsTakeTheSizeOfFourCharactersAndBuildNoPopupEarly) {
    gameFile("items.lst", "a_picture_name_much_wider_than_its_list_0123456789.frm\r\n");
    start();
    mainWindow().buildEveryPage();
    const QList<QComboBox*> lists = mainWindow().findChildren<QComboBox*>();
    // Keeps the loop from passing on nothing should the search by type find no lists.
    ASSERT_GT(lists.size(), 10);
    for (QComboBox* list : lists) {
        SCOPED_TRACE(list->objectName().toStdString());
        // Checked before anything could open the list. Calling view() here would not do, as that
        // call creates the popup whose absence is being tested.
        EXPECT_TRUE(list->findChildren<QAbstractItemView*>().isEmpty());
        // A plain combo box with the same parent takes the same font and style, so its size hints
        // are a fair measure. It is a local and leaves the parent again at the end of the pass;
        // lists was collected earlier, so it does not join the loop.
        QComboBox qts(list->parentWidget());
        qts.addItems({QStringLiteral("a_picture_name_much_wider_than_its_list_0123456789.frm")});
        // This policy sizes by the character count set below and room for an icon, so the long
        // entry must not widen the box.
        qts.setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
        qts.setMinimumContentsLength(4);
        EXPECT_EQ(list->sizeHint(), qts.sizeHint());
        EXPECT_EQ(list->minimumSizeHint(), qts.minimumSizeHint());
    }
}

TEST_F(MainWindowTest, ShowsEveryKindOnItsOwnPage) {
    start();
    struct Case {
        int kind;
        const char* tab;
        std::vector<std::pair<const char*, QString>> fields; // control, text shown
    };
    // The text of a field doubles as its offset: {"ACfield", "57"} becomes the value 57 written at
    // offset 57 of the armor area. A control bound to a neighbouring offset would show that
    // offset's number or another value. Kinds 5 and 6 have no page of their own, and 9 lies beyond
    // the list of kinds.
    const Case cases[] = {
        {0,
         "Armor stats",
         {{"ACfield", "57"},
          {"DRnormalField", "61"},
          {"DRlaserField", "65"},
          {"DRexpField", "85"},
          {"DTnormalField", "89"},
          {"DTexpField", "113"},
          {"armorPerkField", "117"}}},
        {1, "Container stats", {{"containerCapacity", "57"}}},
        {2,
         "Drug/Medicine stats",
         {{"effectField11", "69"},
          {"effectField13", "77"},
          {"midTermField", "81"},
          {"effectField21", "85"},
          {"longTermField", "97"},
          {"effectField33", "109"},
          {"addictionField", "113"},
          {"drugPerkField", "117"},
          {"withdrawField", "121"}}},
        {3,
         "Weapon stats",
         {{"minDmgField", "61"},
          {"maxDmgField", "65"},
          {"minSTfield", "85"},
          {"critFailField", "97"},
          {"weaponPerkField", "101"},
          {"burstAmmoField", "105"},
          {"capacityField", "117"}}},
        {4,
         "Ammunition stats",
         {{"ammo_capacity", "61"},
          {"ACmodField", "65"},
          {"DRmodField", "69"},
          {"ACdmgMod", "73"},
          {"DRdmgMod", "77"}}},
        {5, nullptr, {}},
        {6, nullptr, {}},
        {9, nullptr, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        // blockAreaOf() is dereferenced only inside the loop over c.fields. The kinds without a
        // block have no fields listed here, so a new case with fields needs a kind that has a
        // block.
        openItem(c.kind, [&](ItemImage& item) {
            // Each 4-byte field holds its own offset, so misplaced reads show.
            for (const auto& [name, shown] : c.fields)
                item.putInt(*pw::blockAreaOf(item.itemKind), shown.toInt(), shown.toInt(), -1);
            item.putInt(pw::Area::Header, 12345, 0, -1);
            // A negative weight and, below, the largest 32-bit price have to appear as signed
            // numbers without loss.
            item.putInt(pw::Area::Header, -7, 44, -1);
            item.putInt(pw::Area::Header, 2147483647, 48, -1);
            item.putInt(pw::Area::Header, 12, 12, -1);
            item.putInt(pw::Area::Header, 28, 28, -1);
            item.putInt(pw::Area::Header, 0x4F000001, 20, -1);
        });
        QStringList expectedTabs{"Stats common to all items"};
        if (c.tab)
            expectedTabs.append(c.tab);
        // The flags page comes last for every case, the unknown kind 9 included.
        expectedTabs.append("Flags and more");
        EXPECT_EQ(text("lightRadiusField"), "12");
        EXPECT_EQ(text("scriptIDfield"), "28");
        EXPECT_EQ(text("otherFlagsField"), "0x4F000001");
        EXPECT_FALSE(mainWindow().findChild<QCheckBox*>("shootThroughBox")->isChecked());
        // The perk row of the item's kind only.
        for (const char* perk : {"weaponPerkField", "armorPerkField", "drugPerkField"}) {
            // A perk row is expected exactly where the case lists it among its fields: kind 3
            // shows weaponPerkField, while kind 1 shows none of the three.
            const bool own = std::any_of(c.fields.begin(), c.fields.end(), [&](const auto& f) {
                return std::string(f.first) == perk;
            });
            // isHidden() tells whether the control itself was hidden, whichever tab is in front.
            // isVisible() would be false for anything on a tab behind, so it could not tell the
            // rows apart.
            EXPECT_EQ(!control(perk)->isHidden(), own) << perk;
        }
        EXPECT_EQ(visibleTabs(control<QTabWidget>("mainPages")), expectedTabs);
        EXPECT_EQ(control<QTabWidget>("mainPages")->currentIndex(), 0);
        for (const auto& [name, shown] : c.fields)
            EXPECT_EQ(text(name), shown) << name;
        EXPECT_EQ(text("itemIDfield"), "12345");
        EXPECT_EQ(text("weightField"), "-7");
        EXPECT_EQ(text("priceField"), "2147483647");
        // Kinds 0 to 6 sit at the row of their code. Kind 9 selects nothing, yet the record stays
        // open for editing and saving, as the next two checks show.
        EXPECT_EQ(list("iTypeList")->currentIndex(), c.kind <= 6 ? c.kind : -1);
        EXPECT_TRUE(control<QTabWidget>("mainPages")->isEnabled());
        EXPECT_TRUE(control<QPushButton>("saveButton")->isEnabled());
    }
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

TEST_F(MainWindowTest, AttackModeRowOneIsAlwaysTheLowNibble) {
    start();
    // Each byte is followed by the rows expected in the first and second list, low half first:
    // 0x76 gives 6 and 7. The mirrored 0x67 gives 7 and 6, so sorting the halves by size would
    // show. In 0xA9 the halves are 9 and 10, both past the last row 8 of these nine-entry lists,
    // so both select nothing.
    const std::pair<std::uint8_t, std::pair<int, int>> cases[] = {
        {0x15, {5, 1}}, {0x76, {6, 7}},   {0x67, {7, 6}}, {0x06, {6, 0}},
        {0x60, {0, 6}}, {0xA9, {-1, -1}}, {0x12, {2, 1}}, {0x21, {1, 2}},
    };
    for (auto [byte, rows] : cases) {
        SCOPED_TRACE(byte);
        openItem(3, [&](ItemImage& item) {
            item.putByte(pw::Area::Header, 27, byte);
            // The ranges and action points have fixed offsets, 73 and 89 for row one, 77 and 93
            // for row two. They must stay in their rows whatever the mode byte holds.
            item.putInt(pw::Area::Weapon, 73, 73, -1);
            item.putInt(pw::Area::Weapon, 77, 77, -1);
            item.putInt(pw::Area::Weapon, 89, 89, -1);
            item.putInt(pw::Area::Weapon, 93, 93, -1);
        });
        EXPECT_EQ(list("atkMode1List")->currentIndex(), rows.first);
        EXPECT_EQ(list("atkMode2List")->currentIndex(), rows.second);
        EXPECT_EQ(text("range1Field"), "73");
        EXPECT_EQ(text("ap1field"), "89");
        EXPECT_EQ(text("range2Field"), "77");
        EXPECT_EQ(text("ap2field"), "93");
    }
}

TEST_F(MainWindowTest, ListsSelectTheirEntryOrNothing) {
    start();
    struct Case {
        int kind;
        const char* list;
        std::function<void(ItemImage&)> fill;
        int index;
    };
    // The cases sit at the edges of the lists. In statList1 the value -2 selects row 38, but a
    // stored 38 selects nothing, because that row belongs to -2; statList2 has no such row. Art
    // value 2 is the last of three entries and 3 is one too many. A category byte, 7 or 0 for
    // invenArtList, does not affect the row. fireFileList goes by the field's first byte, which is
    // 255 when the field holds -1.
    const Case cases[] = {
        {2, "statList1", [](ItemImage& i) { i.putInt(pw::Area::Drug, -2, 57, -1); }, 38},
        {2, "statList1", [](ItemImage& i) { i.putInt(pw::Area::Drug, 38, 57, -1); }, -1},
        {2, "statList1", [](ItemImage& i) { i.putInt(pw::Area::Drug, 37, 57, -1); }, 37},
        {2, "statList2", [](ItemImage& i) { i.putInt(pw::Area::Drug, -2, 61, -1); }, -1},
        {2, "statList3", [](ItemImage& i) { i.putInt(pw::Area::Drug, 5, 65, -1); }, 5},
        {5, "groundArtList", [](ItemImage& i) { i.putInt(pw::Area::Header, -1, 8, -1); }, -1},
        {5, "groundArtList", [](ItemImage& i) { i.putInt(pw::Area::Header, 3, 8, -1); }, -1},
        {5, "groundArtList", [](ItemImage& i) { i.putInt(pw::Area::Header, 2, 8, -1); }, 2},
        {5, "invenArtList", [](ItemImage& i) { i.putInt(pw::Area::Header, 5, 52, 7); }, 5},
        {5, "invenArtList", [](ItemImage& i) { i.putInt(pw::Area::Header, 5, 52, 0); }, 5},
        {5, "invenArtList", [](ItemImage& i) { i.putInt(pw::Area::Header, -1, 52, -1); }, -1},
        {0, "maleLooksList", [](ItemImage& i) { i.putInt(pw::Area::Armor, 2, 121, 1); }, 2},
        {0, "femaleLooksList", [](ItemImage& i) { i.putInt(pw::Area::Armor, 7, 125, 1); }, -1},
        {3, "looksList", [](ItemImage& i) { i.putByte(pw::Area::Weapon, 60, 10); }, 10},
        {3, "looksList", [](ItemImage& i) { i.putByte(pw::Area::Weapon, 60, 11); }, -1},
        {3, "fireFileList", [](ItemImage& i) { i.putInt(pw::Area::Weapon, -1, 81, -1); }, 255},
        {4, "ammoTypeList", [](ItemImage& i) { i.putInt(pw::Area::Ammo, 18, 57, -1); }, 18},
        {4, "ammoTypeList", [](ItemImage& i) { i.putInt(pw::Area::Ammo, 19, 57, -1); }, -1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.list) + " expecting " + std::to_string(c.index));
        // The same window shows case after case, so a case expecting -1 also proves that an
        // earlier selection is cleared: row 38 from the first case must be gone in the second.
        openItem(c.kind, c.fill);
        EXPECT_EQ(list(c.list)->currentIndex(), c.index);
    }
}

TEST_F(MainWindowTest, NumbersShowInFullAndTypingLimitStopsTyping) {
    start();
    openItem(0, [](ItemImage& i) { i.putInt(pw::Area::Armor, 1000, 57, -1); });
    EXPECT_EQ(text("ACfield"), "1000");
    openItem(3, [](ItemImage& i) {
        // Single bytes count as unsigned: 0xFF shows as 255, not as -1.
        i.putByte(pw::Area::Weapon, 72, 0xFF);
        i.putByte(pw::Area::Weapon, 121, 0xFF);
        // One field feeds two controls. The first byte, 5, picks the message file in fireFileList,
        // and the rest, 0x00012C, is the 300 shown as the ID.
        i.putInt(pw::Area::Weapon, 0x0500012C, 81, -1);
    });
    EXPECT_EQ(text("damageTypeIDfield"), "255");
    EXPECT_EQ(text("fireSoundIDfield"), "255");
    EXPECT_EQ(list("fireFileList")->currentText(), "pro_misc.msg");
    EXPECT_EQ(text("fireArtIDField"), "300");

    QLineEdit* range = control("range1Field");
    // Emptied first, so that the limit of three characters is met by the typed digits alone: 1, 2
    // and 3 go in, 4 and 5 are refused.
    range->setText(QString());
    range->setFocus();
    QTest::keyClicks(range, "12345");
    EXPECT_EQ(range->text(), "123");
    // All six characters stay, which QLineEdit's maxLength would not allow, since it also cuts
    // what setText() puts in. The limit therefore has to act on typing alone, or long stored
    // numbers would be shortened on display.
    range->setText("123456");
    QTest::keyClick(range, Qt::Key_End);
    QTest::keyClick(range, Qt::Key_Backspace);
    EXPECT_EQ(range->text(), "12345"); // a long text can still be shortened
}

// A kind's page is there exactly while the kind code selects its block; a
// block of another kind starts blank, and the one the file was read with
// comes back as read.
TEST_F(MainWindowTest, TypeChangeShowsEachKindsOwnBlock) {
    start();
    openItem(
        0, [](ItemImage& i) { i.putInt(pw::Area::Armor, 7, 57, -1); }, "00000002.pro");
    auto* types = list("iTypeList");
    // Calls the list's handler directly with the new kind code, without going through a popup.
    mainWindow().iTypeListChange(3);
    EXPECT_EQ(itemKind(), "weapon");
    EXPECT_EQ(recordByte(35), 3);
    // The record is the 57-byte common part plus the 65-byte weapon block, 122 bytes in all; the
    // armor block is gone from it.
    EXPECT_EQ(program().document().bytes().size(), 57u + 65u);
    // A zero shows that the weapon block starts out blank instead of taking over the armor bytes
    // that stood at the same offsets.
    EXPECT_EQ(text("minDmgField"), "0");
    EXPECT_EQ(visibleTabs(control<QTabWidget>("mainPages")).at(1), "Weapon stats");

    // Kind 5 has no block, so the record shrinks to the common 57 bytes and the kind's tab goes
    // away with it.
    mainWindow().iTypeListChange(5);
    EXPECT_EQ(types->currentText(), "Misc");
    EXPECT_EQ(program().document().bytes().size(), 57u);
    EXPECT_EQ(visibleTabs(control<QTabWidget>("mainPages")),
              (QStringList{"Stats common to all items", "Flags and more"}));
    EXPECT_EQ(control<QTabWidget>("mainPages")->count(), 2); // no page hidden behind

    // The 7 was last part of the record three changes back, before two blocks of other sizes. It
    // can come back only if the block as read is kept apart from the current bytes.
    mainWindow().iTypeListChange(0);
    EXPECT_EQ(text("ACfield"), "7");
    mainWindow().iTypeListChange(2);
    EXPECT_EQ(text("effectField11"), "0");
}

TEST_F(MainWindowTest, RelatedNamesFollowTheirKeys) {
    start();
    // Each key is given a value with a known text, so a lookup using the wrong key or file shows
    // another name. The last fill puts category 1 beside the ID 5, choosing the message file as
    // well as the entry.
    openItem(3, [](ItemImage& i) {
        i.putInt(pw::Area::Header, 100, 4, -1);
        i.putInt(pw::Area::Header, 3, 36, -1);
        i.putByte(pw::Area::Weapon, 72, 12);
        i.putInt(pw::Area::Weapon, 7, 109, -1);
        i.putInt(pw::Area::Weapon, 40, 113, -1);
        i.putInt(pw::Area::Weapon, 5, 81, 1);
    });
    EXPECT_EQ(text("nameField"), "Rusty Pipe Wrench");
    EXPECT_EQ(control<QPlainTextEdit>("descField")->toPlainText(), "Heavy and dented.");
    EXPECT_EQ(program().texts().oldName, "Rusty Pipe Wrench");
    EXPECT_EQ(program().texts().oldDesc, "Heavy and dented.");
    EXPECT_EQ(text("materialNameField"), "Copper");
    EXPECT_EQ(text("damageTypeNameField"), "Twelfth damage");
    EXPECT_EQ(text("ammoTypeNameFIeld"), "Seven mm");
    EXPECT_EQ(text("ammoNameField"), "Pebble Shells");
    EXPECT_EQ(text("fireArtNameField"), "Crit bolt");
    EXPECT_EQ(caption(), "Protowright | 00000003.pro - Rusty Pipe Wrench");

    struct Case {
        const char* field;
        QString typed;
        const char* nameField;
        QString name;
    };
    // The cases run one after another on the same open record. Material -1, -5 and an empty field
    // share one text, while 9 has none and must blank the name instead of leaving "Fallback stuff"
    // there. Text ID 250 does the same to the "Leather Vest" of the case before it.
    const Case cases[] = {
        {"materialIDfield", "-1", "materialNameField", "Fallback stuff"},
        {"materialIDfield", "-5", "materialNameField", "Fallback stuff"},
        {"materialIDfield", "", "materialNameField", "Fallback stuff"},
        {"materialIDfield", "9", "materialNameField", ""},
        {"damageTypeIDfield", "4", "damageTypeNameField", "Fire"},
        {"ammoTypeIDfield", "12", "ammoTypeNameFIeld", "Twelve gauge"},
        {"ammoTypeIDfield", "-1", "ammoTypeNameFIeld", "Odd calibre"},
        {"ammoIDfield", "-1", "ammoNameField", "Minus ammo"},
        {"textIDfield", "200", "nameField", "Leather Vest"},
        {"textIDfield", "250", "nameField", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.typed.toStdString());
        control(c.field)->setText(c.typed);
        EXPECT_EQ(text(c.nameField), c.name);
    }
    // Text ID 250: the description key drops the second-to-last character.
    control("textIDfield")->setText("200");
    EXPECT_EQ(control<QPlainTextEdit>("descField")->toPlainText(), "Smells of rain.");
    EXPECT_EQ(caption(), "Protowright | 00000003.pro* - Leather Vest"); // and it is unsaved
    EXPECT_EQ(program().texts().oldName, "Rusty Pipe Wrench"); // only a display or save sets it

    // The field's own text is replaced by 0 for this value, and the name then follows the replaced
    // number.
    control("ammoIDfield")->setText("17821695");
    EXPECT_EQ(text("ammoIDfield"), "0");
    EXPECT_EQ(text("ammoNameField"), "Zero ammo");

    auto* files = list("fireFileList");
    // The field already shows 5 from the record. Going through 300 makes the later setText("5") a
    // real change, because QLineEdit raises no textChanged when the text stays the same.
    control("fireArtIDField")->setText("300");
    files->setCurrentIndex(5);
    control("fireArtIDField")->setText("5");
    EXPECT_EQ(text("fireArtNameField"), "Misc spark");
    // The name depends on file and ID together: 300 has no text in the file at row 0, so "Misc
    // spark" must disappear.
    files->setCurrentIndex(0);
    control("fireArtIDField")->setText("300");
    EXPECT_EQ(text("fireArtNameField"), "");
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

TEST_F(MainWindowTest, UpAndDownStepTheIdentifierFields) {
    start();
    openItem(3, [](ItemImage& i) { i.putInt(pw::Area::Header, 100, 4, -1); });
    struct Case {
        const char* field;
        QString from;
        int key;
        QString to;
    };
    // Text IDs move by 100, so 50 goes down to -50. A field reading "0" stays there, but "00" goes
    // to -100, so the stop depends on the text and not on its value. For the material, an empty
    // field stands between 0 and -1: down gives 0, empty, -1, while up from -1 gives empty and
    // then 1, passing over 0. The 32-bit ends wrap round into each other, and "$10" is read as
    // hexadecimal 16, giving 17.
    const Case cases[] = {
        {"textIDfield", "100", Qt::Key_Up, "200"},
        {"textIDfield", "100", Qt::Key_Down, "0"},
        {"textIDfield", "0", Qt::Key_Down, "0"},
        {"textIDfield", "50", Qt::Key_Down, "-50"},
        {"textIDfield", "00", Qt::Key_Down, "-100"},
        {"materialIDfield", "1", Qt::Key_Down, "0"},
        {"materialIDfield", "0", Qt::Key_Down, ""},
        {"materialIDfield", "", Qt::Key_Down, "-1"},
        {"materialIDfield", "-1", Qt::Key_Up, ""},
        {"materialIDfield", "", Qt::Key_Up, "1"},
        {"ammoIDfield", "2147483647", Qt::Key_Up, "-2147483648"},
        {"damageTypeIDfield", "-2147483648", Qt::Key_Down, "2147483647"},
        {"ammoTypeIDfield", "$10", Qt::Key_Up, "17"},
        {"fireArtIDField", "7", Qt::Key_Down, "6"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.field) + " " + c.from.toStdString());
        QLineEdit* f = control(c.field);
        f->setText(c.from);
        QTest::keyClick(f, static_cast<Qt::Key>(c.key));
        EXPECT_EQ(f->text(), c.to);
    }
    // The name follows at once.
    control("textIDfield")->setText("100");
    QTest::keyClick(control("textIDfield"), Qt::Key_Up);
    EXPECT_EQ(text("nameField"), "Leather Vest");
    // Has to come before the invalid text below, which adds a message on purpose.
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();

    // Text that is not a number stays as typed when a step fails. The change of text and the key
    // press together may raise just one message.
    control("ammoIDfield")->setText("abc");
    QTest::keyClick(control("ammoIDfield"), Qt::Key_Up);
    EXPECT_EQ(text("ammoIDfield"), "abc");
    EXPECT_EQ(errors.messages, QStringList{"'abc' is not a valid integer value"});
}

TEST_F(MainWindowTest, DescriptionKeyWrapsAndCaptionUsesTheLastTwelveCharacters) {
    // The description's key is the text ID plus one. For 2147483647 that passes the top of the
    // 32-bit range and wraps to -2147483648, the key of the second entry.
    gameFile("pro_item.msg", "{2147483647}{}{Top}\r\n{-2147483648}{}{Wrapped}\r\n");
    start();
    openItem(
        5, [](ItemImage& i) { i.putInt(pw::Area::Header, 2147483647, 4, -1); }, "12345678.pro");
    EXPECT_EQ(text("nameField"), "Top");
    EXPECT_EQ(control<QPlainTextEdit>("descField")->toPlainText(), "Wrapped");
    // "12345678.pro" is exactly twelve characters long, so the caption shows the whole file name
    // and nothing of the folder before it.
    EXPECT_EQ(caption(), "Protowright | 12345678.pro - Top");
}

// A name lookup that fails is reported once, but the display goes on: no
// value of the item shown before may stay on screen, where a save would write
// it into the new item's file.
TEST_F(MainWindowTest, FailingLookupIsReportedAndEveryValueIsStillShown) {
    // The first item exists to leave values behind: weight 5 and minimum damage 11. The second has
    // 99 and 22 at the same offsets, so a display that broke off at the failed lookup would still
    // show the old numbers.
    start();
    openItem(
        3,
        [](ItemImage& i) {
            i.putInt(pw::Area::Header, 5, 44, -1);
            i.putInt(pw::Area::Weapon, 11, 61, -1);
        },
        "00000001.pro");
    // Removed between the two displays, so start-up and the first item succeed and only the second
    // meets the missing file. pro_item.msg is still there, which is why the item's own name
    // appears.
    std::filesystem::remove(dir.file("files/proto.msg"));
    openItem(3, [](ItemImage& i) {
        i.putInt(pw::Area::Header, 100, 4, -1);
        i.putInt(pw::Area::Header, 99, 44, -1);
        i.putInt(pw::Area::Weapon, 22, 61, -1);
    });
    // ASSERT, because the next line reads the first message and must not run on an empty list.
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].startsWith("File not found\n"))
        << errors.messages[0].toStdString();
    EXPECT_EQ(text("nameField"), "Rusty Pipe Wrench");
    EXPECT_EQ(text("weightField"), "99");
    EXPECT_EQ(text("minDmgField"), "22");
    EXPECT_EQ(caption(), "Protowright | 00000003.pro - Rusty Pipe Wrench");
    EXPECT_TRUE(control<QPushButton>("saveButton")->isEnabled());
}

TEST_F(MainWindowTest, EscapeClosesTheMainWindowAndTheAboutWindowAnswersOk) {
    start();
    ASSERT_TRUE(mainWindow().isVisible());
    QTest::keyClick(&mainWindow(), Qt::Key_Escape);
    EXPECT_FALSE(mainWindow().isVisible());

    auto* about = &windows().about();
    for (int key : {Qt::Key_Escape, Qt::Key_Return}) {
        // exec() does not return until the dialog closes, so the key press has to be queued before
        // it. The timer fires once the dialog's own event loop is running.
        QTimer::singleShot(0, about,
                           [about, key] { QTest::keyClick(about, static_cast<Qt::Key>(key)); });
        // QDialog by itself rejects on Escape, so the window has to turn that key into an
        // acceptance.
        EXPECT_EQ(about->exec(), QDialog::Accepted);
    }
    // Closing a dialog from its title bar ends it as rejected, so a close button would offer a
    // second answer.
    EXPECT_FALSE(about->windowFlags() & Qt::WindowCloseButtonHint);
}

TEST_F(MainWindowTest, TabKeyVisitsEachPageInItsOrder) {
    start();
    mainWindow().buildEveryPage();
    auto tabOrder = [&](const char* pageName) {
        QWidget* page = control<QWidget>(pageName);
        QStringList names;
        // The focus chain is a ring through the whole window, so the walk ends when it is back at
        // the page. It keeps named controls inside the page that accept Tab; the enabled state is
        // not looked at, which matters because the pages are disabled with no item open.
        for (QWidget* w = page->nextInFocusChain(); w != page; w = w->nextInFocusChain())
            if (page->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) &&
                !w->objectName().isEmpty())
                names.append(w->objectName());
        return names.join(' ').toStdString();
    };
    EXPECT_EQ(
        tabOrder("commonTab"),
        "itemIDfield textIDfield nameField descField groundArtList "
        "invenArtList materialIDfield weightField priceField iTypeList inventoryArt.category");
    // The order follows the rows of the window: mode, range and action points of the first attack,
    // then the same of the second. The last name on each kind's page is also the one
    // PagesAreBuiltWhenAnItemFirstNeedsThem starts from, so a change of order may have to be made
    // in both tests.
    EXPECT_EQ(tabOrder("weaponPage"),
              "atkMode1List range1Field ap1field atkMode2List range2Field ap2field minDmgField "
              "maxDmgField damageTypeIDfield ammoTypeIDfield ammoIDfield burstAmmoField "
              "capacityField looksList fireFileList fireArtIDField fireSoundIDfield minSTfield "
              "critFailField");
    EXPECT_EQ(tabOrder("armorPage"),
              "DRnormalField DRfireField DRelectricField DRplasmaField DRlaserField DRempField "
              "DRexpField DTnormalField DTfireField DTelectricField DTplasmaField DTlaserField "
              "DTempField DTexpField ACfield maleLooksList femaleLooksList looks.male.category "
              "looks.female.category");
    // The order goes stat by stat: a stat list, then the three effect fields whose names end in
    // its digit, before the next list.
    EXPECT_EQ(tabOrder("drugPage"),
              "statList1 effectField11 effectField21 effectField31 statList2 effectField12 "
              "effectField22 effectField32 statList3 effectField13 effectField23 effectField33 "
              "midTermField longTermField addictionField withdrawField");
    EXPECT_EQ(tabOrder("ammoPage"),
              "ammoTypeList ammo_capacity ACmodField DRmodField DRdmgMod ACdmgMod");
}

TEST_F(MainWindowTest, GroupsHoldTheirRowsWithoutOverlapping) {
    start();
    mainWindow().buildEveryPage();
    auto* pages = control<QTabWidget>("mainPages");
    for (int index = 0; index < pages->count(); ++index) {
        QWidget* page = pages->widget(index);
        const QList<QGroupBox*> groups = page->findChildren<QGroupBox*>();
        ASSERT_FALSE(groups.isEmpty()) << index;
        // A page that lays its groups out places them as it is shown.
        if (page->layout()) {
            // A tab widget sizes only the page in front, so the others take over that page's size
            // here. Activating the layout then places the groups at once, without waiting for the
            // page to be shown.
            page->resize(pages->currentWidget()->size());
            page->layout()->activate();
        }
        for (QGroupBox* group : groups) {
            const std::string caption = group->title().toStdString();
            // Rows take their places when the layout runs, so it is run now; otherwise the
            // geometry read below could be out of date.
            group->layout()->activate();
            // geometry() is given in the parent's coordinates, so this comparison holds as long as
            // a group is a direct child of its page.
            EXPECT_TRUE(page->rect().contains(group->geometry())) << caption;
            // Only direct children are compared, for the same reason: a widget nested inside a row
            // has its position relative to that row, not to the group.
            for (QWidget* row : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
                EXPECT_TRUE(group->contentsRect().contains(row->geometry()))
                    << caption << " " << row->objectName().toStdString();
            // Groups may touch but not share a pixel. A group would overlap itself, hence the
            // exception for other == group.
            for (QGroupBox* other : groups)
                EXPECT_TRUE(other == group || !other->geometry().intersects(group->geometry()))
                    << caption << " and " << other->title().toStdString();
        }
    }
}
