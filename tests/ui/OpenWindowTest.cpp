/*
 * Drives the open window of a running program through its real controls and checks what it lists,
 * what it opens and what it stores. A test writes its item files into a temporary folder, starts
 * the program and shows the window; showing only arms a one-shot timer, and the listing runs when
 * the event loop next turns. That is why the helpers wait for the listing before they read entries
 * or buttons. Opening an entry joins the directory field's text with the file name at the end of
 * the entry, and the result is read back from the program's document. Messages the program would
 * show are gathered in a shared list, which tests compare or expect to be empty.
 */
#include "UiFixture.h"

#include "item/ItemListing.h"
#include "settings/HiveFileRegistry.h"
#include "ui/FolderChooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>

using pw::ItemImage;
using pw::ui::TopenWindow;

namespace {

// The open window of a started program, driven as a user would.
class OpenWindowTest : public UiFixture {
  protected:
    TopenWindow& openWindow() { return windows().open; }

    // Finds a control by object name and type together. A mismatch in either is recorded as a
    // failure, but EXPECT_NE does not stop the test, so the null pointer still goes back to the
    // caller.
    template <class T> T* openControl(const char* name) {
        auto* found = openWindow().findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QListWidget* itemList() { return openControl<QListWidget>("itemList"); }
    QLineEdit* dirField() { return openControl<QLineEdit>("dirField"); }

    // Takes every row in list order, including rows the filter has hidden; visibleEntries()
    // further down leaves those out.
    QStringList entries() {
        QStringList texts;
        for (int i = 0; i < itemList()->count(); ++i)
            texts.append(itemList()->item(i)->text());
        return texts;
    }

    // Changes the option only. A list already filled keeps its old form until the next listing, so
    // call this before the showing or Refresh that is meant to use it.
    void setFileNamesOnly(bool checked) { windows().config.setFileNamesOnly(checked); }

    // Writes an item file of `kind` with the text ID `textId`.
    std::string writeItem(const std::string& path, int kind, std::int32_t textId) {
        // The kind goes in twice, as the text the image works with and as the code byte in its
        // header, and both come from the same number so that they agree.
        ItemImage built;
        built.itemKind = pw::kindTextOf(kind);
        built.itemFile = path;
        built.putByte(pw::Area::Header, pw::kKindCodeOffset, static_cast<std::uint8_t>(kind));
        built.putInt(pw::Area::Header, textId, 4, -1);
        built.storeItem();
        return path;
    }
    // Writes into the folder the window starts in, so the file turns up in the first listing
    // without the directory field being touched.
    std::string item(const std::string& name, int kind, std::int32_t textId) {
        return writeItem(dir.file("items/" + name), kind, textId);
    }

    // Runs the event loop until the pending listing has run.
    void settle() {
        // Waiting comes first: the timer is single-shot, so once its listing has run it must be
        // idle. A timer still active here would mean that something had asked for another listing.
        waitForListing();
        EXPECT_FALSE(openControl<QTimer>("Timer")->isActive());
    }

    // Shows the window and waits until nothing is pending. When no listing was requested, the
    // showing keeps the old rows and this returns with them unchanged.
    void showAndList() {
        openWindow().show();
        settle();
    }

    // The normal state: list and buttons, no progress bar or label, nothing pending.
    void expectCurrent() {
        // Call this only while the window is shown: isVisible() is false for the children of a
        // hidden window, so the button checks below would fail whatever the listing state.
        EXPECT_FALSE(openWindow().listingRequested());
        for (const char* button : {"cancelButton", "refreshButton", "openButton"})
            EXPECT_TRUE(openControl<QPushButton>(button)->isVisible()) << button;
        EXPECT_FALSE(openControl<QProgressBar>("progBar")->isVisible());
        EXPECT_FALSE(openControl<QLabel>("loadingLabel")->isVisible());
        EXPECT_FALSE(openControl<QTimer>("Timer")->isActive());
    }

    // Wants exactly one row with this whole text. A failed ASSERT leaves only this helper, not the
    // test that called it, so the test runs on with the earlier selection.
    void select(const QString& text) {
        auto found = itemList()->findItems(text, Qt::MatchExactly);
        ASSERT_EQ(found.size(), 1) << text.toStdString();
        itemList()->setCurrentItem(found.first());
    }

    // Text for failure output: the gathered messages, one to a line, or an empty string when there
    // were none.
    std::string noErrors() { return errors.messages.join("\n").toStdString(); }
};

} // namespace

TEST_F(OpenWindowTest, ControlsSitInTheirPlacesAndTabOrder) {
    start();
    auto& w = openWindow();
    EXPECT_EQ(w.windowTitle(), "Open a Duskland item file");
    // geometry() is in the parent's coordinates, so positions can be compared with each other and
    // with the window's rect() only for controls that share the window as parent.
    auto place = [&](const char* name) { return openControl<QWidget>(name)->geometry(); };
    showAndList();
    // It may grow, and the list grows with it.
    EXPECT_NE(w.minimumSize(), w.maximumSize());
    // With no size stored yet, the window comes up at its smallest.
    EXPECT_EQ(w.size(), w.minimumSize());
    const QRect smallList = place("itemList");
    w.resize(w.minimumSize() + QSize(200, 300));
    // The list takes the whole growth in both directions, 200 wide and 300 high, so the other
    // controls gain no height from it.
    EXPECT_EQ(place("itemList").size(), smallList.size() + QSize(200, 300));
    // The large size is checked first and the minimum after it, so the layout is also tested on
    // shrinking back.
    for (const QSize size : {w.minimumSize() + QSize(200, 300), w.minimumSize()}) {
        SCOPED_TRACE(size.width());
        w.resize(size);
        // Top to bottom: the folder, the filter, the list, the button row; every
        // control inside the window and none over another.
        EXPECT_LT(place("dirField").bottom(), place("filterField").top());
        EXPECT_EQ(place("filterField").top(), place("recentList").top());
        EXPECT_LT(place("filterField").right(), place("recentList").left());
        EXPECT_LT(place("filterField").bottom(), place("itemList").top());
        EXPECT_EQ(place("dirField").top(), place("browseButton").top());
        EXPECT_EQ(place("dirField").top(), place("kindList").top());
        EXPECT_LT(place("dirField").right(), place("kindList").left());
        EXPECT_LT(place("kindList").right(), place("browseButton").left());
        // Written from left to right, because each button is compared with the one before it in
        // this array.
        const char* row[] = {"cancelButton", "refreshButton", "openButton"};
        for (std::size_t i = 0; i < std::size(row); ++i) {
            SCOPED_TRACE(row[i]);
            EXPECT_LT(place("itemList").bottom(), place(row[i]).top());
            EXPECT_EQ(place(row[i]).top(), place("cancelButton").top());
            if (i > 0) {
                EXPECT_LT(place(row[i - 1]).right(), place(row[i]).left());
            }
        }
        const char* all[] = {"dirField",     "kindList",      "browseButton",
                             "filterField",  "recentList",    "itemList",
                             "cancelButton", "refreshButton", "openButton"};
        // Each pair is met twice, once in either order. Comparing the pointers with a != b is
        // enough to skip a control against itself, since both loops walk the same array.
        for (const char* a : all) {
            EXPECT_TRUE(w.rect().contains(place(a))) << a;
            for (const char* b : all) {
                if (a != b) {
                    EXPECT_FALSE(place(a).intersects(place(b))) << a << " over " << b;
                }
            }
        }
        // The progress bar and its label take the button row's place while listing.
        EXPECT_TRUE(w.rect().contains(place("progBar")));
        EXPECT_GT(place("progBar").top(), place("itemList").bottom());
    }
    EXPECT_EQ(openControl<QLabel>("loadingLabel")->text(), "Reading item files in directory...");
    // Enter reaches Open through the default button, which the keyboard tests further down depend
    // on.
    EXPECT_TRUE(openControl<QPushButton>("openButton")->isDefault());
    EXPECT_FALSE(openControl<QPushButton>("cancelButton")->isDefault());
    EXPECT_EQ(openControl<QToolButton>("browseButton")->focusPolicy(), Qt::NoFocus);
    // Single-shot, so each start gives one listing. The tests read an active timer as "a listing
    // is pending".
    EXPECT_TRUE(openControl<QTimer>("Timer")->isSingleShot());
    EXPECT_EQ(openControl<QTimer>("Timer")->interval(), 1);

    // The keyboard order, from Cancel round to Cancel.
    QStringList order;
    // The focus chain is a ring, so the walk ends when it is back at Cancel. The condition has to
    // come last: tested first, it would already be false at the start and nothing would be
    // collected.
    QWidget* at = openControl<QWidget>("cancelButton");
    do {
        // Leaves out labels and other widgets that Tab skips. The browse button has no focus
        // policy, so eight of the nine controls placed above remain.
        if (at->focusPolicy() & Qt::TabFocus)
            order.append(at->objectName());
        at = at->nextInFocusChain();
    } while (at != openControl<QWidget>("cancelButton"));
    EXPECT_EQ(order, (QStringList{"cancelButton", "filterField", "recentList", "itemList",
                                  "dirField", "kindList", "refreshButton", "openButton"}));
}

// The items last opened, newest first, open from their list; the window's
// size comes back at the next start.
TEST_F(OpenWindowTest, RecentItemsOpenAndTheSizeIsKept) {
    item("00000001.pro", 0, 100);
    item("00000002.pro", 0, 200);
    start();
    // The first item is opened again at the end, so it must move to the front rather than appear
    // twice: three openings give two rows, 00000001.pro and then 00000002.pro.
    for (const char* name : {"00000001.pro", "00000002.pro", "00000001.pro"}) {
        program().openItem(dir.file(std::string("items/") + name));
        mainWindow().showOpenedItem();
    }
    showAndList();
    auto* recent = openControl<QComboBox>("recentList");
    ASSERT_EQ(recent->count(), 2);
    EXPECT_EQ(recent->itemText(0), "00000001.pro");
    EXPECT_EQ(recent->itemText(1), "00000002.pro");
    // Nothing is preselected, so picking even the newest item is a choice the user makes.
    EXPECT_EQ(recent->currentIndex(), -1);
    openWindow().resize(openWindow().minimumSize() + QSize(120, 90));
    const QSize grown = openWindow().size();

    // activated is the signal a user's pick sends, while setting the index from code does not send
    // it. Row 1 is 00000002.pro at this point.
    emit recent->activated(1);
    EXPECT_FALSE(openWindow().isVisible());
    mainWindow().showOpenedItem(); // as after the open window
    EXPECT_EQ(program().document().path(), dir.file("items/00000002.pro"));
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();

    // A full stop and start, so the size and the list below can only come from what was stored.
    // 00000002.pro is now first because it was opened last.
    stop();
    start();
    showAndList();
    EXPECT_EQ(openWindow().size(), grown);
    EXPECT_EQ(openControl<QComboBox>("recentList")->itemText(0), "00000002.pro");
    openWindow().reject();
}

TEST_F(OpenWindowTest, FirstShowingListsFileNamesOfEveryMatchingEntrySorted) {
    // Of these seven entries six match: the upper-case extension and the leading dot count,
    // readme.txt does not, and the folder x.pro is taken by its name alone.
    item("00000002.pro", 0, 100);
    item("00000001.PRO", 0, 100);
    item(".hidden.pro", 0, 100);
    item("b.pro", 0, 100);
    item("A.pro", 0, 100);
    item("readme.txt", 0, 100);
    std::filesystem::create_directory(dir.file("items/x.pro"));
    start();
    setFileNamesOnly(true);
    // Starting the program already leaves a listing requested; the first showing carries it out.
    EXPECT_TRUE(openWindow().listingRequested());

    // No event loop runs between here and settle(), so the timer cannot fire yet and the pending
    // state can be examined.
    openWindow().show();
    // Pending: emptied list, progress bar and label instead of the buttons.
    EXPECT_EQ(itemList()->count(), 0);
    EXPECT_TRUE(openControl<QProgressBar>("progBar")->isVisible());
    EXPECT_TRUE(openControl<QLabel>("loadingLabel")->isVisible());
    EXPECT_FALSE(openControl<QPushButton>("openButton")->isVisible());
    EXPECT_TRUE(openControl<QTimer>("Timer")->isActive());

    settle();
    // Sorted ignoring case; the folder is listed like a file.
    EXPECT_EQ(entries(), (QStringList{".hidden.pro", "00000001.PRO", "00000002.pro", "A.pro",
                                      "b.pro", "x.pro"}));
    // The bar counts matching entries, so readme.txt is not among the six.
    EXPECT_EQ(openControl<QProgressBar>("progBar")->maximum(), 6);
    EXPECT_EQ(openControl<QProgressBar>("progBar")->value(), 6);
    expectCurrent();
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();
}

TEST_F(OpenWindowTest, NameModeShowsItemNamesSortedIgnoringCase) {
    // Message text is in a single-byte encoding, where E9 is é. The brace after it ends the hex
    // escape, which would otherwise take in following hex digits.
    gameFile("pro_item.msg", "{10}{}{zebra}\r\n{20}{}{Apple}\r\n{30}{}{banana}\r\n"
                             "{40}{}{Cherry}\r\n{50}{}{Caf\xE9}\r\n");
    item("00000001.pro", 3, 10);
    item("00000002.pro", 0, 20);
    item("00000003.PRO", 1, 30);
    item("00000004.pro", 2, 40);
    item(".00000005.pro", 4, 50);
    item("00000006.pro", 5, 1); // no name for text ID 1
    // Three bytes are too few to hold a text ID. The file must still be listed, with an empty name
    // and without an error message.
    dir.write("items/short.pro", "abc");
    start();
    showAndList();
    // An empty name leaves the text starting with " - ", and the space sorts before letters.
    // banana stands before Café only because case is ignored: by character code, all the
    // capitalised names would come first.
    EXPECT_EQ(entries(),
              (QStringList{" - 00000006.pro", " - short.pro", "Apple - 00000002.pro",
                           "banana - 00000003.PRO", QString::fromUtf8("Café - .00000005.pro"),
                           "Cherry - 00000004.pro", "zebra - 00000001.pro"}));
    expectCurrent();
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();
}

// Name mode has to read each entry to find its name, and a folder cannot be read as a file. The
// listing stops there with one message instead of one for each remaining entry.
TEST_F(OpenWindowTest, FolderNamedLikeAnItemEndsANameModeListingOnce) {
    for (int i = 1; i <= 6; ++i)
        item("0000000" + std::to_string(i) + ".pro", 0, 100);
    std::filesystem::create_directory(dir.file("items/x.pro"));
    start();
    showAndList();

    ASSERT_EQ(errors.messages.size(), 1) << noErrors();
    EXPECT_EQ(errors.messages[0],
              "File access denied\n" + QString::fromStdString(dir.file("items/x.pro")));
    // The entries before the folder, in the file system's order, stay.
    QStringList before;
    // The directory's order differs between file systems, so the expected rows are worked out with
    // the program's own name listing: everything before x.pro was read, anything after it was not.
    for (const auto& name : pw::itemFileNames(dir.file("items"))) {
        if (name == "x.pro")
            break;
        before.append(QString::fromStdString("Rusty Pipe Wrench - " + name));
    }
    // The list shows its rows sorted. These differ only in their digits, so a plain sort gives the
    // same order.
    before.sort();
    EXPECT_EQ(entries(), before);
    expectCurrent();

    // The window goes on: Refresh in the bare-name mode lists everything.
    setFileNamesOnly(true);
    openControl<QPushButton>("refreshButton")->click();
    settle();
    // Six files and the folder: bare names need no reading, so the folder is listed and no second
    // message appears.
    EXPECT_EQ(itemList()->count(), 7);
    EXPECT_EQ(errors.messages.size(), 1);
}

TEST_F(OpenWindowTest, SecondShowingKeepsTheListAndRefreshListsAgain) {
    item("00000001.pro", 0, 100);
    start();
    showAndList();
    EXPECT_EQ(entries(), QStringList{"Rusty Pipe Wrench - 00000001.pro"});
    openWindow().reject();

    // Written while the window is closed, so that the next showing can prove that it does not look
    // at the disk again.
    item("00000002.pro", 0, 200);
    setFileNamesOnly(true); // a changed option takes effect at the next listing
    openWindow().show();
    EXPECT_FALSE(openControl<QTimer>("Timer")->isActive());
    EXPECT_EQ(entries(), QStringList{"Rusty Pipe Wrench - 00000001.pro"});
    expectCurrent();

    openControl<QPushButton>("refreshButton")->click();
    // Refresh empties the list at once, and the rows come only when the timer has fired.
    EXPECT_EQ(itemList()->count(), 0);
    settle();
    EXPECT_EQ(entries(), (QStringList{"00000001.pro", "00000002.pro"}));
    expectCurrent();
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();
}

TEST_F(OpenWindowTest, TypingDoesNotListButLeavingTheFieldDoes) {
    item("00000001.pro", 0, 100);
    std::filesystem::create_directories(dir.file("other"));
    writeItem(dir.file("other/00000009.pro"), 0, 200);
    start();
    showAndList();
    // A widget has keyboard focus only while its window is the active one, so without this call
    // the hasFocus() check below could fail.
    QApplication::setActiveWindow(&openWindow());
    dirField()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(dirField()->hasFocus());

    // Selecting the old path first makes the typed one replace it instead of being added to it.
    dirField()->selectAll();
    QTest::keyClicks(dirField(), QString::fromStdString(dir.file("other")));
    EXPECT_EQ(dirField()->text().toStdString(), dir.file("other"));
    EXPECT_EQ(entries(), QStringList{"Rusty Pipe Wrench - 00000001.pro"});
    EXPECT_FALSE(openControl<QTimer>("Timer")->isActive());

    // Leaving the field with a changed text is what starts the listing. With the text unchanged,
    // Tab starts none, as TheKeyboardFindsAndOpensAnItem checks.
    QTest::keyClick(dirField(), Qt::Key_Tab); // on to Refresh
    EXPECT_FALSE(dirField()->hasFocus());
    settle();
    EXPECT_EQ(entries(), QStringList{"Leather Vest - 00000009.pro"});
    expectCurrent();
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();
}

TEST_F(OpenWindowTest, EnterOpensTheSelectedNameInATypedDirectoryWithoutListing) {
    item("00000001.pro", 0, 100);
    std::filesystem::create_directories(dir.file("other"));
    // The same file name as in items/ but another kind: 3 here and 0 there. When "weapon" is shown
    // later, the file must have come from the typed folder.
    writeItem(dir.file("other/00000001.pro"), 3, 200);
    start();
    showAndList();
    select("Rusty Pipe Wrench - 00000001.pro");
    QApplication::setActiveWindow(&openWindow());
    dirField()->setFocus(Qt::TabFocusReason);
    ASSERT_TRUE(dirField()->hasFocus());
    dirField()->setText(QString::fromStdString(dir.file("other")));

    // Enter presses the default button, Open, while the field still has focus. The file name comes
    // from the selected row and the folder from the field, although that row was listed from
    // items/.
    QTest::keyClick(dirField(), Qt::Key_Return);
    EXPECT_FALSE(openWindow().isVisible());
    EXPECT_EQ(openWindow().result(), QDialog::Accepted);
    EXPECT_EQ(program().document().path(), dir.file("other/00000001.pro"));
    EXPECT_EQ(itemKind(), "weapon");
    // Not listed: the list and listAgain are as they were.
    EXPECT_FALSE(openWindow().listingRequested());
    EXPECT_FALSE(openControl<QTimer>("Timer")->isActive());
    EXPECT_EQ(entries(), QStringList{"Rusty Pipe Wrench - 00000001.pro"});
    EXPECT_EQ(storedDirectory(), dir.file("other"));
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();
}

// An entry's file name is cut from the end of its text: in "Leather Vest - 00000002.pro" the last
// 12 characters are exactly "00000002.pro".
TEST_F(OpenWindowTest, OpenLoadsTheLastTwelveCharactersOfTheEntry) {
    item("00000001.pro", 0, 100);
    item("00000002.pro", 4, 200);
    item("x.pro", 1, 100);
    start();
    showAndList();
    select("Leather Vest - 00000002.pro");
    openControl<QPushButton>("openButton")->click();
    EXPECT_EQ(program().document().path(), dir.file("items/00000002.pro"));
    EXPECT_EQ(itemKind(), "ammo");
    EXPECT_EQ(openWindow().result(), QDialog::Accepted);
    EXPECT_FALSE(openWindow().isVisible());
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();

    // A file name shorter than 12 characters opens in the bare-name mode ...
    setFileNamesOnly(true);
    openWindow().show();
    // The list was kept from the first showing, so the changed option needs this Refresh before
    // bare names appear.
    openControl<QPushButton>("refreshButton")->click();
    settle();
    select("x.pro");
    openControl<QPushButton>("openButton")->click();
    EXPECT_EQ(program().document().path(), dir.file("items/x.pro"));
    EXPECT_EQ(itemKind(), "container");

    // ... but not with its name before it: the open fails, the result is OK.
    setFileNamesOnly(false);
    openWindow().show();
    openControl<QPushButton>("refreshButton")->click();
    settle();
    // The last 12 characters of this entry are "ench - x.pro", because "x.pro" has only five. That
    // explains the odd path in the message below.
    select("Rusty Pipe Wrench - x.pro");
    openControl<QPushButton>("openButton")->click();
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_EQ(errors.messages[0],
              "File not found\n" + QString::fromStdString(dir.file("items/ench - x.pro")));
    EXPECT_EQ(program().document().path(), ""); // no item after a failed read
    EXPECT_EQ(openWindow().result(), QDialog::Accepted);
}

// Open, or Enter, with no entry selected changes nothing: the item shown keeps
// its kind, page and values (a later save cannot cut its file short), and the
// window stays open for a choice.
TEST_F(OpenWindowTest, OpenWithNothingSelectedChangesNothing) {
    start();
    for (int kind = 0; kind <= 6; ++kind) {
        SCOPED_TRACE(kind);
        // Kinds 0 to 4 give 57 + 72 + 3 = 132 bytes and kinds 5 and 6 give 57 + 3 = 60. The length
        // is compared again after the save, so a file written back shorter or longer would fail.
        std::string file(57 + (kind < 5 ? std::size_t{72} : 0) + 3, '\x07');
        file[0] = 0; // an item's type
        file[35] = static_cast<char>(kind);
        std::string path = dir.write("items/00000001.pro", file);
        program().openItem(path);
        mainWindow().showOpenedItem();
        const std::string kindBefore = itemKind();
        control("priceField")->setText("4242"); // an unsaved edit
        showAndList();
        ASSERT_EQ(itemList()->count(), 1);
        // The window selects the row of the item that is open, so the selection has to be removed
        // to reach the case under test.
        itemList()->clearSelection();
        // Drops anything reported while the file was loaded, so the comparison below counts only
        // the two attempts to open.
        errors.messages.clear();
        // Enter in the list presses the default button, Open.
        itemList()->setFocus();
        QTest::keyClick(itemList(), Qt::Key_Return);
        EXPECT_TRUE(openWindow().isVisible());
        openControl<QPushButton>("openButton")->click();
        EXPECT_TRUE(openWindow().isVisible());
        // One message for Enter and one for the click. The filter is empty here; with text in it,
        // Open would take the first row left, as the filter test shows.
        EXPECT_EQ(errors.messages,
                  QStringList(2, "No item is selected. Pick an item in the list, then press Open"));
        // Nothing may ask about the unsaved price either, since no other item is about to replace
        // the one shown.
        EXPECT_TRUE(questions.isEmpty());
        EXPECT_EQ(itemKind(), kindBefore);
        EXPECT_EQ(text("priceField"), "4242");
        openControl<QPushButton>("cancelButton")->click();
        // Saving after the two refused attempts shows that the item is still held whole.
        control<QPushButton>("saveButton")->click();
        EXPECT_EQ(TempDir::read(path).size(), file.size());
    }
}

TEST_F(OpenWindowTest, EveryWayOfClosingStoresTheDirectory) {
    item("00000001.pro", 0, 100);
    start();
    // Starting up writes no directory, so the values checked below come from closing the window.
    EXPECT_EQ(storedDirectory(), "(absent)");
    struct Case {
        const char* how;
        std::function<void(TopenWindow&)> close;
        int result;
    };
    // Each case pairs a way of closing with the dialog result it must give. Only Open is accepted;
    // the other three are rejections, yet they store the directory too.
    const Case cases[] = {
        {"Cancel", [&](TopenWindow&) { openControl<QPushButton>("cancelButton")->click(); },
         QDialog::Rejected},
        // The entry is read from the typed folder, which fails: still OK.
        {"Open",
         [&](TopenWindow&) {
             itemList()->setCurrentRow(0);
             openControl<QPushButton>("openButton")->click();
         },
         QDialog::Accepted},
        {"Escape", [&](TopenWindow&) { QTest::keyClick(itemList(), Qt::Key_Escape); },
         QDialog::Rejected},
        {"close box", [](TopenWindow& w) { w.close(); }, QDialog::Rejected},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.how);
        showAndList();
        // A new folder name for each round, so a value left by the round before cannot pass the
        // check. None of these folders is created, as storing takes the text as typed.
        std::string typed = dir.file("typed " + std::to_string(++n));
        dirField()->setText(QString::fromStdString(typed));
        c.close(openWindow());
        EXPECT_FALSE(openWindow().isVisible());
        EXPECT_EQ(openWindow().result(), c.result);
        EXPECT_EQ(storedDirectory(), typed);
    }
}

TEST_F(OpenWindowTest, WindowClosesWhenStoringTheDirectoryFails) {
    // A hive file that cannot be parsed counts as a key that cannot be opened.
    std::filesystem::create_directories(dir.file("config/Quillmoor"));
    dir.write("config/Quillmoor/Protowright.reg", "not a registry export\n");
    start();
    showAndList();
    openControl<QPushButton>("cancelButton")->click();
    EXPECT_FALSE(openWindow().isVisible());
    // The whole message list is compared, so the unreadable settings must have caused no message
    // at start-up, only this one on closing.
    EXPECT_EQ(errors.messages, QStringList{"Failed to set data for 'Default Open Directory'"});
}

TEST_F(OpenWindowTest, BrowseListsAChosenFolderOnlyWhenTheTextChanges) {
    item("00000001.pro", 0, 100);
    std::filesystem::create_directories(dir.file("other"));
    writeItem(dir.file("other/00000002.pro"), 0, 200);
    start();
    showAndList();
    auto* browse = openControl<QToolButton>("browseButton");

    // The answer stands in for the folder dialog and must be set before the click that uses it;
    // nullopt means the user cancelled.
    pw::ui::setNextFolderAnswer(std::nullopt); // cancelled
    browse->click();
    // The click alone requests a listing, but only a changed text starts the timer. After a cancel
    // the request therefore waits and the old row stays.
    EXPECT_TRUE(openWindow().listingRequested());
    EXPECT_FALSE(openControl<QTimer>("Timer")->isActive());
    EXPECT_EQ(itemList()->count(), 1);

    pw::ui::setNextFolderAnswer(dirField()->text()); // the same folder: no change event
    browse->click();
    EXPECT_TRUE(openWindow().listingRequested());
    EXPECT_FALSE(openControl<QTimer>("Timer")->isActive());

    pw::ui::setNextFolderAnswer(QString::fromStdString(dir.file("other")));
    browse->click();
    EXPECT_EQ(dirField()->text().toStdString(), dir.file("other"));
    settle();
    EXPECT_EQ(entries(), QStringList{"Leather Vest - 00000002.pro"});
    expectCurrent();

    // A request left pending by a cancelled browse lists at the next showing.
    openWindow().reject();
    pw::ui::setNextFolderAnswer(std::nullopt);
    browse->click();
    // Added while the window is closed: two rows after the next showing prove that the folder was
    // read again and the old list not reused.
    writeItem(dir.file("other/00000003.pro"), 0, 100);
    showAndList();
    EXPECT_EQ(itemList()->count(), 2);
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();
}

TEST_F(OpenWindowTest, StartUpFillsTheDirectoryWithoutListing) {
    item("00000001.pro", 0, 100);
    start();
    EXPECT_EQ(dirField()->text().toStdString(), dir.file("items"));
    EXPECT_EQ(itemList()->count(), 0);
    EXPECT_FALSE(openControl<QTimer>("Timer")->isActive());
    EXPECT_TRUE(openWindow().listingRequested()); // requested: the first showing lists
    // The window has not been shown, so isVisible() would be false for everything. isVisibleTo()
    // tells whether a control would appear once the window does.
    EXPECT_TRUE(openControl<QPushButton>("openButton")->isVisibleTo(&openWindow()));
    EXPECT_FALSE(openControl<QProgressBar>("progBar")->isVisibleTo(&openWindow()));
    EXPECT_FALSE(openControl<QLabel>("loadingLabel")->isVisibleTo(&openWindow()));
}

namespace {

// The entries a user sees: those the filter has not hidden.
QStringList visibleEntries(QListWidget* list) {
    // isHidden() is the row's own flag, so the result does not depend on the window being on
    // screen.
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        if (!list->item(i)->isHidden())
            texts.append(list->item(i)->text());
    return texts;
}

} // namespace

TEST_F(OpenWindowTest, FilterKeepsMatchingEntriesAndEnterOpensTheOnlyOneLeft) {
    item("00000001.pro", 0, 100);  // Rusty Pipe Wrench
    item("00000002.pro", 0, 200);  // Leather Vest
    item("00000003.pro", 4, 4000); // Pebble Shells
    start();
    showAndList();
    auto* filter = openControl<QLineEdit>("filterField");
    // The filter is compared with the whole shown text. "st - 0" spans the end of the name and the
    // start of the file name: "Leather Vest - 00000002.pro" contains it, while the other names end
    // in "ls" and "ch".
    const struct {
        const char* typed;
        QStringList shown;
    } cases[] = {
        {"",
         {"Leather Vest - 00000002.pro", "Pebble Shells - 00000003.pro",
          "Rusty Pipe Wrench - 00000001.pro"}},
        {"VEST", {"Leather Vest - 00000002.pro"}},   // ignoring case, in the name
        {"0003", {"Pebble Shells - 00000003.pro"}},  // in the file name
        {"st - 0", {"Leather Vest - 00000002.pro"}}, // in the whole shown text
        {"zzz", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.typed);
        QTest::keyClicks(filter, "");
        filter->setText(QString::fromLatin1(c.typed));
        EXPECT_EQ(visibleEntries(itemList()), c.shown);
    }
    // A listing made again keeps to the filter typed; cleared, it shows all.
    filter->setText("VEST");
    openControl<QPushButton>("refreshButton")->click();
    waitForListing();
    // Filtering hides rows and does not remove them, so the count stays at three while one is
    // visible.
    EXPECT_EQ(itemList()->count(), 3);
    EXPECT_EQ(visibleEntries(itemList()), QStringList{"Leather Vest - 00000002.pro"});
    filter->clear();
    EXPECT_EQ(visibleEntries(itemList()).size(), 3);

    // Enter in the filter field with nothing selected opens the one entry left.
    filter->setText("shells");
    itemList()->clearSelection();
    filter->setFocus();
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_EQ(program().document().path(), dir.file("items/00000003.pro"));
    EXPECT_FALSE(openWindow().isVisible());
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();

    // Several left and none selected: the first one opens.
    showAndList();
    // All three names contain an "e", so every row stays. The first in sorted order is Leather
    // Vest, which is why 00000002.pro is expected below.
    filter->setText("e");
    itemList()->clearSelection();
    openControl<QPushButton>("openButton")->click();
    EXPECT_FALSE(openWindow().isVisible());
    EXPECT_EQ(program().document().path(), dir.file("items/00000002.pro"));
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// From the keyboard alone: the window opens in the filter with the item shown
// selected, Up and Down walk the entries the filter leaves, and tabbing
// through the directory field neither lists again nor drops the selection.
TEST_F(OpenWindowTest, TheKeyboardFindsAndOpensAnItem) {
    item("00000001.pro", 0, 100);  // Rusty Pipe Wrench
    item("00000002.pro", 0, 200);  // Leather Vest
    item("00000003.pro", 4, 4000); // Pebble Shells
    start();
    // Opened before the window is first shown, so that the listing has a row to select for it.
    program().openItem(dir.file("items/00000003.pro"));
    showAndList();
    QApplication::setActiveWindow(&openWindow());
    auto* filter = openControl<QLineEdit>("filterField");
    EXPECT_EQ(openWindow().focusWidget(), filter);
    ASSERT_NE(itemList()->currentItem(), nullptr);
    EXPECT_EQ(itemList()->currentItem()->text(), "Pebble Shells - 00000003.pro");
    EXPECT_TRUE(itemList()->currentItem()->isSelected());

    // The rows are Leather Vest, Pebble Shells and Rusty Pipe Wrench, so Down goes from the middle
    // row to the last. The key is sent to the filter field, which passes the move on to the list.
    QTest::keyClick(filter, Qt::Key_Down);
    EXPECT_EQ(itemList()->currentItem()->text(), "Rusty Pipe Wrench - 00000001.pro");
    QTest::keyClick(filter, Qt::Key_Down); // stays on the last
    EXPECT_EQ(itemList()->currentItem()->text(), "Rusty Pipe Wrench - 00000001.pro");
    filter->setText("e"); // all three stay
    QTest::keyClick(filter, Qt::Key_Up);
    EXPECT_EQ(itemList()->currentItem()->text(), "Pebble Shells - 00000003.pro");
    // With Pebble Shells hidden, only Leather Vest is left. Down must land on it although it
    // stands above the old row.
    filter->setText("vest"); // hides the selected entry
    QTest::keyClick(filter, Qt::Key_Down);
    EXPECT_EQ(itemList()->currentItem()->text(), "Leather Vest - 00000002.pro");
    filter->clear();

    // The directory text is not changed here, so leaving the field must not request a listing:
    // that would empty the list and lose the selection.
    dirField()->setFocus(Qt::TabFocusReason);
    QTest::keyClick(dirField(), Qt::Key_Tab);
    EXPECT_FALSE(dirField()->hasFocus());
    EXPECT_FALSE(openWindow().listingRequested());
    EXPECT_FALSE(openControl<QTimer>("Timer")->isActive());
    EXPECT_TRUE(openControl<QPushButton>("refreshButton")->isVisible());
    EXPECT_EQ(itemList()->currentItem()->text(), "Leather Vest - 00000002.pro");

    filter->setFocus(Qt::BacktabFocusReason);
    // The filter is empty, so Enter opens the selected row and not simply the first one left.
    QTest::keyClick(filter, Qt::Key_Return);
    EXPECT_FALSE(openWindow().isVisible());
    EXPECT_EQ(program().document().path(), dir.file("items/00000002.pro"));
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();
}

TEST_F(OpenWindowTest, DoubleClickOpensAnEntry) {
    item("00000001.pro", 0, 100);
    item("00000002.pro", 4, 4000);
    start();
    showAndList();
    // value(0) gives null when nothing matches, which the next check catches before the row is
    // used.
    QListWidgetItem* entry = itemList()->findItems("Pebble", Qt::MatchStartsWith).value(0);
    ASSERT_NE(entry, nullptr);
    // The rectangle is in the viewport's coordinates, so the mouse events go to the viewport and
    // not to the list widget around it.
    QRect at = itemList()->visualItemRect(entry);
    QTest::mouseClick(itemList()->viewport(), Qt::LeftButton, {}, at.center());
    QTest::mouseDClick(itemList()->viewport(), Qt::LeftButton, {}, at.center());
    EXPECT_EQ(program().document().path(), dir.file("items/00000002.pro"));
    EXPECT_EQ(openWindow().result(), QDialog::Accepted);
    EXPECT_FALSE(openWindow().isVisible());
}

TEST_F(OpenWindowTest, AFolderThatIsNotThereSaysSo) {
    start();
    dirField()->setText(QString::fromStdString(dir.file("no such folder")));
    showAndList();
    openControl<QPushButton>("refreshButton")->click();
    settle();
    // The missing folder is told by a label inside the window. It must name the folder and must go
    // away once a listing finds an existing one.
    auto* missing = openControl<QLabel>("missingLabel");
    EXPECT_TRUE(missing->isVisible());
    EXPECT_TRUE(missing->text().contains("no such folder")) << missing->text().toStdString();
    dirField()->setText(QString::fromStdString(dir.file("items")));
    openControl<QPushButton>("refreshButton")->click();
    settle();
    EXPECT_FALSE(missing->isVisible());
}

TEST_F(OpenWindowTest, ASaveThatRenamesTheItemListsAgain) {
    item("00000001.pro", 0, 100);
    start();
    showAndList();
    itemList()->setCurrentRow(0);
    openControl<QPushButton>("openButton")->click();
    mainWindow().showOpenedItem(); // as the main window does when the window closes with OK
    // The later checks mean something only if no listing is already requested at this point.
    ASSERT_FALSE(openWindow().listingRequested());
    control("priceField")->setText("5");
    control<QPushButton>("saveButton")->click();
    EXPECT_FALSE(openWindow().listingRequested()); // the name did not change
    control("nameField")->setText("Shiny Wrench");
    control<QPushButton>("saveButton")->click();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    // The entries show names, so a changed name makes the list out of date where a changed price
    // did not. The request waits for the next showing.
    EXPECT_TRUE(openWindow().listingRequested());
    showAndList();
    EXPECT_EQ(entries(), QStringList{"Shiny Wrench - 00000001.pro"});
}

// Files the folder's items.lst leaves out are struck out and say why; the
// list's letter case does not count, and without a list nothing is marked.
TEST_F(OpenWindowTest, EntriesTheListLeavesOutAreStruckOut) {
    item("00000001.pro", 0, 100);
    item("00000002.pro", 0, 100);
    item("00000003.pro", 0, 100);
    // The list's own name and its first line are in another case than the files, and the second
    // line has text after the file name. Both files must still count as listed; only 00000003.pro
    // is left out.
    dir.write("items/ITEMS.LST", "00000001.PRO\r\n00000002.pro ; vest\r\n");
    start();
    setFileNamesOnly(true);
    showAndList();
    ASSERT_EQ(itemList()->count(), 3);
    for (int row = 0; row < 2; ++row) {
        EXPECT_FALSE(itemList()->item(row)->font().strikeOut()) << row;
        EXPECT_EQ(itemList()->item(row)->toolTip(), "") << row;
        EXPECT_EQ(entryDescription(itemList(), row), "") << row;
    }
    QListWidgetItem* unlisted = itemList()->item(2);
    EXPECT_EQ(unlisted->text(), "00000003.pro");
    EXPECT_TRUE(unlisted->font().strikeOut());
    // Italic is the separate mark for entries that come from a game archive, and this one is a
    // plain file.
    EXPECT_FALSE(unlisted->font().italic());
    EXPECT_EQ(unlisted->toolTip(), "Not in items.lst: the game will not load it");
    EXPECT_EQ(entryDescription(itemList(), 2), "Not in items.lst: the game will not load it");

    // Without a list there is nothing to be left out of. After Refresh the same third row must
    // lose its mark, tooltip and description.
    std::filesystem::remove(dir.file("items/ITEMS.LST"));
    openControl<QPushButton>("refreshButton")->click();
    settle();
    ASSERT_EQ(itemList()->count(), 3);
    EXPECT_FALSE(itemList()->item(2)->font().strikeOut());
    EXPECT_EQ(itemList()->item(2)->toolTip(), "");
    EXPECT_EQ(entryDescription(itemList(), 2), "");
    EXPECT_TRUE(errors.messages.isEmpty()) << noErrors();
}
