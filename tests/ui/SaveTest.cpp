/*
 * Drives the Save button of the main window and checks what lands on disk in two files, the item's
 * .pro file and pro_item.msg with its name and description. The usual path is to build a patterned
 * item file, open it, change controls by name, click Save and read the files back. Offsets in
 * these tests count from the start of the item file, whose numbers have their high byte first.
 * Error boxes collect in errors.messages, which lives through a whole test, so loops that expect a
 * certain box clear it before saving.
 */
#include "UiFixture.h"
#include "support/MessageFileCases.h"

#include "item/FieldCodec.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QTabWidget>

#include <cstdint>
#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

using pw::ItemImage;

namespace {

// Indexed by kind code, so the order is part of the meaning. The block starts at offset 57: a
// weapon file takes 57 + 65 = 122 bytes, and its last byte, 121, is the one the fire sound test
// reads.
constexpr std::size_t kBlockSizes[] = {72, 8, 68, 65, 24}; // armor, container, drug, weapon, ammo
const std::string kTail = "xyz"; // bytes behind the part the editor handles

// Stores the high byte first: 100 becomes 0, 0, 0, 100 and 0x42000005 becomes 42 00 00 05. The
// four bytes from offset on must already exist, as the string is not grown.
void put32(std::string& bytes, int offset, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[static_cast<std::size_t>(offset + i)] = static_cast<char>(value >> (24 - 8 * i));
}

// A whole item file of kind code `kind` whose bytes all differ from their
// neighbours, so that a byte moved, lost or rewritten shows.
std::string patternItem(int kind) {
    // Kinds from 5 up get no block, which also keeps codes such as 6 and 9 from indexing past the
    // table.
    std::size_t size = 57 + (kind < 5 ? kBlockSizes[kind] : 0);
    std::string bytes(size, '\0');
    // Each byte is 37 more than the one before, modulo 256, so byte 26 is 26 * 37 + 11 = 973, kept
    // as 0xCD. Tests rely on such values without setting them.
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 37 + 11);
    bytes[0] = 0; // an item's type
    bytes[35] = static_cast<char>(kind);
    // This follows the pattern loop, which would otherwise overwrite it. The name is entry 100 and
    // the description entry 101.
    put32(bytes, 4, 100); // the text ID whose lines the test files hold
    return bytes + kTail;
}

// Gives the bytes as 0 to 255, so that a stored 0xFF compares equal to 255 and not to -1. A file
// cut short makes at() throw, which fails the test instead of reading past the end.
std::vector<int> bytesAt(const std::string& file, int offset, int count) {
    std::vector<int> bytes;
    for (int i = 0; i < count; ++i)
        bytes.push_back(static_cast<unsigned char>(file.at(static_cast<std::size_t>(offset + i))));
    return bytes;
}

} // namespace

// Adds to the shared fixture the steps the save tests repeat. Controls are reached by object name,
// so renaming one in the window breaks the tests that use it.
class SaveTest : public UiFixture {
  protected:
    // Writes the file as given, then opens and shows it as the open window does.
    std::string openBytes(const std::string& bytes) {
        // Every call writes the same file name, so a loop replaces the item of its previous round.
        // The file must therefore be writable again before the next call.
        std::string path = dir.write("items/00000003.pro", bytes);
        program().openItem(path);
        pw::ui::guard([&] { mainWindow().showOpenedItem(); });
        return path;
    }

    // Sets a field's text, or picks the entry numbered by `value` in a list.
    void edit(const char* name, const QString& value) {
        // A list is looked for first, and there the value is a row number, not the number stored:
        // row 38 of statList1 stores -2. Text that is no number would pick row 0, since toInt()
        // then gives 0.
        if (auto* l = mainWindow().findChild<QComboBox*>(QString::fromLatin1(name)))
            l->setCurrentIndex(value.toInt());
        else
            control(name)->setText(value);
    }

    // The click runs its handlers before it returns, so the files can be checked right after. A
    // disabled button would ignore it.
    void save() { control<QPushButton>("saveButton")->click(); }
    std::string itemMessages() { return TempDir::read(dir.file("files/pro_item.msg")); }
};

// Opening and saving without an edit must not normalise anything: unusual numbers, the unhandled
// tail and the text file all come back byte for byte.
TEST_F(SaveTest, UnchangedSaveGivesBackTheFile) {
    start();
    const std::string messages = itemMessages();
    struct Variant {
        const char* name;
        bool listsShowEntries;
        // A plain function pointer is enough because the lambdas below capture nothing. It runs
        // over the finished pattern and replaces only the bytes that matter for the kind.
        void (*fill)(std::string&, int kind);
    };
    const Variant variants[] = {
        {"lists on entries", true,
         [](std::string& b, int kind) {
             put32(b, 8, 2);
             // The high byte 0x42 differs from the 7 that picking a row of invenArtList writes. A
             // save that rebuilt the number from the row shown would turn it into 07 00 00 05.
             put32(b, 52, 0x42000005);
             if (kind == 0) {
                 put32(b, 121, 0x33000002);
                 put32(b, 125, 0);
             } else if (kind == 2) {
                 // -2 is what row 38 of the first stat list stores, so the way from number to row
                 // and back is covered as well.
                 put32(b, 57, static_cast<std::uint32_t>(-2));
                 put32(b, 61, 5);
                 put32(b, 65, 37);
             } else if (kind == 3) {
                 b[27] = 0x15; // primary Throw, secondary Punch: never reordered
                 b[60] = 7;
             } else if (kind == 4) {
                 put32(b, 57, 18);
             }
         }},
        {"lists on no entry", false,
         [](std::string& b, int kind) {
             put32(b, 8, 0xFFFFFFFF);
             put32(b, 52, 0xFFFFFFFF);
             if (kind == 0) {
                 put32(b, 121, 0xFFFFFFFF);
                 put32(b, 125, 7);
             } else if (kind == 2) {
                 // Here 38 is the stored number, not the row. Treating it as row 38 would write -2
                 // in its place.
                 put32(b, 57, 38);
                 put32(b, 61, static_cast<std::uint32_t>(-2));
                 put32(b, 65, 1000);
             } else if (kind == 3) {
                 b[27] = static_cast<char>(0xA9);
                 b[60] = static_cast<char>(200);
             } else if (kind == 4) {
                 put32(b, 57, 19);
             }
         }},
    };
    for (const auto& v : variants) {
        // Kinds 0 to 4 have a block of their own; 5, 6 and 9 end after the common 57 bytes and the
        // tail.
        for (int kind : {0, 1, 2, 3, 4, 5, 6, 9}) {
            SCOPED_TRACE(std::string(v.name) + ", kind " + std::to_string(kind));
            std::string original = patternItem(kind);
            v.fill(original, kind);
            std::string path = openBytes(original);
            save();
            EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
            // Cleared so that a box from one round does not fail the rounds after it.
            errors.messages.clear();

            // A category byte of the mod's own stays: nothing changed its number.
            EXPECT_EQ(TempDir::read(path), original);
            EXPECT_EQ(itemMessages(), messages);
        }
    }
}

// A flag ticked on the flags page changes its one bit; a looks number the
// list has no entry for is shown and kept whole.
TEST_F(SaveTest, AFlagTickedChangesOnlyItsBit) {
    start();
    const std::string original = patternItem(3);
    std::string path = openBytes(original);
    // The pattern puts 0x48, 0x6D, 0x92 and 0xB7 here. The placeholder must show the number made
    // of all four, not just the low byte that picking a row is checked by.
    const QString looks = QString::number(pw::bytesToInt(
        static_cast<std::uint8_t>(original[57]), static_cast<std::uint8_t>(original[58]),
        static_cast<std::uint8_t>(original[59]), static_cast<std::uint8_t>(original[60])));
    EXPECT_EQ(mainWindow().findChild<QComboBox*>("looksList")->placeholderText(), looks);
    auto* twoHanded = mainWindow().findChild<QCheckBox*>("twoHandedBox");
    ASSERT_NE(twoHanded, nullptr);
    // Byte 26 is 0xCD, in which bit 0x02 is clear, so the box starts unticked and the click sets
    // the bit.
    EXPECT_EQ(twoHanded->isChecked(), (original[26] & 0x02) != 0);
    EXPECT_FALSE(mainWindow().isWindowModified());
    twoHanded->click();
    EXPECT_TRUE(mainWindow().isWindowModified());
    save();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    std::string expected = original;
    // Turns 0xCD into 0xCF and leaves the other bits alone; the comparison with the whole file
    // then shows that no other byte moved.
    expected[26] = static_cast<char>(expected[26] ^ 0x02);
    EXPECT_EQ(TempDir::read(path), expected);
    // The window says what it wrote where, without a box.
    EXPECT_TRUE(mainWindow()
                    .findChild<QLabel*>("statusLabel")
                    ->toolTip()
                    .startsWith("Saved 00000003.pro to "));
}

// Both modes share byte 27: the first list fills the low four bits, the second the high four. Rows
// 7 and 6 therefore give 0x67.
TEST_F(SaveTest, AttackModesPickedByTheUserKeepTheirRows) {
    start();
    struct Case {
        std::uint8_t stored;
        int row1, row2; // -1: left as shown
        int expected;
    };
    // The last two cases change one list only. From 0xA9, row 6 in the first list gives 0xA6 and
    // row 1 in the second gives 0x19, so the untouched half survives even where it is an unusual
    // mode.
    const Case cases[] = {
        {0x00, 7, 6, 0x67}, {0x00, 6, 0, 0x06},  {0x00, 0, 6, 0x60},
        {0x15, 6, 6, 0x66}, {0xA9, 6, -1, 0xA6}, {0xA9, -1, 1, 0x19},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.row1) + "/" + std::to_string(c.row2));
        std::string original = patternItem(3);
        original[27] = static_cast<char>(c.stored);
        std::string path = openBytes(original);
        if (c.row1 >= 0)
            list("atkMode1List")->setCurrentIndex(c.row1);
        if (c.row2 >= 0)
            list("atkMode2List")->setCurrentIndex(c.row2);
        // Four different numbers, so that a swap between the two rows, or between range and ap,
        // shows in the offsets checked below.
        edit("range1Field", "11");
        edit("ap1field", "12");
        edit("range2Field", "21");
        edit("ap2field", "22");
        save();
        std::string file = TempDir::read(path);
        EXPECT_EQ(bytesAt(file, 27, 1), std::vector<int>{c.expected});
        EXPECT_EQ(bytesAt(file, 73, 4), (std::vector<int>{0, 0, 0, 11}));
        EXPECT_EQ(bytesAt(file, 77, 4), (std::vector<int>{0, 0, 0, 21}));
        EXPECT_EQ(bytesAt(file, 89, 4), (std::vector<int>{0, 0, 0, 12}));
        EXPECT_EQ(bytesAt(file, 93, 4), (std::vector<int>{0, 0, 0, 22}));
    }
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// Covers how each control turns its input into bytes: the width stored, the high byte a list adds,
// and the spellings of numbers accepted.
TEST_F(SaveTest, EachControlStoresItsValueInItsOwnWay) {
    start();
    struct Case {
        int kind;
        std::vector<std::pair<const char*, QString>> edits;
        int offset;
        std::vector<int> bytes;
    };
    // One-byte fields keep the low eight bits, so 300 is stored as 300 - 256 = 44, or 0x2C. In the
    // fireFileList case the row becomes the high byte and 300 the rest: 5, 0, 1, 0x2C. Hexadecimal
    // may be typed as 0x10 or $2A, and $FFFFFFFF fills all 32 bits.
    const Case cases[] = {
        {3, {{"damageTypeIDfield", "300"}}, 72, {0x2C}},
        {3, {{"damageTypeIDfield", "-1"}}, 72, {0xFF}},
        {3, {{"fireSoundIDfield", "255"}}, 121, {0xFF}},
        {3, {{"looksList", "10"}}, 60, {0x0A}},
        {3, {{"fireFileList", "5"}, {"fireArtIDField", "300"}}, 81, {5, 0, 1, 0x2C}},
        {2, {{"statList1", "38"}}, 57, {0xFF, 0xFF, 0xFF, 0xFE}},
        {2, {{"statList1", "5"}}, 57, {0, 0, 0, 5}},
        {2, {{"statList3", "37"}}, 65, {0, 0, 0, 37}},
        {5, {{"invenArtList", "5"}}, 52, {7, 0, 0, 5}},
        {5, {{"groundArtList", "2"}}, 8, {0, 0, 0, 2}},
        {0, {{"maleLooksList", "2"}}, 121, {1, 0, 0, 2}},
        {0, {{"femaleLooksList", "1"}}, 125, {1, 0, 0, 1}},
        {4, {{"ammoTypeList", "18"}}, 57, {0, 0, 0, 18}},
        {4, {{"DRdmgMod", "-3"}}, 77, {0xFF, 0xFF, 0xFF, 0xFD}},
        {1, {{"containerCapacity", "0x10"}}, 57, {0, 0, 0, 16}},
        {5, {{"weightField", " 42"}}, 44, {0, 0, 0, 42}},
        {5, {{"weightField", "$2A"}}, 44, {0, 0, 0, 42}},
        {5, {{"priceField", "-2147483648"}}, 48, {0x80, 0, 0, 0}},
        {5, {{"priceField", "$FFFFFFFF"}}, 48, {0xFF, 0xFF, 0xFF, 0xFF}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.edits.back().first) + "=" + c.edits.back().second.toStdString());
        std::string path = openItem(c.kind, [](ItemImage&) {});
        for (const auto& [name, value] : c.edits)
            edit(name, value);
        save();
        // Only as many bytes are compared as the case lists, so the looksList case looks at the
        // low byte of its number alone.
        EXPECT_EQ(bytesAt(TempDir::read(path), c.offset, static_cast<int>(c.bytes.size())),
                  c.bytes);
    }
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// A save is all or nothing: a field that holds no number, or an item file that
// cannot be written, leaves both files byte for byte and the image as it was;
// the form keeps what was typed, and a conversion error names its field and
// takes the focus there.
TEST_F(SaveTest, FailedSaveWritesNeitherFile) {
    start();
    struct Case {
        const char* name;
        int kind;
        // The last edit must be to a text field, because its typed text is read back after the
        // failed save.
        std::vector<std::pair<const char*, QString>> edits;
        bool readOnly;
        QString error;
        const char* focused; // the field that gets the focus, or nullptr
    };
    // Valid edits stand beside the bad one, such as the new text ID 77, so a save that wrote part
    // of its work before failing would be caught.
    const Case cases[] = {
        {"weight not a number",
         0,
         {{"itemIDfield", "77"}, {"weightField", "abc"}, {"ACfield", "44"}},
         false,
         "'abc' is not a valid integer value\nField: Weight",
         "weightField"},
        {"range of row 2 not a number, on the weapon page",
         3,
         {{"itemIDfield", "77"}, {"atkMode1List", "6"}, {"range2Field", "x"}},
         false,
         "'x' is not a valid integer value\nField: Range",
         "range2Field"},
        {"item file read-only",
         0,
         {{"femaleLooksList", "2"}, {"itemIDfield", "77"}, {"ACfield", "44"}},
         true,
         "File access denied\n",
         nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Puts the text file back to its known state, so that one failing case cannot spoil the
        // next.
        writeGameFiles();
        const std::string messages = itemMessages();
        std::string original = patternItem(c.kind);
        std::string path = openBytes(original);
        // Done after opening, since openBytes has to write the file first.
        if (c.readOnly)
            std::filesystem::permissions(path, std::filesystem::perms::owner_read);
        // Starts on the first page, so the field in error may lie on a page that is not in front,
        // as range2Field does.
        control<QTabWidget>("mainPages")->setCurrentIndex(0);
        edit("nameField", "Shiny Wrench");
        for (const auto& [name, value] : c.edits)
            edit(name, value);
        errors.messages.clear();
        save();
        QString expected = c.error + (c.readOnly ? QString::fromStdString(path) : QString());
        // Comparing the whole list also proves that exactly one box appeared.
        EXPECT_EQ(errors.messages, QStringList{expected});
        EXPECT_EQ(TempDir::read(path), original);
        EXPECT_EQ(itemMessages(), messages);
        // The record keeps its edits, unsaved: what it was read as is still the file.
        EXPECT_EQ(program().document().bytesAsRead(), original);
        EXPECT_EQ(program().texts().oldName, "Rusty Pipe Wrench");
        EXPECT_EQ(text("nameField"), "Shiny Wrench");
        EXPECT_EQ(text(c.edits.back().first), c.edits.back().second);
        if (c.focused) {
            EXPECT_EQ(mainWindow().focusWidget(), control(c.focused));
        }
        EXPECT_TRUE(mainWindow().isWindowModified());
        // Restores write access, which the next write to this path needs.
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
}

// The first save fails on the weight while name and description are already changed. The second
// must replace both entries once, with no copies left from the first try.
TEST_F(SaveTest, SaveRepeatedAfterAFailureLeavesOneLineEach) {
    start();
    const std::string messages = itemMessages();
    std::string path = openBytes(patternItem(5));
    edit("nameField", "Shiny Wrench");
    control<QPlainTextEdit>("descField")->setPlainText("Polished.");
    edit("weightField", "abc");
    save();
    ASSERT_EQ(errors.messages.size(), 1);
    edit("weightField", "5");
    save();
    // Still the one box from the first save, as the list is not cleared in between: the second
    // save added none.
    EXPECT_EQ(errors.messages.size(), 1);

    std::string expected = messages;
    // Replacing from position 0 relies on entry 100 being first in the file. The new name is five
    // characters shorter, so the position of {101} is searched for only afterwards.
    expected.replace(0, std::string("{100}{}{Rusty Pipe Wrench}").size(), "{100}{}{Shiny Wrench}");
    expected.replace(expected.find("{101}"), std::string("{101}{}{Heavy and dented.}").size(),
                     "{101}{}{Polished.}");
    EXPECT_EQ(itemMessages(), expected);
    EXPECT_EQ(bytesAt(TempDir::read(path), 44, 4), (std::vector<int>{0, 0, 0, 5}));
}

// Unlike a bad number, such text is reported by the field's label and the offending character. The
// text ID edit, valid in itself, must not reach the item file either.
TEST_F(SaveTest, TextTheCodePageCannotHoldWritesNothing) {
    start();
    struct Case {
        const char* control;
        QString text;
        QString error;
    };
    const Case cases[] = {
        {"nameField", QString::fromUtf8("Wrench \u2713"),
         QString::fromUtf8("\"Name:\" holds the character '\u2713', which the game's text "
                           "cannot store")},
        {"descField", QString::fromUtf8("Heavy\n\u03A9"),
         QString::fromUtf8("\"Description:\" holds the character '\u03A9', which the game's "
                           "text cannot store")},
    };
    const std::string messages = itemMessages();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.control);
        std::string original = patternItem(5);
        std::string path = openBytes(original);
        edit("itemIDfield", "77");
        // The description is a multi-line box, which edit() does not handle, so it is filled
        // directly.
        if (auto* box = mainWindow().findChild<QPlainTextEdit*>(QString::fromLatin1(c.control)))
            box->setPlainText(c.text);
        else
            edit(c.control, c.text);
        errors.messages.clear();
        save();
        EXPECT_EQ(errors.messages, QStringList{c.error});
        EXPECT_EQ(itemMessages(), messages);
        EXPECT_EQ(TempDir::read(path), original);
        EXPECT_EQ(program().document().bytesAsRead(), original);
        EXPECT_EQ(program().texts().oldName, "Rusty Pipe Wrench");
        EXPECT_EQ(program().texts().oldDesc, "Heavy and dented.");
    }
}

TEST_F(SaveTest, DescriptionKeepsEveryByteAndWritesLineBreaksAsCrLf) {
    // A no-break space and the euro sign are bytes of the code page like any other.
    const std::string messages = "{100}{}{Pipe\xA0Wrench \x80}\r\n{101}{}{Heavy\xA0"
                                 "and dented.}\r\n";
    // The literal above is split after \xA0 because a hex escape takes every hex digit that
    // follows: the a of "and" would become part of it.
    gameFile("pro_item.msg", messages);
    start();
    openBytes(patternItem(5));
    save();
    EXPECT_EQ(itemMessages(), messages);

    // The box holds a bare line feed, while the file must get CR LF. The name entry keeps its
    // special bytes although the file is written anew.
    control<QPlainTextEdit>("descField")->setPlainText("Line one\nLine two");
    save();
    EXPECT_EQ(itemMessages(), "{100}{}{Pipe\xA0Wrench \x80}\r\n{101}{}{Line one\r\nLine two}\r\n");
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// The same cases as the command line's set: the entry a lookup finds is
// replaced in place, whatever changed the file since the item was opened.
TEST_F(SaveTest, SaveReplacesTheEntryTheLookupFinds) {
    start();
    for (const auto& c : kMessageFileCases) {
        SCOPED_TRACE(c.what);
        gameFile("pro_item.msg", c.atOpen);
        const std::string original = patternItem(5);
        const std::string path = openBytes(original);
        // Changes the text file behind the open window, so the save must work on what is on disk
        // now, not on what was read at opening.
        if (c.atSave)
            gameFile("pro_item.msg", *c.atSave);
        const QString typed = QString::fromStdString(c.text);
        if (c.description)
            control<QPlainTextEdit>("descField")->setPlainText(typed);
        else
            edit("nameField", typed);
        errors.messages.clear();
        save();
        if (!c.error.empty()) {
            ASSERT_EQ(errors.messages.size(), 1);
            EXPECT_TRUE(errors.messages[0].contains(QString::fromStdString(c.error)))
                << errors.messages[0].toStdString();
            // After a refusal the text file must be as it stood at the save: atSave where the case
            // has one, otherwise atOpen.
            EXPECT_EQ(itemMessages(), c.atSave.value_or(c.atOpen));
            EXPECT_EQ(TempDir::read(path), original);
        } else {
            EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
            EXPECT_EQ(itemMessages(), c.after);
        }
    }
}
