// The table of a folder's prototypes, one type at a time: sort, batch edits
// with undo, one save for all, and the main window showing the same records.
#include "UiFixture.h"

#include "item/ItemBytes.h"
#include "settings/TableColumns.h"
#include "support/PrototypeFixtures.h"
#include "ui/RecordTable.h"
#include "ui/TableWindow.h"
#include "ui/TextQuestion.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QUndoStack>

namespace {

class TableWindowTest : public UiFixture {
  protected:
    // Weapons 00000001.pro ... with the given prices and text ID 100 (the wrench).
    void writeWeapons(const std::vector<std::int32_t>& prices) {
        for (std::size_t i = 0; i < prices.size(); ++i) {
            std::string bytes(57 + 65, '\0');
            bytes[35] = 3;
            pw::writeFieldValue(bytes, pw::fieldSpec(pw::FieldId::ItemId),
                                static_cast<std::int64_t>(i + 1));
            pw::writeFieldValue(bytes, pw::fieldSpec(pw::FieldId::TextId), 100);
            pw::writeFieldValue(bytes, pw::fieldSpec(pw::FieldId::Price), prices[i]);
            pw::writeFieldValue(bytes, pw::fieldSpec(pw::FieldId::Weight),
                                static_cast<std::int64_t>(10 - i));
            char name[16];
            std::snprintf(name, sizeof name, "%08zu.pro", i + 1);
            dir.write(std::string("items/") + name, bytes);
        }
    }
    pw::ui::TtableWindow& table() {
        auto& window = windows().table();
        window.showFolder(QString::fromStdString(dir.file("items")));
        return window;
    }
    QTableView* view() { return windows().table().findChild<QTableView*>("recordTable"); }
    int column(const QString& title) {
        auto* model = view()->model();
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->headerData(c, Qt::Horizontal).toString() == title)
                return c;
        ADD_FAILURE() << "no column " << title.toStdString();
        return -1;
    }
    QStringList columnTexts(int c) {
        QStringList texts;
        auto* model = view()->model();
        for (int r = 0; r < model->rowCount(); ++r)
            texts.append(model->index(r, c).data().toString());
        return texts;
    }
    std::int64_t priceOf(const std::string& file) {
        return pw::readFieldValue(TempDir::read(dir.file("items/" + file)),
                                  pw::fieldSpec(pw::FieldId::Price));
    }
    QStringList headers() {
        QStringList titles;
        for (int c = 0; c < view()->model()->columnCount(); ++c)
            titles.append(view()->model()->headerData(c, Qt::Horizontal).toString());
        return titles;
    }
    // Sets a cell as typing into it does.
    bool setCell(int row, const QString& title, const QString& value) {
        auto* model = view()->model();
        return model->setData(model->index(row, column(title)), value);
    }
    bool marked(int row, const QString& title) {
        return view()->model()->index(row, column(title)).data(Qt::BackgroundRole).isValid();
    }
    // Opens the table's row in the main window, as Enter does.
    void openRow(int row) {
        view()->setCurrentIndex(view()->model()->index(row, 0));
        pw::ui::guard([&] { windows().table().openCurrentRow(); });
    }
    QUndoStack* tableSteps() { return windows().table().table().undoStack(); }
    QUndoStack* documentSteps() { return program().document().undoStack(); }
};

// Numbers sort as numbers, both ways, and the count says how many rows of all.
TEST_F(TableWindowTest, SortsNumbersAsNumbersAndCountsItsRows) {
    writeWeapons({100, 20, 3, 20});
    start();
    table();
    const int price = column("price");
    view()->sortByColumn(price, Qt::AscendingOrder);
    EXPECT_EQ(columnTexts(price), (QStringList{"3", "20", "20", "100"}));
    // Stable: the two of price 20 keep the order they had (file order).
    EXPECT_EQ(columnTexts(column("File")),
              (QStringList{"00000003.pro", "00000002.pro", "00000004.pro", "00000001.pro"}));
    view()->sortByColumn(price, Qt::DescendingOrder);
    EXPECT_EQ(columnTexts(price), (QStringList{"100", "20", "20", "3"}));
    EXPECT_EQ(windows().table().findChild<QLabel*>("rowCount")->text(), "4 of 4");
    EXPECT_EQ(columnTexts(column("kind")).first(), "3 Weapon");
}

// The filter line takes the command line's language as one types: the rows
// it keeps are counted, and an error is shown under it, the rows staying.
TEST_F(TableWindowTest, TheFilterKeepsWhatItSaysAndNamesItsErrors) {
    writeWeapons({100, 20, 3, 50});
    start();
    auto& window = table();
    auto* filter = window.findChild<QLineEdit*>("filterField");
    auto* error = window.findChild<QLabel*>("filterError");
    auto* count = window.findChild<QLabel*>("rowCount");
    filter->setText("price>=20 weight<10");
    EXPECT_EQ(columnTexts(column("price")), (QStringList{"20", "50"}));
    EXPECT_EQ(count->text(), "2 of 4");
    EXPECT_TRUE(error->isHidden());
    filter->setText("pricey>1");
    EXPECT_FALSE(error->isHidden());
    EXPECT_EQ(error->text(), "unknown field \"pricey\"");
    EXPECT_EQ(count->text(), "2 of 4"); // the rows of the last filter that held
    filter->setText("name~\"pipe wrench\" kind=weapon");
    EXPECT_EQ(count->text(), "4 of 4");
    EXPECT_TRUE(error->isHidden());
}

// Many rows given a new price in one step: saved, only those price bytes
// change; undone and saved again, the files come back byte for byte.
TEST_F(TableWindowTest, ABatchEditIsOneStepSavedTogether) {
    writeWeapons({100, 20, 3, 50});
    start();
    std::vector<std::string> before;
    for (int i = 1; i <= 4; ++i)
        before.push_back(TempDir::read(dir.file("items/0000000" + std::to_string(i) + ".pro")));
    auto& window = table();
    const int price = column("price");
    view()->setCurrentIndex(view()->model()->index(0, price));
    view()->selectionModel()->select(
        QItemSelection(view()->model()->index(0, price), view()->model()->index(2, price)),
        QItemSelectionModel::ClearAndSelect);
    pw::ui::setTextAnswerer([](const QString&, const QString&) { return QString("*=1.5"); });
    pw::ui::guard([&] { window.setColumnClick(); });
    pw::ui::setTextAnswerer(nullptr);
    EXPECT_EQ(window.table().undoStack()->count(), 1);
    EXPECT_EQ(columnTexts(price), (QStringList{"150", "30", "5", "50"}));
    window.saveButtonClick();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    for (int i = 0; i < 4; ++i) {
        std::string expected = before[static_cast<std::size_t>(i)];
        const std::int64_t prices[] = {150, 30, 5, 50};
        pw::writeFieldValue(expected, pw::fieldSpec(pw::FieldId::Price), prices[i]);
        EXPECT_EQ(TempDir::read(dir.file("items/0000000" + std::to_string(i + 1) + ".pro")),
                  expected)
            << i;
    }
    window.table().undoStack()->undo();
    window.saveButtonClick();
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(TempDir::read(dir.file("items/0000000" + std::to_string(i + 1) + ".pro")),
                  before[static_cast<std::size_t>(i)])
            << i;
}

// A cell takes what the form takes: a value its field cannot hold is refused,
// naming the field, and nothing changes.
TEST_F(TableWindowTest, ACellRefusesWhatItsFieldCannotHold) {
    writeWeapons({100});
    start();
    auto& window = table();
    auto* model = view()->model();
    const int weight = column("weight");
    EXPECT_FALSE(model->setData(model->index(0, weight), QString("4294967296")));
    EXPECT_EQ(errors.messages, QStringList{"'4294967296' is not a valid integer value"});
    EXPECT_TRUE(model->setData(model->index(0, weight), QString("12")));
    EXPECT_EQ(columnTexts(weight), QStringList{"12"});
    EXPECT_EQ(window.table().undoStack()->count(), 1);
    // Changed cells and the changed record are marked.
    EXPECT_TRUE(model->index(0, weight).data(Qt::BackgroundRole).isValid());
    EXPECT_FALSE(model->index(0, column("price")).data(Qt::BackgroundRole).isValid());
    EXPECT_TRUE(model->index(0, column("File")).data(Qt::BackgroundRole).isValid());
}

// Two rows side by side, the fields that differ marked.
TEST_F(TableWindowTest, CompareMarksTheFieldsThatDiffer) {
    writeWeapons({100, 20});
    start();
    auto& window = table();
    view()->selectRow(0);
    view()->selectionModel()->select(view()->model()->index(1, 0),
                                     QItemSelectionModel::Select | QItemSelectionModel::Rows);
    QStringList marked;
    QTimer::singleShot(0, &window, [&] {
        auto* compare = window.findChild<QTableWidget*>("compareTable");
        ASSERT_NE(compare, nullptr);
        for (int r = 0; r < compare->rowCount(); ++r)
            if (compare->item(r, 0)->data(Qt::UserRole).toBool())
                marked.append(compare->item(r, 0)->text());
        compare->window()->close();
    });
    window.compareButtonClick();
    EXPECT_EQ(marked, (QStringList{"itemId", "weight", "price"}));
}

// The main window and the table show the same records: a save in one shows
// in the other.
TEST_F(TableWindowTest, ASaveInEitherWindowShowsInTheOther) {
    writeWeapons({100, 20});
    start();
    auto& window = table();
    view()->setCurrentIndex(view()->model()->index(1, 0));
    window.openCurrentRow();
    EXPECT_EQ(program().document().path(), dir.file("items/00000002.pro"));
    control("priceField")->setText("25");
    control<QPushButton>("saveButton")->click();
    EXPECT_EQ(columnTexts(column("price")), (QStringList{"100", "25"}));
    EXPECT_FALSE(window.table().isModified());

    auto* model = view()->model();
    model->setData(model->index(1, column("price")), QString("30"));
    window.saveButtonClick();
    EXPECT_EQ(text("priceField"), "30");
    EXPECT_EQ(priceOf("00000002.pro"), 30);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// A folder of creatures is a table of creatures: their default columns,
// names from pro_crit.msg and ai.txt, a filter on a creature's field, and a
// cell edit saved that changes those bytes alone (a 412-byte creature stays
// 412 bytes); the item among them stays out.
TEST_F(TableWindowTest, ACrittersFolderIsATableOfCreatures) {
    gameFile("pro_crit.msg", "{100}{}{Raider}\r\n{101}{}{Mean.}\r\n{200}{}{Rat}\r\n");
    gameFile("ai.txt", "[Raider AI]\r\npacket_num=7\r\n");
    const std::string raider = prototype(
        pw::kCritterRecord,
        {{"id", 1}, {"textId", 100}, {"base.hitPoints", 40}, {"aiPacket", 7}, {"team", 2}});
    const std::string rat =
        prototype(pw::kCritterRecord, {{"id", 2}, {"textId", 200}, {"base.hitPoints", 8}}, 0, 412);
    std::filesystem::create_directories(dir.file("critters"));
    dir.write("critters/00000001.pro", raider);
    dir.write("critters/00000002.pro", rat);
    dir.write("critters/00000003.pro", patternedItem(3, 100, 65));
    start();
    auto& window = windows().table();
    window.showFolder(QString::fromStdString(dir.file("critters")));
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(headers(), (QStringList{"File", "ID", "Name", "base.hitPoints", "base.actionPoints",
                                      "experience", "team", "aiPacket"}));
    EXPECT_EQ(columnTexts(column("Name")), (QStringList{"Raider", "Rat"}));
    EXPECT_EQ(columnTexts(column("aiPacket")).first(), "7 Raider AI");
    EXPECT_TRUE(window.windowTitle().startsWith("Protowright | Table of critters - "));

    auto* filter = window.findChild<QLineEdit*>("filterField");
    filter->setText("base.hitPoints>10 team=2");
    EXPECT_EQ(columnTexts(column("File")), QStringList{"00000001.pro"});
    filter->setText("price>10");
    EXPECT_EQ(window.findChild<QLabel*>("filterError")->text(), "unknown field \"price\"");
    filter->setText("name~rat");
    EXPECT_EQ(window.findChild<QLabel*>("rowCount")->text(), "1 of 2");

    EXPECT_TRUE(setCell(0, "base.hitPoints", "12"));
    window.saveButtonClick();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    std::string expected = rat;
    pw::writeFieldValue(expected, *pw::kCritterRecord.findField("base.hitPoints"), 12);
    EXPECT_EQ(TempDir::read(dir.file("critters/00000002.pro")), expected);
    EXPECT_EQ(TempDir::read(dir.file("critters/00000001.pro")), raider);
}

// Every other type's folder: its default columns, and a cell of its own
// fields saved changing only those bytes.
TEST_F(TableWindowTest, EachTypesFolderShowsAndSavesItsOwnFields) {
    struct Case {
        const pw::RecordType* type;
        const char* folder;
        int kind;
        QStringList columns;
        const char* field;
        const char* value;
    } const cases[] = {
        {&pw::kSceneryRecord, "scenery", 0, {"subtype", "material"}, "door.openFlags", "9"},
        {&pw::kSceneryRecord, "scenery", 1, {"subtype", "material"}, "stairs.map", "14"},
        {&pw::kWallRecord, "walls", 0, {"material"}, "material", "3"},
        {&pw::kTileRecord, "tiles", 0, {"material"}, "script", "5"},
        {&pw::kMiscRecord, "misc", 0, {"light.radius"}, "light.radius", "4"},
    };
    gameFile("pro_scen.msg", "{100}{}{Door}\r\n");
    gameFile("pro_wall.msg", "{100}{}{Wall}\r\n");
    gameFile("pro_tile.msg", "{100}{}{Tile}\r\n");
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.folder) + " " + c.field);
        const std::string bytes = prototype(*c.type, {{"textId", 100}}, c.kind);
        std::filesystem::create_directories(dir.file(c.folder));
        dir.write(std::string(c.folder) + "/00000001.pro", bytes);
        start();
        auto& window = windows().table();
        window.showFolder(QString::fromStdString(dir.file(c.folder)));
        EXPECT_EQ(headers(), QStringList({"File", "ID", "Name"}) + c.columns);
        window.table().setColumns({{pw::ui::TableColumn::What::File},
                                   {pw::ui::TableColumn::What::Field, c.type->findField(c.field)}});
        EXPECT_TRUE(setCell(0, c.field, c.value));
        window.saveButtonClick();
        std::string expected = bytes;
        pw::writeFieldValue(expected, *c.type->findField(c.field), std::stoll(c.value));
        EXPECT_EQ(TempDir::read(dir.file(std::string(c.folder) + "/00000001.pro")), expected);
        EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
        errors.messages.clear();
        stop();
    }
}

// A folder whose name says no type shows the type most of its files are; the
// columns chosen are kept per type, the items' where they always were.
TEST_F(TableWindowTest, AnUnnamedFolderShowsItsMostFilesTypeAndColumnsAreKeptPerType) {
    std::filesystem::create_directories(dir.file("mixed"));
    dir.write("mixed/00000001.pro", prototype(pw::kCritterRecord, {{"textId", 500}}));
    dir.write("mixed/00000002.pro", prototype(pw::kCritterRecord, {{"textId", 500}}));
    dir.write("mixed/00000003.pro", patternedItem(3, 100, 65));
    writeWeapons({10});
    start();
    {
        pw::HiveFileRegistry registry(pw::defaultHivePath());
        pw::writeTableColumns(registry, {"price"});
        pw::writeTableColumns(registry, {"team", "experience"}, "critter");
    }
    auto& window = windows().table();
    window.showFolder(QString::fromStdString(dir.file("mixed")));
    EXPECT_EQ(window.table().records().size(), 2u);
    EXPECT_EQ(headers(), (QStringList{"File", "ID", "Name", "team", "experience"}));
    EXPECT_EQ(columnTexts(column("Name")), (QStringList{"Crit bolt", "Crit bolt"}));
    table();
    EXPECT_EQ(headers(), (QStringList{"File", "ID", "Name", "price"}));
    EXPECT_EQ(storedText("Table Columns"), "price");
}

// An edit in the main window shows live in the table's row, marked, while
// the table has nothing of its own to save; a table edit of that row, its
// undo and redo show live in the form, one step each in both windows.
TEST_F(TableWindowTest, TheOpenRecordIsOneDocumentInBothWindows) {
    writeWeapons({100, 20});
    start();
    auto& window = table();
    openRow(1);
    ASSERT_EQ(program().document().path(), dir.file("items/00000002.pro"));

    control("priceField")->setText("25");
    EXPECT_EQ(columnTexts(column("price")), (QStringList{"100", "25"}));
    EXPECT_TRUE(marked(1, "price"));
    EXPECT_TRUE(marked(1, "File"));
    EXPECT_FALSE(window.table().isModified()); // the main window's to ask about
    EXPECT_TRUE(mainWindow().isWindowModified());
    control("nameField")->setText("Oiled Wrench");
    EXPECT_EQ(columnTexts(column("Name")), (QStringList{"Rusty Pipe Wrench", "Oiled Wrench"}));

    EXPECT_TRUE(setCell(1, "weight", "3"));
    EXPECT_EQ(text("weightField"), "3");
    EXPECT_EQ(tableSteps()->count(), 1);
    EXPECT_EQ(documentSteps()->count(), 3); // price, name, weight
    // The table's undo takes back its weight alone, not the form's price typed since.
    control("priceField")->setText("26");
    tableSteps()->undo();
    EXPECT_EQ(text("weightField"), "9");
    EXPECT_EQ(text("priceField"), "26");
    tableSteps()->redo();
    EXPECT_EQ(text("weightField"), "3");
    // The main window's undo shows in the row: its last step is the price
    // typed (the table's undo and redo of the weight merged away there).
    documentSteps()->undo();
    EXPECT_EQ(columnTexts(column("price")), (QStringList{"100", "25"}));
    EXPECT_EQ(columnTexts(column("weight")), (QStringList{"10", "3"}));
    documentSteps()->redo();

    // Set column over both rows: the open one through the document.
    view()->setCurrentIndex(view()->model()->index(0, column("price")));
    view()->selectionModel()->select(QItemSelection(view()->model()->index(0, column("price")),
                                                    view()->model()->index(1, column("price"))),
                                     QItemSelectionModel::ClearAndSelect);
    pw::ui::setTextAnswerer([](const QString&, const QString&) { return QString("+=5"); });
    pw::ui::guard([&] { window.setColumnClick(); });
    pw::ui::setTextAnswerer(nullptr);
    EXPECT_EQ(columnTexts(column("price")), (QStringList{"105", "31"}));
    EXPECT_EQ(text("priceField"), "31");
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// A creature opened from its table is one document with its row, on the
// creature pages: a stat typed there shows in the row, a cell edit there.
TEST_F(TableWindowTest, ACreatureOpenedFromTheTableIsOneDocumentWithItsRow) {
    gameFile("pro_crit.msg", "{100}{}{Raider}\r\n{101}{}{Mean.}\r\n");
    std::filesystem::create_directories(dir.file("critters"));
    const std::string raider = prototype(
        pw::kCritterRecord, {{"id", 1}, {"textId", 100}, {"base.hitPoints", 40}, {"team", 2}});
    dir.write("critters/00000001.pro", raider);
    start();
    windows().table().showFolder(QString::fromStdString(dir.file("critters")));
    openRow(0);
    ASSERT_EQ(program().document().path(), dir.file("critters/00000001.pro"));
    auto* pages = mainWindow().findChild<QTabWidget*>("recordPages");
    auto* hitPoints = pages->findChild<QLineEdit*>("base.hitPoints");
    ASSERT_NE(hitPoints, nullptr);
    EXPECT_EQ(hitPoints->text(), "40");

    hitPoints->setText("55");
    EXPECT_EQ(columnTexts(column("base.hitPoints")), QStringList{"55"});
    EXPECT_TRUE(setCell(0, "team", "4"));
    EXPECT_EQ(pages->findChild<QLineEdit*>("team")->text(), "4");
    mainWindow().saveButtonClick();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    std::string expected = raider;
    pw::writeFieldValue(expected, *pw::kCritterRecord.findField("base.hitPoints"), 55);
    pw::writeFieldValue(expected, *pw::kCritterRecord.findField("team"), 4);
    EXPECT_EQ(TempDir::read(dir.file("critters/00000001.pro")), expected);
    EXPECT_FALSE(marked(0, "team"));
}

// Saving from either window leaves both clean, with the file and the names
// as shown.
TEST_F(TableWindowTest, ASaveFromEitherWindowLeavesBothClean) {
    writeWeapons({100, 20});
    start();
    auto& window = table();
    openRow(1);
    control("priceField")->setText("25");
    setCell(0, "price", "50");
    window.saveButtonClick();
    EXPECT_EQ(priceOf("00000001.pro"), 50);
    EXPECT_EQ(priceOf("00000002.pro"), 25);
    EXPECT_FALSE(mainWindow().isWindowModified());
    EXPECT_FALSE(window.table().isModified());
    EXPECT_FALSE(marked(1, "File"));

    setCell(1, "price", "35");
    control("nameField")->setText("Oiled Wrench");
    control<QPushButton>("saveButton")->click();
    EXPECT_EQ(priceOf("00000002.pro"), 35);
    EXPECT_FALSE(marked(1, "File"));
    EXPECT_FALSE(mainWindow().isWindowModified());
    EXPECT_NE(TempDir::read(dir.file("files/pro_item.msg")).find("Oiled Wrench"),
              std::string::npos);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
}

// A row the table changed goes to the main window with its changes, unsaved
// there; a record the main window lets go unsaved gives the row back as saved.
TEST_F(TableWindowTest, OpeningAChangedRowCarriesItsChangesAndDroppingThemRevertsTheRow) {
    writeWeapons({100, 20});
    start();
    auto& window = table();
    setCell(1, "price", "40");
    EXPECT_TRUE(window.table().isModified());
    openRow(1);
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(text("priceField"), "40");
    EXPECT_TRUE(mainWindow().isWindowModified());
    EXPECT_FALSE(window.table().isModified());

    answer = pw::ui::SaveAnswer::Discard;
    openRow(0);
    EXPECT_EQ(questions.size(), 1);
    EXPECT_EQ(columnTexts(column("price")), (QStringList{"100", "20"}));
    EXPECT_FALSE(marked(1, "File"));
    EXPECT_EQ(priceOf("00000002.pro"), 20);
}

// Leaving with rows only the table holds asks, and Cancel keeps them; the
// open record's changes are the main window's question, not the table's.
TEST_F(TableWindowTest, LeavingWithUnsavedRowsAsks) {
    writeWeapons({100, 20});
    start();
    auto& window = table();
    window.show();
    openRow(1);
    control("priceField")->setText("25");
    EXPECT_TRUE(window.close());
    EXPECT_TRUE(questions.isEmpty());

    window.show();
    setCell(0, "price", "7");
    answer = pw::ui::SaveAnswer::Cancel;
    EXPECT_FALSE(window.close());
    EXPECT_EQ(questions.size(), 1);
    EXPECT_TRUE(window.isVisible());
    window.showFolder(QString::fromStdString(dir.file("items")));
    EXPECT_EQ(questions.size(), 2);
    EXPECT_EQ(columnTexts(column("price")), (QStringList{"7", "25"}));
    answer = pw::ui::SaveAnswer::Save;
    EXPECT_TRUE(window.close());
    EXPECT_EQ(priceOf("00000001.pro"), 7);
}

} // namespace
