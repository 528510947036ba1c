/*
 * Drives the settings window through its own widgets and checks what closing it does to the stored
 * values, the derived file paths and the main window's lists. A test calls start(), edits the
 * directory fields, then shows the window modally with the closing action queued beforehand. Done
 * stores and applies the rows one after another in a fixed order, so a failing row leaves earlier
 * rows applied and later ones untouched. A second game folder with different texts makes a reload
 * visible. Stored values are read back from the settings file, not from the window.
 */
#include "UiFixture.h"

#include "common/FileIo.h"
#include "settings/HiveFileRegistry.h"
#include "ui/FolderChooser.h"

#include <QApplication>
#include <QCheckBox>
#include <QDir>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QTimer>
#include <QToolButton>

#include <fstream>
#include <optional>

using pw::ItemImage;
using pw::ui::TconfigWindow;

namespace {

// Object names for findChild, so they must match the widgets letter for letter. The order is not
// that of kDirValueNames: items.lst is sixth here and fourth there, so one index cannot serve both
// arrays.
const char* const kDirFieldNames[] = {
    "proItemDirField", "proCritDirField",  "proMiscDirField",  "protoMsgDirField",
    "statMsgDirField", "itemsLstDirField", "invenLstDirField", "critLstDirField",
};

// Value names of the eight directory rows, in the order Done stores them.
const char* const kDirValueNames[] = {
    "pro_item.msg Directory", "pro_Crit.msg Directory", "pro_Misc.msg Directory",
    "items.lst Directory",    "proto.msg Directory",    "stat.msg Directory",
    "inven.lst Directory",    "critters.lst Directory",
};

// Returns a copy of the texts, so a snapshot taken before Done still holds the old entries after
// the list is refilled. An empty list gives an empty result.
QStringList entries(QComboBox* list) {
    QStringList texts;
    for (int i = 0; i < list->count(); ++i)
        texts.append(list->itemText(i));
    return texts;
}

} // namespace

// Adds to the shared fixture the means to fill, show and close the settings window, and to look
// into the settings file behind it.
class ConfigWindowTest : public UiFixture {
  protected:
    TconfigWindow& config() { return windows().config; }

    // Uses EXPECT because ASSERT macros return without a value and do not compile in a function
    // that returns a pointer. The message carries the field name, since callers often look names
    // up in a loop.
    QLineEdit* dirField(const char* name) {
        auto* found = config().findChild<QLineEdit*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }

    // Changes the fields only. Nothing reaches the settings file or the program's paths until Done
    // is pressed.
    void pointAllAt(const std::string& folder) {
        for (const char* name : kDirFieldNames)
            dirField(name)->setText(QString::fromStdString(folder));
    }

    // Shows the window modally and runs `inside` while it is shown; `inside`
    // is expected to close it. Returns the window's result.
    int showAnd(const std::function<void()>& inside) {
        // Must be queued before exec(), which blocks until the window closes. The zero timer fires
        // once the modal event loop runs, while this function is still on the stack, so capturing
        // `inside` by reference is valid.
        QTimer::singleShot(0, &config(), [&] {
            inside();
            // Without this a window that `inside` failed to close would keep exec() running and
            // the test would hang; rejecting it turns that into a reported failure.
            if (config().isVisible()) {
                ADD_FAILURE() << "the window stayed open";
                config().reject();
            }
        });
        return config().exec();
    }

    // The result tells how the window closed, not whether the rows were applied: tests expect
    // Accepted even when a row fails, and look in errors.messages for the failure.
    int pressDone() {
        return showAnd([&] { config().findChild<QPushButton*>("doneButton")->click(); });
    }

    // A second game folder whose texts all differ from the start-up ones.
    std::string writeOtherGame(bool withStatMsg = true) {
        std::filesystem::create_directories(dir.file("other"));
        dir.write("other/pro_item.msg", "{100}{}{Other wrench}\r\n{101}{}{Other desc}\r\n");
        // Material n is message 100 + n and calibre n is message 300 + n. So 103 names material 3,
        // 307 names calibre 7, and 320 adds a calibre at index 20.
        dir.write("other/proto.msg", "{103}{}{Bronze}\r\n{300}{}{No calibre}\r\n"
                                     "{307}{}{Nine mm}\r\n{320}{}{Added by a mod}\r\n");
        // Leaving the file out makes Done fail at the stat.msg row. This does not delete a
        // stat.msg written by an earlier call, so a test that uses both forms has to clear the
        // folder in between.
        if (withStatMsg) {
            std::string stats;
            // Gives 38 messages whose text repeats their number, so a list entry shows which
            // message it came from: entry 0 reads "Other 100" and entry 37 reads "Other 137".
            for (int i = 100; i <= 137; ++i)
                stats += "{" + std::to_string(i) + "}{}{Other " + std::to_string(i) + "}\r\n";
            dir.write("other/stat.msg", stats);
        }
        dir.write("other/pro_crit.msg", "{500}{}{Other bolt}\r\n");
        dir.write("other/pro_misc.msg", "{500}{}{Other spark}\r\n");
        // The three .lst files have 4, 2 and 5 lines, so a list's count alone shows which of them
        // filled it.
        dir.write("other/items.lst", "o-ground0\r\no-ground1\r\no-ground2\r\no-ground3\r\n");
        dir.write("other/inven.lst", "o-inv0\r\no-inv1\r\n");
        dir.write("other/critters.lst", "o-crit0\r\no-crit1\r\no-crit2\r\no-crit3\r\no-crit4\r\n");
        return dir.file("other");
    }

    // What the settings key holds for the option.
    std::optional<std::uint32_t> storedOption() {
        // Opens a registry of its own on the settings file, so the answer comes from disk and not
        // from the window's check box. An absent value gives nullopt, which tests must tell apart
        // from a stored 0.
        pw::HiveFileRegistry registry(pw::defaultHivePath());
        pw::OpenRegistryKey key(registry);
        if (!registry.valueExists("Only List FileNames"))
            return std::nullopt;
        return registry.readDword("Only List FileNames");
    }

    // A weapon with text ID 100, material 3, calibre 7, ground picture 2 and weight -7.
    void openWeapon() {
        // In putInt the value comes before its offset: weight -7 goes to offset 44 of the header,
        // calibre 7 to offset 109 of the weapon area. The numbers pick texts that differ between
        // the two game folders, such as "Other wrench" for text ID 100 after Done.
        openItem(3, [](ItemImage& i) {
            i.putInt(pw::Area::Header, 100, 4, -1);
            i.putInt(pw::Area::Header, 2, 8, -1);
            i.putInt(pw::Area::Header, 3, 36, -1);
            i.putInt(pw::Area::Header, -7, 44, -1);
            i.putInt(pw::Area::Weapon, 7, 109, -1);
        });
    }
};

TEST_F(ConfigWindowTest, DoneWithNoItemOpenStoresEveryRowAndReloadsEveryList) {
    start();
    // Pages are otherwise built when an item of their kind is opened. With no item open, the
    // calibre, stat and looks lists used below need this call first.
    mainWindow().buildEveryPage();
    const QStringList calibres = entries(list("ammoTypeList"));
    const std::string other = writeOtherGame();
    pointAllAt(other);
    config().setFileNamesOnly(true);

    EXPECT_EQ(pressDone(), QDialog::Accepted);

    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(storedOption(), 1u);
    for (const char* name : kDirValueNames)
        EXPECT_EQ(storedText(name), other) << name;
    // Folders typed into the rows do not say where the items are, so the value has to be absent,
    // not merely unchanged.
    EXPECT_EQ(storedText("Default Open Directory"), std::nullopt);
    const pw::TextFilePaths& paths = program().paths();
    EXPECT_EQ(paths.proItemMsgFile, pw::joinPath(other, "pro_item.msg"));
    EXPECT_EQ(paths.proCritMsgFile, pw::joinPath(other, "pro_Crit.msg"));
    EXPECT_EQ(paths.proMiscMsgFile, pw::joinPath(other, "pro_Misc.msg"));
    EXPECT_EQ(paths.protoMsgFile, pw::joinPath(other, "proto.msg"));
    EXPECT_EQ(paths.statMsgFile, pw::joinPath(other, "stat.msg"));
    EXPECT_EQ(paths.itemsLstFile, pw::joinPath(other, "items.lst"));
    EXPECT_EQ(paths.invenLstFile, pw::joinPath(other, "inven.lst"));
    EXPECT_EQ(paths.critLstFile, pw::joinPath(other, "critters.lst"));

    EXPECT_EQ(entries(list("groundArtList")),
              (QStringList{"o-ground0", "o-ground1", "o-ground2", "o-ground3"}));
    EXPECT_EQ(entries(list("invenArtList")), (QStringList{"o-inv0", "o-inv1"}));
    EXPECT_EQ(list("maleLooksList")->count(), 5);
    EXPECT_EQ(entries(list("femaleLooksList")), entries(list("maleLooksList")));
    // The first stat list has one entry more than the other two: indices 0 to 37 come from
    // messages 100 to 137, and index 38 is the extra entry checked below.
    EXPECT_EQ(list("statList1")->count(), 39);
    EXPECT_EQ(list("statList1")->itemText(0), "Other 100");
    EXPECT_EQ(list("statList1")->itemText(38), "Min value of stat 2");
    EXPECT_EQ(list("statList2")->count(), 38);
    EXPECT_EQ(list("statList3")->itemText(37), "Other 137");
    // Refilling a list must not select its first entry when there is no item whose picture it
    // could stand for.
    EXPECT_EQ(list("groundArtList")->currentIndex(), -1);
    EXPECT_EQ(program().texts().textLines.size(), 2u);
    // The calibres too, from the new proto.msg: entries 0 and 7, and the
    // one its mod adds after the game's 19.
    EXPECT_EQ(list("ammoTypeList")->count(), 21);
    // Message 320 lands at index 320 - 300 = 20, so the list has 21 entries although the new file
    // names just three calibres.
    EXPECT_EQ(list("ammoTypeList")->itemText(20), "Added by a mod");
    EXPECT_EQ(list("ammoTypeList")->itemText(0), "No calibre");
    EXPECT_EQ(list("ammoTypeList")->itemText(7), "Nine mm");
    EXPECT_NE(entries(list("ammoTypeList")), calibres);

    // Nothing was open, so nothing is shown.
    EXPECT_EQ(text("itemIDfield"), "0");
    EXPECT_FALSE(control<QTabWidget>("mainPages")->isEnabled());

    // A Done that changes only the check box still stores every row and reloads the lists.
    dir.write("other/items.lst", "edited0\r\n");
    // The folders in the fields are the same as at the previous Done, and only the content of
    // items.lst has changed. Seeing "edited0" afterwards shows that Done rereads the files even
    // when no row was edited.
    config().setFileNamesOnly(false);
    EXPECT_EQ(pressDone(), QDialog::Accepted);
    EXPECT_EQ(storedOption(), 0u);
    for (const char* name : kDirValueNames)
        EXPECT_EQ(storedText(name), other) << name;
    EXPECT_EQ(entries(list("groundArtList")), QStringList{"edited0"});
    EXPECT_EQ(list("ammoTypeList")->itemText(7), "Nine mm");
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// Follows an open item through Done: the question about unsaved edits comes first, then the lists
// and texts are read again, and the fields are filled from the image.
TEST_F(ConfigWindowTest, DoneWithAnItemOpenShowsItAgainFromTheImageWithTheNewNames) {
    start();
    openWeapon();
    const std::string other = writeOtherGame();
    // Unsaved edits in the main window, which the image does not hold.
    pw::ui::setFieldText(control("weightField"), "99");
    pw::ui::setFieldText(control("nameField"), "Edited");
    // Entry 0 differs from the 2 held in the image, so the later check can tell a refilled
    // selection from one that was left alone.
    list("groundArtList")->setCurrentIndex(0);
    // Only two of the eight rows move. The others keep the start-up folder, which is why the
    // material name further down still comes from the old proto.msg.
    dirField("proItemDirField")->setText(QString::fromStdString(other));
    dirField("itemsLstDirField")->setText(QString::fromStdString(other));

    // Has to be set before Done is pressed, because the question is asked while pressDone() is
    // still running.
    answer = pw::ui::SaveAnswer::Discard;
    EXPECT_EQ(pressDone(), QDialog::Accepted);

    EXPECT_EQ(questions, QStringList{"Save changes to 00000003.pro?"});
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(text("weightField"), "-7");
    EXPECT_EQ(text("nameField"), "Other wrench");
    EXPECT_EQ(control<QPlainTextEdit>("descField")->toPlainText(), "Other desc");
    // The remembered name has to follow the shown one. Left at the start-up text, it would differ
    // from a name field that nobody has edited since.
    EXPECT_EQ(program().texts().oldName, "Other wrench");
    // The image's picture number 2 wins over the entry 0 chosen by hand, and it now points into
    // the new items.lst, hence "o-ground2".
    EXPECT_EQ(list("groundArtList")->currentIndex(), 2);
    EXPECT_EQ(list("groundArtList")->currentText(), "o-ground2");
    EXPECT_EQ(text("materialNameField"), "Copper"); // proto.msg stayed where it was
    EXPECT_TRUE(control<QTabWidget>("mainPages")->isEnabled());
}

TEST_F(ConfigWindowTest, MovingProtoMsgRefillsTheCalibreListAndNamesFollowTheNewFile) {
    start();
    mainWindow().buildEveryPage();
    openWeapon();
    const QStringList calibres = entries(list("ammoTypeList"));
    // value() returns an empty text when the list has fewer than eight entries, so a short list
    // fails here instead of reading out of range. The test stops at once, since the later
    // comparison needs a known old name.
    ASSERT_EQ(calibres.value(7), "Seven mm");
    const std::string other = writeOtherGame();
    // Moves proto.msg alone. That one file feeds both the material names and the calibres, so both
    // have to change together.
    dirField("protoMsgDirField")->setText(QString::fromStdString(other));

    EXPECT_EQ(pressDone(), QDialog::Accepted);

    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(program().paths().protoMsgFile, pw::joinPath(other, "proto.msg"));
    EXPECT_EQ(list("ammoTypeList")->itemText(7), "Nine mm");
    EXPECT_NE(entries(list("ammoTypeList")), calibres);
    EXPECT_EQ(text("materialNameField"), "Bronze");
    EXPECT_EQ(text("ammoTypeNameFIeld"), "Nine mm");
}

// Done works through the rows in the order of kDirValueNames, and stat.msg is the sixth. Five rows
// are complete by then, the sixth is stored but cannot be read, and inven.lst, critters.lst and
// the line buffer are not reached.
TEST_F(ConfigWindowTest, UnreadableStatMsgEndsDoneAtTheStatLists) {
    start();
    mainWindow().buildEveryPage();
    openWeapon();
    // A copy, not a reference: the program's own paths change during Done, and the old ones are
    // compared afterwards.
    const pw::TextFilePaths before = program().paths();
    const QStringList inven = entries(list("invenArtList"));
    const QStringList looks = entries(list("maleLooksList"));
    const QStringList stats = entries(list("statList2"));
    const std::size_t lines = program().texts().textLines.size();
    const std::string other = writeOtherGame(/*withStatMsg=*/false);
    pointAllAt(other);
    pw::ui::setFieldText(control("weightField"), "99");

    answer = pw::ui::SaveAnswer::Discard;
    // Done still closes the window as accepted; the failure shows up as the single error message.
    EXPECT_EQ(pressDone(), QDialog::Accepted);

    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages[0].contains("File not found")) << errors.messages[0].toStdString();
    // Done up to the failing row...
    EXPECT_EQ(storedText("stat.msg Directory"), other);
    // The row's value and path are set before the file is read, so they already name the new
    // folder although the read failed.
    EXPECT_EQ(program().paths().statMsgFile, pw::joinPath(other, "stat.msg"));
    EXPECT_EQ(list("groundArtList")->count(), 4);
    // The first list is emptied before the read fails, while the other two are not yet touched.
    // Both are compared with the one snapshot because they hold the same texts.
    EXPECT_EQ(list("statList1")->count(), 0);
    EXPECT_EQ(entries(list("statList2")), stats);
    EXPECT_EQ(entries(list("statList3")), stats);
    // ...and nothing after it.
    EXPECT_EQ(storedText("inven.lst Directory"), std::nullopt);
    EXPECT_EQ(program().paths().invenLstFile, before.invenLstFile);
    EXPECT_EQ(program().paths().critLstFile, before.critLstFile);
    EXPECT_EQ(entries(list("invenArtList")), inven);
    EXPECT_EQ(entries(list("maleLooksList")), looks);
    EXPECT_EQ(entries(list("femaleLooksList")), looks);
    // The line buffer is reloaded last, after the list rows, so it still has its start-up size
    // here.
    EXPECT_EQ(program().texts().textLines.size(), lines);
    // The discarded edit is gone from the record, and so from the window.
    EXPECT_EQ(text("weightField"), "-7");
}

// A kind's page built after Done shows the lists as Done read them; where
// Done stopped at an unreadable stat.msg, as a page built before would: the
// first stat list empty, the others as they were, and the rows after it
// (the looks) as they were.
TEST_F(ConfigWindowTest, APageBuiltAfterDoneShowsTheListsDoneRead) {
    for (bool withStatMsg : {true, false}) {
        SCOPED_TRACE(withStatMsg ? "stat.msg read" : "stat.msg missing");
        // A settings file left by the first pass would make the second start with the other folder
        // already in use, and "Stat 100" and "crit0" would not be there to find.
        std::filesystem::remove(pw::defaultHivePath());
        // The first pass writes a stat.msg, which would otherwise still be there in the pass that
        // needs it missing.
        std::filesystem::remove_all(dir.file("other"));
        start();
        pointAllAt(writeOtherGame(withStatMsg));
        EXPECT_EQ(pressDone(), QDialog::Accepted);
        EXPECT_EQ(errors.messages.size(), withStatMsg ? 0 : 1);
        // Drops the message Done was expected to give, so the check at the end covers only the
        // building of the pages.
        errors.messages.clear();

        openItem(2, [](ItemImage&) {});
        EXPECT_EQ(list("statList1")->count(), withStatMsg ? 39 : 0);
        EXPECT_EQ(list("statList2")->itemText(0), withStatMsg ? "Other 100" : "Stat 100");
        EXPECT_EQ(list("statList3")->count(), 38);
        openItem(4, [](ItemImage&) {});
        // Holds in both passes because proto.msg comes before stat.msg in the order of rows and
        // has been read when Done stops.
        EXPECT_EQ(list("ammoTypeList")->itemText(7), "Nine mm");
        openItem(0, [](ItemImage&) {});
        EXPECT_EQ(list("maleLooksList")->itemText(0), withStatMsg ? "o-crit0" : "crit0");
        EXPECT_EQ(entries(list("femaleLooksList")), entries(list("maleLooksList")));
        EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
        // Ends this run of the program, so the next pass starts a new one that reads the changed
        // files.
        stop();
    }
}

TEST_F(ConfigWindowTest, CancelEscapeAndTheCloseBoxStoreNothingAndKeepTheEdits) {
    start();
    const pw::TextFilePaths before = program().paths();
    const QStringList ground = entries(list("groundArtList"));
    const std::string other = writeOtherGame();
    struct Way {
        const char* name;
        std::function<void(TconfigWindow&)> close;
    };
    const Way ways[] = {
        {"cancel", [](TconfigWindow& w) { w.findChild<QPushButton*>("cancelButton")->click(); }},
        {"escape", [](TconfigWindow& w) { QTest::keyClick(&w, Qt::Key_Escape); }},
        {"close box", [](TconfigWindow& w) { w.close(); }},
    };
    // Flips at the start of each pass, giving true, false, true. Each pass so leaves the box in a
    // state the previous one did not, and a value left over from before cannot pass for the new
    // one.
    bool checked = false;
    for (const auto& way : ways) {
        SCOPED_TRACE(way.name);
        // Ends in the name of the way of closing, so every pass has a text of its own. The folder
        // does not exist, which does not matter because nothing reads it.
        const QString edited = QString::fromStdString(other) + "/" + way.name;
        checked = !checked;
        EXPECT_EQ(showAnd([&] {
                      dirField("statMsgDirField")->setText(edited);
                      dirField("itemsLstDirField")->setText(QString::fromStdString(other));
                      config().setFileNamesOnly(checked);
                      way.close(config());
                  }),
                  QDialog::Rejected);

        QString shown;
        // Starts as the opposite of the expected state, so the check fails if the lambda never
        // runs.
        bool shownChecked = !checked;
        showAnd([&] {
            shown = dirField("statMsgDirField")->text();
            shownChecked = config().fileNamesOnly();
            config().reject();
        });
        // Closing without Done discards nothing in the window: the typed text and the check box
        // are still there when it is shown again, although neither was stored.
        EXPECT_EQ(shown, edited);
        EXPECT_EQ(shownChecked, checked);
        // Stricter than comparing values: the settings file must not even have been created, so
        // neither the start nor the cancelled window may write to it.
        EXPECT_FALSE(std::filesystem::exists(pw::defaultHivePath()));
        EXPECT_EQ(program().paths().statMsgFile, before.statMsgFile);
        EXPECT_EQ(program().paths().itemsLstFile, before.itemsLstFile);
        EXPECT_EQ(entries(list("groundArtList")), ground);
    }
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

TEST_F(ConfigWindowTest, EmptyFieldsStoreEmptyTextsAndDerivePathsFromTheRoot) {
    start();
    mainWindow().buildEveryPage();
    dirField("proItemDirField")->clear();
    dirField("proCritDirField")->clear();

    EXPECT_EQ(pressDone(), QDialog::Accepted);

    EXPECT_EQ(storedText("pro_item.msg Directory"), "");
    EXPECT_EQ(storedText("pro_Crit.msg Directory"), "");
    EXPECT_EQ(program().paths().proItemMsgFile, pw::joinPath("", "pro_item.msg"));
    EXPECT_EQ(program().paths().proCritMsgFile, pw::joinPath("", "pro_Crit.msg"));
    // The rows read from files still point at the game folder and reload.
    EXPECT_EQ(storedText("critters.lst Directory"), dir.file("files"));
    // The start-up critters.lst has three lines and the one in the other folder five, so 3 shows
    // the list came from the unchanged folder.
    EXPECT_EQ(list("maleLooksList")->count(), 3);
    // Reloading the line buffer from the root is the last step and may fail there.
    if (!std::filesystem::exists("/pro_item.msg")) {
        EXPECT_EQ(errors.messages.size(), 1);
    }
}

// The check box option is the first thing Done stores. When that write fails, no row is reached,
// so paths, lists and the file's bytes have to be exactly as before.
TEST_F(ConfigWindowTest, HiveFileThatCannotBeWrittenFailsAtTheOptionAndChangesNothingElse) {
    struct Case {
        const char* name;
        std::function<void(const std::string& hive)> spoil;
    };
    const Case cases[] = {
        {"read-only",
         [](const std::string& hive) {
             pw::HiveFileRegistry registry(hive);
             pw::OpenRegistryKey key(registry);
             // The value has to be written before the permissions are taken away; afterwards the
             // file could no longer be changed here either.
             registry.writeDword("Only List FileNames", 0);
             std::filesystem::permissions(hive, std::filesystem::perms::owner_read |
                                                    std::filesystem::perms::group_read |
                                                    std::filesystem::perms::others_read);
         }},
        {"not a registry export",
         [](const std::string& hive) { std::ofstream(hive, std::ios::binary) << "junk\n"; }},
    };
    const std::string hive = pw::defaultHivePath();
    // An ofstream does not create missing folders, so without this the junk file would silently
    // not be written.
    std::filesystem::create_directories(std::filesystem::path(hive).parent_path());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        errors.messages.clear();
        std::filesystem::remove(hive);
        writeGameFiles();
        // Comes before start(), so the program meets the spoiled file from the beginning and not
        // just at Done.
        c.spoil(hive);
        const std::string hiveBytes = TempDir::read(hive);
        start();
        const pw::TextFilePaths before = program().paths();
        const QStringList ground = entries(list("groundArtList"));
        const std::string other = writeOtherGame();
        pointAllAt(other);
        config().setFileNamesOnly(true);
        gameFile("items.lst", "changed.frm\r\n"); // a reload would show

        EXPECT_EQ(pressDone(), QDialog::Accepted);

        EXPECT_EQ(errors.messages, QStringList{"Failed to set data for 'Only List FileNames'"});
        EXPECT_EQ(TempDir::read(hive), hiveBytes);
        EXPECT_EQ(program().paths().proItemMsgFile, before.proItemMsgFile);
        EXPECT_EQ(program().paths().itemsLstFile, before.itemsLstFile);
        EXPECT_EQ(program().paths().critLstFile, before.critLstFile);
        EXPECT_EQ(entries(list("groundArtList")), ground);
        // Gives the write permission back because deleting a read-only file can fail on Windows,
        // and the next pass removes this one. With `add` the read permissions stay as they are.
        std::filesystem::permissions(hive, std::filesystem::perms::owner_write,
                                     std::filesystem::perm_options::add);
    }
}

TEST_F(ConfigWindowTest, BrowseReplacesOnlyItsOwnFieldAndCancelledBrowseLeavesIt) {
    start();
    const pw::TextFilePaths before = program().paths();
    // Ties each button to its handler and its field. The button names follow no common pattern, so
    // the pairing cannot be derived and has to be listed.
    struct Row {
        const char* button;
        void (TconfigWindow::*handler)();
        const char* field;
    };
    const Row rows[] = {
        {"proItemBrowse", &TconfigWindow::_browseProItem, "proItemDirField"},
        {"proCritButton", &TconfigWindow::_browseProCrit, "proCritDirField"},
        {"proMiscButton", &TconfigWindow::_browseProMisc, "proMiscDirField"},
        {"protoMsgBrowse", &TconfigWindow::_browseProtoMsg, "protoMsgDirField"},
        {"statMsgButton", &TconfigWindow::_browseStatMsg, "statMsgDirField"},
        {"itemLstBrowse", &TconfigWindow::_browseItemsLst, "itemsLstDirField"},
        {"SpeedButton1", &TconfigWindow::_browseInvLst, "invenLstDirField"},
        {"SpeedButton2", &TconfigWindow::_browseCritLst, "critLstDirField"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.field);
        QStringList others;
        for (const char* name : kDirFieldNames)
            if (std::string(name) != row.field)
                others.append(dirField(name)->text());

        // Contains the field's name, so no two rows get the same folder and a handler that writes
        // to the wrong field is noticed.
        const QString picked = QString::fromStdString(dir.file(std::string("picked/") + row.field));
        pw::ui::setNextFolderAnswer(picked);
        config().findChild<QToolButton*>(row.button)->click();
        EXPECT_EQ(dirField(row.field)->text(), picked);

        // The picked folder is answered through the button and the cancelled one by calling the
        // handler directly, so both routes are used for each row.
        pw::ui::setNextFolderAnswer(std::nullopt);
        (config().*row.handler)();
        EXPECT_EQ(dirField(row.field)->text(), picked);

        QStringList othersAfter;
        for (const char* name : kDirFieldNames)
            if (std::string(name) != row.field)
                othersAfter.append(dirField(name)->text());
        EXPECT_EQ(othersAfter, others);
    }
    EXPECT_FALSE(std::filesystem::exists(pw::defaultHivePath()));
    EXPECT_EQ(program().paths().proItemMsgFile, before.proItemMsgFile);
    EXPECT_EQ(program().paths().critLstFile, before.critLstFile);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// A path that does not exist is climbed until a folder is found: "files/gone/deeper" has neither
// of its last two parts and gives "files". A relative path with no existing part ends at the
// current folder, as an empty field does.
TEST_F(ConfigWindowTest, BrowseOpensOnTheNearestExistingFolder) {
    const QString files = QString::fromStdString(dir.file("files"));
    const std::pair<QString, QString> cases[] = {
        {files, files},
        {files + "/gone/deeper", files},
        {files + "/items.lst", files}, // a file, not a folder
        {"", QDir::currentPath()},
        {"gone/deeper", QDir::currentPath()},
    };
    for (const auto& [field, opens] : cases) {
        SCOPED_TRACE(field.toStdString());
        // The folder dialog takes either separator.
        EXPECT_EQ(QDir::fromNativeSeparators(pw::ui::browseStartFolder(field)),
                  QDir::fromNativeSeparators(opens));
    }
}

TEST_F(ConfigWindowTest, KeyboardOrderAndThePageLastChosen) {
    start();
    QStringList order;
    QWidget* first = dirField("proItemDirField");
    // The focus chain is a ring through the window's widgets, so the walk ends when it comes back
    // to `first`. Widgets other than line edits are skipped, and `first` itself is added
    // afterwards.
    for (QWidget* w = first->nextInFocusChain(); w && w != first; w = w->nextInFocusChain())
        if (qobject_cast<QLineEdit*>(w))
            order.append(w->objectName());
    order.prepend(first->objectName());
    EXPECT_EQ(order, (QStringList{"proItemDirField", "proCritDirField", "proMiscDirField",
                                  "protoMsgDirField", "itemsLstDirField", "invenLstDirField",
                                  "critLstDirField", "statMsgDirField"}));

    auto* pages = config().findChild<QTabWidget*>("configPages");
    // -1 is not the index of a page, so a lambda that did not run cannot look like a correct
    // result.
    int firstShown = -1, nextShown = -1;
    showAnd([&] {
        firstShown = pages->currentIndex();
        pages->setCurrentIndex(1);
        config().reject();
    });
    showAnd([&] {
        nextShown = pages->currentIndex();
        config().reject();
    });
    EXPECT_EQ(firstShown, 0);
    EXPECT_EQ(nextShown, 1);
}

// "Game folder..." on a data folder (no layers there) fills every row whose
// file is found, ignoring case, and names the others; nothing is stored before
// Done, and Done also points the open window at the items and refills the
// calibre list.
// Enter presses the button that has the focus, not Done.
TEST_F(ConfigWindowTest, EnterOnAFocusedButtonPressesThatButton) {
    start();
    bool stayedOpen = false;
    pw::ui::setNextFolderAnswer(std::nullopt); // the folder chooser cancelled
    QTimer::singleShot(0, &config(), [&] {
        auto* gameFolder = config().findChild<QPushButton*>("gameFolderButton");
        // Keyboard focus takes effect only in the active window, so the window is activated before
        // the button gets the focus.
        QApplication::setActiveWindow(&config());
        gameFolder->setFocus(Qt::TabFocusReason);
        QTest::keyClick(gameFolder, Qt::Key_Return);
        // Read before reject(), which hides the window. Had Enter reached Done instead, the window
        // would already be closed at this point.
        stayedOpen = config().isVisible();
        config().reject();
    });
    EXPECT_EQ(config().exec(), QDialog::Rejected);
    EXPECT_TRUE(stayedOpen);
    EXPECT_EQ(storedText("pro_item.msg Directory"), std::nullopt);
}

TEST_F(ConfigWindowTest, GameFolderFillsTheRowsFoundAndDoneTakesThem) {
    for (const char* file : {"PRO_ITEM.MSG", "pro_crit.msg", "Proto.msg", "STAT.MSG"})
        dir.write(std::string("files/") + file, ""); // replaced below
    // The folders and the copied files are in upper case, so the rows are found only if the search
    // ignores case.
    const std::string text = dir.file("game/DATA/TEXT/ENGLISH/GAME");
    std::filesystem::create_directories(text);
    std::filesystem::create_directories(dir.file("game/DATA/ART/ITEMS"));
    std::filesystem::create_directories(dir.file("game/DATA/PROTO/ITEMS"));
    writeOtherGame();
    for (const char* file : {"pro_item.msg", "pro_crit.msg", "proto.msg", "stat.msg"})
        std::filesystem::copy_file(dir.file(std::string("other/") + file),
                                   text + "/" + QString::fromLatin1(file).toUpper().toStdString());
    std::filesystem::copy_file(dir.file("other/items.lst"),
                               dir.file("game/DATA/ART/ITEMS/ITEMS.LST"));
    writeGameFiles();
    start();
    mainWindow().buildEveryPage();
    const QString before = dirField("proMiscDirField")->text();

    pw::ui::setNextFolderAnswer(QString::fromStdString(dir.file("game/DATA")));
    showAnd([&] {
        config().findChild<QPushButton*>("gameFolderButton")->click();
        // Checked between the two clicks: the fields are filled by now, but the settings file must
        // still lack the value.
        EXPECT_EQ(storedText("pro_item.msg Directory"), std::nullopt); // not before Done
        config().findChild<QPushButton*>("doneButton")->click();
    });

    ASSERT_EQ(errors.messages.size(), 1);
    // Names the three files that were not copied into the game folder, in the order in which Done
    // stores the rows.
    EXPECT_EQ(errors.messages[0], "Not found in \"" +
                                      QString::fromStdString(dir.file("game/DATA")) +
                                      "\": pro_Misc.msg, inven.lst, critters.lst. Their folders "
                                      "are as they were");
    for (const char* row :
         {"proItemDirField", "proCritDirField", "protoMsgDirField", "statMsgDirField"})
        EXPECT_EQ(dirField(row)->text().toStdString(), text) << row;
    EXPECT_EQ(dirField("itemsLstDirField")->text().toStdString(), dir.file("game/DATA/ART/ITEMS"));
    EXPECT_EQ(dirField("proMiscDirField")->text(), before);
    EXPECT_EQ(storedText("pro_item.msg Directory"), text);
    // The item folder was not typed anywhere; it is found under the chosen game folder and handed
    // to the open window, which then has to request a new listing.
    EXPECT_EQ(windows().open.directory().toStdString(), dir.file("game/DATA/PROTO/ITEMS"));
    EXPECT_TRUE(windows().open.listingRequested());
    EXPECT_EQ(list("ammoTypeList")->itemText(7), "Nine mm"); // refilled from the new proto.msg
    EXPECT_EQ(list("groundArtList")->itemText(3), "o-ground3");
}
