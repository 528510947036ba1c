// The table of a folder's items: sort, batch edits with undo, one save for
// all, and the main window showing the same records.
#include "UiFixture.h"

#include "item/ItemBytes.h"
#include "ui/RecordTable.h"
#include "ui/TableWindow.h"
#include "ui/TextQuestion.h"

#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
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

} // namespace
