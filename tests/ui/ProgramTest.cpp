// The program's state and the windows built on it: the settings store the
// program is given is the only one they read and write, and the open item
// changes only as a whole.
#include "UiFixture.h"

#include "common/Error.h"
#include "settings/RecentItems.h"

#include <QPushButton>

namespace {

using pw::ui::Program;

// An item's path inside the game is kept only with an item read whole, and
// reading the item again keeps it.
TEST(Program, KeepsTheItemsGamePathOnlyWithAnItemReadWhole) {
    TempDir dir;
    Program program(std::make_unique<pw::HiveFileRegistry>(dir.file("settings.reg")));
    const std::string good = dir.write("00000001.pro", patternedItem(1, 100, 8));
    const std::string cut = dir.write("00000002.pro", patternedItem(1, 100, 8).substr(0, 20));

    program.openItem(good, "proto/items/00000001.pro");
    EXPECT_EQ(program.document().path(), good);
    EXPECT_EQ(program.itemGamePath(), "proto/items/00000001.pro");

    program.reopenItem();
    EXPECT_EQ(program.document().path(), good);
    EXPECT_EQ(program.document().kindCode(), 1);
    EXPECT_EQ(program.itemGamePath(), "proto/items/00000001.pro");

    EXPECT_THROW(program.openItem(cut, "proto/items/00000002.pro"), pw::Error);
    EXPECT_TRUE(program.document().path().empty());
    EXPECT_FALSE(program.document().isOpen());
    EXPECT_TRUE(program.itemGamePath().empty());

    // A plain path after a game path leaves none behind.
    program.openItem(good, "proto/items/00000001.pro");
    program.openItem(good);
    EXPECT_TRUE(program.itemGamePath().empty());
}

class ProgramWindowsTest : public UiFixture {};

// Windows built on a program read their settings from the store it was given
// and write there; the user's settings file is neither read nor written.
TEST_F(ProgramWindowsTest, WindowsUseTheStoreTheProgramWasGiven) {
    const std::string given = dir.file("given.reg");
    const std::string usersFile = pw::defaultHivePath();
    auto store = [](const std::string& path, const std::string& folder, std::uint32_t namesOnly) {
        pw::HiveFileRegistry registry(path);
        pw::OpenRegistryKey key(registry);
        registry.writeString("Default Open Directory", folder);
        registry.writeDword("Only List FileNames", namesOnly);
    };
    store(given, dir.file("elsewhere"), 1);
    store(usersFile, dir.file("users"), 0);
    const std::string usersBytes = TempDir::read(usersFile);

    start(std::make_unique<pw::HiveFileRegistry>(given));
    EXPECT_EQ(windows().open.directory().toStdString(), dir.file("elsewhere"));
    EXPECT_TRUE(windows().config.fileNamesOnly());

    const std::string item = openItem(1, [](pw::ItemImage&) {});
    windows().open.setDirectory(QString::fromStdString(dir.file("items")));
    windows().open.reject(); // stores the folder
    QTimer::singleShot(0, &windows().config,
                       [&] { windows().config.findChild<QPushButton*>("doneButton")->click(); });
    windows().config.exec();
    EXPECT_TRUE(errors.messages.isEmpty()) << errors.messages.join("\n").toStdString();

    pw::HiveFileRegistry reread(given);
    EXPECT_EQ(pw::readRecentItems(reread), (std::vector<pw::RecentItem>{{item, ""}}));
    pw::OpenRegistryKey key(reread);
    EXPECT_EQ(reread.readString("Default Open Directory"), dir.file("items"));
    EXPECT_EQ(reread.readString("proto.msg Directory"), dir.file("files"));
    EXPECT_EQ(TempDir::read(usersFile), usersBytes);
}

} // namespace
