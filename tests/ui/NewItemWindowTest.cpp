#include "UiFixture.h"
#include "item/ItemBytes.h"
#include "ui/TextQuestion.h"

#include <QPushButton>
#include <QTest>

#include <optional>

namespace {

class NewItemWindowTest : public UiFixture {
  protected:
    void SetUp() override {
        UiFixture::SetUp();
        pw::ui::setTextAnswerer([this](const QString& label, const QString& value) {
            asked.append(label + " " + value);
            return answer;
        });
    }
    void TearDown() override {
        pw::ui::setTextAnswerer(nullptr);
        UiFixture::TearDown();
    }
    QStringList asked;
    std::optional<QString> answer;
};

// One line more in items.lst, one file whose ID is its line, two lines more
// in pro_item.msg; the new item is shown with its name.
TEST_F(NewItemWindowTest, NewFromThisMakesTheNextItemAndShowsIt) {
    const std::string list = dir.write("items/items.lst", "00000003.pro\n");
    start();
    mainWindow().activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&mainWindow()));
    openItem(0, [](pw::ItemImage& i) {
        i.putInt(pw::Area::Header, 100, 4, -1);
        i.putInt(pw::Area::Header, 3, 0, -1);
    });
    const std::string messages = TempDir::read(dir.file("files/pro_item.msg"));
    auto* button = control<QPushButton>("newButton");
    ASSERT_TRUE(button->isEnabled());

    answer.reset(); // Cancel makes nothing
    button->click();
    EXPECT_EQ(asked, QStringList{"Name of the new item: Rusty Pipe Wrench"});
    EXPECT_EQ(TempDir::read(list), "00000003.pro\n");

    answer = QStringLiteral("Shiny Wrench");
    QTest::keyClick(&mainWindow(), Qt::Key_N, Qt::ControlModifier);
    ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
    EXPECT_EQ(TempDir::read(list), "00000003.pro\n00000002.pro\n");
    // Text ID 200 has its entries already: the next free hundred.
    EXPECT_EQ(TempDir::read(dir.file("files/pro_item.msg")),
              messages + "{300}{}{Shiny Wrench}\r\n{301}{}{Heavy and dented.}\r\n");
    const std::string made = dir.file("items/00000002.pro");
    EXPECT_EQ(program().document().path(), made);
    EXPECT_EQ(pw::readFieldValue(TempDir::read(made), pw::fieldSpec(pw::FieldId::ItemId)), 2);
    EXPECT_EQ(text("nameField"), "Shiny Wrench");
    EXPECT_EQ(text("itemIDfield"), "2");
    EXPECT_FALSE(mainWindow().isWindowModified());
    EXPECT_TRUE(windows().open.listingRequested());
}

} // namespace
