// The main window over prototypes that are not items: creatures, scenery,
// walls, tiles and misc objects, each with its type's pages.
#include "UiFixture.h"

#include "item/ItemBytes.h"
#include "item/RecordType.h"
#include "ui/Controls.h"
#include "ui/Main.h"
#include "ui/RecordForm.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QMap>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QUndoStack>

namespace {

void put32(std::string& bytes, std::size_t at, std::uint32_t value) {
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<char>(value >> (24 - 8 * i));
}

// A record of `type` of `size` bytes whose bytes all differ (so that a change
// of any byte shows), with text ID `textId` and the art number `art`.
std::string patterned(int type, std::size_t size, std::uint32_t textId, std::uint32_t art = 1) {
    std::string bytes(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        bytes[i] = static_cast<char>(i * 37 + 11);
    bytes[0] = static_cast<char>(type);
    put32(bytes, 4, textId);
    put32(bytes, 8, art);
    return bytes;
}

std::string critter(std::size_t size) {
    std::string bytes = patterned(1, size, 500, 0x01000001);
    put32(bytes, 32, 1);          // head art: line 1 of heads.lst
    put32(bytes, 36, 44);         // AI packet 44
    put32(bytes, 40, 3);          // team
    put32(bytes, 44, 0x00000002); // barter only
    put32(bytes, 48, 6);          // base strength
    put32(bytes, 188, 2);         // bonus strength
    put32(bytes, 400, 0);         // biped
    return bytes;
}

std::string door() {
    std::string bytes = patterned(2, 49, 700);
    put32(bytes, 32, 0);  // door
    put32(bytes, 36, -1); // no material
    return bytes;
}

class RecordFormTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        gameFile("pro_crit.msg", "{500}{}{Ghoul}\r\n{501}{}{Smells of old things.}\r\n");
        gameFile("pro_scen.msg", "{700}{}{Iron Door}\r\n{701}{}{Rusted shut.}\r\n");
        gameFile("skill.msg", "{100}{}{Small Guns}\r\n{117}{}{Outdoorsman}\r\n");
        gameFile("heads.lst", "head0\r\nhead1\r\n");
        for (const char* list : {"scenery.lst", "walls.lst", "tiles.lst", "misc.lst"})
            gameFile(list, "art0.frm\r\nart1.frm\r\n");
        for (const char* texts : {"pro_wall.msg", "pro_tile.msg"})
            gameFile(texts, "{100}{}{Brick}\r\n");
        gameFile("ai.txt", "[Ghoul berserk]\r\npacket_num=44\r\n[Other]\r\npacket_num=1\r\n");
    }
    QTabWidget* pages() { return control<QTabWidget>("recordPages"); }
    QStringList tabs() {
        QStringList shown;
        for (int i = 0; i < pages()->count(); ++i)
            shown.append(pages()->tabText(i));
        return shown;
    }
    std::string open(const std::string& file, const std::string& bytes) {
        const std::string path = dir.write("items/" + file, bytes);
        program().openItem(path);
        pw::ui::guard([&] { mainWindow().showOpenedItem(); });
        QApplication::processEvents(); // pages made while the window is shown show from then on
        return path;
    }
    void save() { control<QPushButton>("saveButton")->click(); }
    // The record pages' controls, whose names are the fields' stable names.
    template <class T = QLineEdit> T* on(const char* name) {
        auto* found = pages()->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(found, nullptr) << name;
        return found;
    }
    QString shown(const char* name) { return on(name)->text(); }
    std::string messages(const char* file) {
        return TempDir::read(dir.file(std::string("files/") + file));
    }
};

// Opened, a creature shows its own pages with its values, their names and
// the sums of its statistics; three edits (a stat, a flag, the name) save
// exactly those bytes and that entry, and a 412-byte file stays 412 bytes.
TEST_F(RecordFormTest, ACreatureIsEditedOnItsOwnPagesAndOnlyItsEditsAreSaved) {
    start();
    for (const std::size_t size : {416u, 412u}) {
        SCOPED_TRACE(size);
        const std::string original = critter(size);
        const std::string path = open("00000001.pro", original);
        const std::string names = messages("pro_crit.msg");
        ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
        EXPECT_TRUE(pages()->isVisible());
        EXPECT_FALSE(control<QTabWidget>("mainPages")->isVisible());
        EXPECT_EQ(tabs(), (QStringList{"Creature", "Stats", "Defence", "Skills", "Flags"}));
        EXPECT_EQ(shown("recordNameField"), "Ghoul");
        EXPECT_EQ(caption(), "Protowright | 00000001.pro - Ghoul");
        EXPECT_EQ(shown("aiPacketName"), "Ghoul berserk");
        EXPECT_EQ(shown("headArtName"), "head1");
        EXPECT_EQ(shown("team"), "3");
        EXPECT_EQ(shown("base.strength"), "6");
        EXPECT_EQ(shown("sum.strength"), "8");
        EXPECT_EQ(on<QLabel>("critterPicture")->text(), "no picture");
        EXPECT_TRUE(on<QCheckBox>("critterFlags.barter")->isChecked());
        EXPECT_EQ(on("damageType")->isEnabled(), size == 416);

        // Up and Down step a named number: the name beside follows.
        QTest::keyClick(on("aiPacket"), Qt::Key_Down);
        EXPECT_EQ(shown("aiPacket"), "43");
        EXPECT_EQ(shown("aiPacketName"), "");
        QTest::keyClick(on("aiPacket"), Qt::Key_Up);
        EXPECT_EQ(shown("aiPacketName"), "Ghoul berserk");
        // One field's steps merge, and back where they began they are none.
        EXPECT_EQ(program().document().undoStack()->count(), 0);
        on("base.strength")->setText("9");
        EXPECT_EQ(shown("sum.strength"), "11");
        on<QCheckBox>("critterFlags.invulnerable")->click();
        on("recordNameField")->setText("Glowing Ghoul");
        EXPECT_EQ(program().document().undoStack()->count(), 3);
        EXPECT_EQ(caption(), "Protowright | 00000001.pro* - Glowing Ghoul");
        save();
        ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
        std::string expected = original;
        put32(expected, 48, 9);
        put32(expected, 44, 0x00000402);
        EXPECT_EQ(TempDir::read(path), expected);
        std::string renamed = names;
        renamed.replace(0, std::string("{500}{}{Ghoul}").size(), "{500}{}{Glowing Ghoul}");
        EXPECT_EQ(messages("pro_crit.msg"), renamed);

        // Undone and saved, both files are as they were.
        for (int i = 0; i < 3; ++i)
            program().document().undoStack()->undo();
        EXPECT_EQ(shown("base.strength"), "6");
        save();
        EXPECT_EQ(TempDir::read(path), original);
        EXPECT_EQ(messages("pro_crit.msg"), names);
    }
}

// A text that is no value of its field stays as typed and Save names it; a
// value its bytes cannot hold is refused by the core's rule.
TEST_F(RecordFormTest, BadInputIsNamedAtSaveAndNothingIsWritten) {
    start();
    const std::string path = open("00000002.pro", door());
    const struct {
        const char* field;
        const char* typed;
        std::string message;
    } cases[] = {
        {"light.radius", "abc", ""},
        {"sound", "300", "300 is out of range for sound (0 to 255)\nField: Sound"},
        {"door.openFlags", "12x", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        errors.messages.clear();
        control(c.field)->setText(c.typed);
        save();
        ASSERT_EQ(errors.messages.size(), 1);
        if (!c.message.empty())
            EXPECT_EQ(errors.messages.front(), QString::fromStdString(c.message));
        EXPECT_TRUE(errors.messages.front().endsWith("Field: " +
                                                     pw::ui::labelOf(control(c.field)).chopped(1)));
        EXPECT_EQ(TempDir::read(path), door());
        EXPECT_EQ(text(c.field), c.typed);
        control(c.field)->setText("0");
    }
    // Opened again, the record shows its values unmarked, and Save finds nothing to name.
    on("light.radius")->setText("abc");
    const QColor red = on("light.radius")->palette().color(QPalette::Text);
    open("00000002.pro", door());
    EXPECT_NE(on("light.radius")->palette().color(QPalette::Text), red);
    errors.messages.clear();
    save();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// A scenery's subtype chooses its block: the door's fields show, another
// subtype's do not; a door edit saves its bytes alone.
TEST_F(RecordFormTest, ADoorShowsItsSubtypesFieldsAndSavesOnlyItsEdit) {
    start();
    const std::string original = door();
    const std::string path = open("00000002.pro", original);
    ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(tabs(), (QStringList{"Scenery", "Flags"}));
    EXPECT_EQ(on<QComboBox>("subtype")->currentText(), "Door");
    EXPECT_EQ(shown("recordNameField"), "Iron Door");
    EXPECT_TRUE(on("door.openFlags")->isVisibleTo(&mainWindow()));
    EXPECT_FALSE(on("stairs.map")->isVisibleTo(&mainWindow()));
    EXPECT_EQ(shown("door.extra"), QString::number(static_cast<std::int32_t>(pw::readFieldValue(
                                       original, pw::fieldSpec(pw::FieldId::DoorExtra)))));

    on("door.openFlags")->setText("5");
    on<QCheckBox>("flags.look")->click();
    save();
    ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    std::string expected = original;
    put32(expected, 41, 5);
    pw::writeFieldValue(expected, pw::fieldSpec(pw::FieldId::SceneryFlagLook),
                        pw::readFieldValue(original, pw::fieldSpec(pw::FieldId::SceneryFlagLook)) ^
                            1);
    EXPECT_EQ(TempDir::read(path), expected);
    EXPECT_EQ(messages("pro_scen.msg"), "{700}{}{Iron Door}\r\n{701}{}{Rusted shut.}\r\n");

    // Stairs: the door's block goes, a blank stairs block comes, undone as one step.
    on<QComboBox>("subtype")->setCurrentIndex(1);
    emit on<QComboBox>("subtype")->activated(1);
    EXPECT_TRUE(on("stairs.map")->isVisibleTo(&mainWindow()));
    EXPECT_FALSE(on("door.openFlags")->isVisibleTo(&mainWindow()));
    EXPECT_EQ(shown("stairs.map"), "0");
    program().document().undoStack()->undo();
    EXPECT_EQ(on<QComboBox>("subtype")->currentText(), "Door");
    EXPECT_EQ(shown("door.openFlags"), "5");
}

// Each of the other types opens with its own pages and fields: a tile has no
// light, misc no script; an item opened after them has the item pages again.
TEST_F(RecordFormTest, EveryTypeHasItsPagesAndAnItemGetsItsOwnBack) {
    start();
    const struct {
        int type;
        std::size_t size;
        QStringList tabs;
        std::vector<const char*> present, absent;
    } cases[] = {
        {3, 36, {"Wall", "Flags"}, {"light.radius", "script", "material"}, {"subtype"}},
        {4, 28, {"Tile", "Flags"}, {"script", "material"}, {"light.radius"}},
        {5, 28, {"Misc", "Flags"}, {"light.radius", "light.intensity"}, {"script", "material"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.type);
        const std::string bytes = patterned(c.type, c.size, 100);
        const std::string path = open("00000005.pro", bytes);
        EXPECT_EQ(tabs(), c.tabs);
        for (const char* name : c.present)
            EXPECT_NE(pages()->findChild<QLineEdit*>(name), nullptr) << name;
        for (const char* name : c.absent)
            EXPECT_EQ(pages()->findChild<QLineEdit*>(name), nullptr) << name;
        // Every field of the type but the texts has a control of its stable name.
        for (const pw::FieldSpec& f : pw::findRecordType(bytes)->fields)
            if (!f.isText())
                EXPECT_NE(
                    pages()->findChild<QWidget*>(QString::fromLatin1(f.name.data(), f.name.size())),
                    nullptr)
                    << f.name;
        save();
        EXPECT_EQ(TempDir::read(path), bytes);
    }
    openItem(3, [](pw::ItemImage& i) { i.putInt(pw::Area::Header, 100, 4, -1); });
    EXPECT_TRUE(control<QTabWidget>("mainPages")->isVisible());
    EXPECT_FALSE(pages()->isVisible());
    EXPECT_EQ(text("nameField"), "Rusty Pipe Wrench");
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// Without a text file that only names numbers the record is shown all the
// same, those names empty, and the tab row says which file is missing; without
// its message file, whose texts a save writes, the error box says so.
TEST_F(RecordFormTest, AMissingTextFileIsNamedAndTheRestIsShown) {
    std::filesystem::remove(dir.file("files/heads.lst"));
    start();
    open("00000001.pro", critter(416));
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(shown("headArtName"), "");
    EXPECT_EQ(shown("aiPacketName"), "Ghoul berserk");
    EXPECT_TRUE(control<QLabel>("statusLabel")->toolTip().contains("heads.lst"))
        << control<QLabel>("statusLabel")->toolTip().toStdString();

    std::filesystem::remove(dir.file("files/pro_crit.msg"));
    open("00000001.pro", critter(416));
    ASSERT_EQ(errors.messages.size(), 1);
    EXPECT_TRUE(errors.messages.front().contains("pro_crit.msg", Qt::CaseInsensitive))
        << errors.messages.front().toStdString();
    EXPECT_EQ(shown("team"), "3");
}

// A reader tells every control of a creature's and a door's pages apart by
// its name: none is empty, none is another's, hidden blocks included.
TEST_F(RecordFormTest, EveryControlOfTheRecordPagesHasANameOfItsOwn) {
    start();
    for (const std::string& bytes : {critter(416), door()}) {
        SCOPED_TRACE(static_cast<int>(bytes[0]));
        open("00000001.pro", bytes);
        QMap<QString, QStringList> byName;
        for (QWidget* w : pages()->findChildren<QWidget*>()) {
            if (w->focusPolicy() == Qt::NoFocus && !qobject_cast<QAbstractButton*>(w))
                continue;
            if (qobject_cast<QScrollBar*>(w) || qobject_cast<QComboBox*>(w->parentWidget()))
                continue; // Qt's own parts, named by Qt
            QAccessibleInterface* face = QAccessible::queryAccessibleInterface(w);
            const QString name = face ? face->text(QAccessible::Name) : QString();
            EXPECT_FALSE(name.trimmed().isEmpty())
                << w->metaObject()->className() << " " << w->objectName().toStdString();
            byName[name].append(w->objectName());
        }
        for (auto it = byName.cbegin(); it != byName.cend(); ++it)
            EXPECT_EQ(it.value().size(), 1) << '"' << it.key().toStdString() << "\" names "
                                            << it.value().join(", ").toStdString();
    }
}

} // namespace
