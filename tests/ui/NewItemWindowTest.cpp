#include "UiFixture.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/ItemBytes.h"
#include "support/ArchiveBuilder.h"
#include "support/PrototypeFixtures.h"
#include "text/TextFilePaths.h"
#include "ui/FolderChooser.h"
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
        // The answerer holds this fixture's pointer, so it is taken out before the fixture goes
        // away.
        pw::ui::setTextAnswerer(nullptr);
        UiFixture::TearDown();
    }
    QStringList asked;
    std::optional<QString> answer;

    // A creature of the first game (412 bytes), "Giant Rat" at text ID 100.
    static std::string rat() {
        return prototype(pw::kCritterRecord, {{"id", 1}, {"textId", 100}, {"team", 7}}, 0, 412);
    }
    // What New from this must make of it: ID 2, text ID 200, every other byte kept.
    static std::string secondRat() {
        std::string bytes = rat();
        pw::writeFieldValue(bytes, *pw::kCritterRecord.findField("id"), 2);
        pw::writeFieldValue(bytes, *pw::kCritterRecord.findField("textId"), 200);
        return bytes;
    }
    static constexpr const char* kRatTexts = "{100}{}{Giant Rat}\r\n{101}{}{Big and hungry.}\r\n";
    static constexpr const char* kNewRatTexts =
        "{200}{}{Sewer Rat}\r\n{201}{}{Big and hungry.}\r\n";

    // Presses New from this on the record shown and names the new one.
    void makeNewRat() {
        answer = QStringLiteral("Sewer Rat");
        control<QPushButton>("newButton")->click();
        ASSERT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();
        EXPECT_EQ(asked, QStringList{"Name of the new critter: Giant Rat"});
    }
    void expectShown(const std::string& made) {
        const pw::ui::RecordDocument& document = program().document();
        EXPECT_EQ(document.path(), made);
        EXPECT_EQ(&document.recordType(), &pw::kCritterRecord);
        EXPECT_EQ(document.bytes(), secondRat());
        EXPECT_EQ(document.name(), "Sewer Rat");
        EXPECT_FALSE(mainWindow().isWindowModified());
        EXPECT_TRUE(windows().open.listingRequested());
    }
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

// A creature's new one goes through critters.lst and pro_crit.msg, keeps
// its 412 bytes, and is the record shown; pro_item.msg is not touched.
TEST_F(NewItemWindowTest, NewFromThisMakesTheNextCreatureThroughItsListAndMessages) {
    gameFile("pro_crit.msg", kRatTexts);
    std::filesystem::create_directories(dir.file("critters"));
    const std::string list = dir.write("critters/critters.lst", "00000001.pro\r\n");
    const std::string source = dir.write("critters/00000001.pro", rat());
    const std::string items = TempDir::read(dir.file("files/pro_item.msg"));
    start();
    program().openItem(source);
    pw::ui::guard([&] { mainWindow().showOpenedItem(); });
    makeNewRat();
    EXPECT_EQ(TempDir::read(list), "00000001.pro\r\n00000002.pro\r\n");
    EXPECT_EQ(TempDir::read(dir.file("files/pro_crit.msg")), std::string(kRatTexts) + kNewRatTexts);
    EXPECT_EQ(TempDir::read(dir.file("files/pro_item.msg")), items);
    EXPECT_EQ(TempDir::read(dir.file("critters/00000002.pro")), secondRat());
    EXPECT_EQ(TempDir::read(source), rat());
    expectShown(dir.file("critters/00000002.pro"));
}

// Through the game's layers the creature, its list line and its texts go
// to the top loose folder, the list and messages read from the archive.
TEST_F(NewItemWindowTest, NewFromThisInsideTheGameWritesTheCreaturesFilesToTheTopFolder) {
    gameFile("pro_crit.msg", kRatTexts);
    std::filesystem::create_directories(dir.file("game/data/proto/critters"));
    dir.write("game/duskland.cfg", "[system]\r\nmaster_dat=master.dat\r\nmaster_patches=data\r\n");
    archive_test::ArchiveBuilder master;
    for (const auto& file : pw::kTextFiles)
        master.compressed(
            pw::gamePathOf(file),
            TempDir::read(pw::resolveFileName(dir.file(std::string("files/") + file.fileName))));
    master.compressed("proto\\critters\\critters.lst", "00000001.pro\r\n");
    dir.write("game/master.dat", master.bytes());
    dir.write("game/data/proto/critters/00000001.pro", rat());
    start();
    useGame();
    ASSERT_FALSE(program().layers().empty());
    program().openItem(dir.file("game/data/proto/critters/00000001.pro"),
                       "proto/critters/00000001.pro");
    pw::ui::guard([&] { mainWindow().showOpenedItem(); });
    makeNewRat();
    const std::string made = dir.file("game/data/proto/critters/00000002.pro");
    EXPECT_EQ(TempDir::read(made), secondRat());
    EXPECT_EQ(TempDir::read(dir.file("game/data/proto/critters/critters.lst")),
              "00000001.pro\r\n00000002.pro\r\n");
    EXPECT_EQ(TempDir::read(dir.file("game/data/text/english/game/pro_crit.msg")),
              std::string(kRatTexts) + kNewRatTexts);
    EXPECT_FALSE(std::filesystem::exists(dir.file("game/data/text/english/game/pro_item.msg")));
    expectShown(made);
    EXPECT_EQ(program().document().gamePath(), "proto/critters/00000002.pro");
    // Names are read from the loose copy written from now on.
    EXPECT_EQ(program().paths().proCritMsgFile,
              pw::resolveFileName(dir.file("game/data/text/english/game/pro_crit.msg")));
    pw::clearArchiveCache();
}

} // namespace
