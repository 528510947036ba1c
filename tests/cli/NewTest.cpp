/*
 * Checks that `new` adds the item file, its list line and its message entries together, and that a
 * target folder without an items.lst is refused with no item written there.
 */
#include "CliFixture.h"

#include "common/VirtualFs.h"

namespace {

class NewCommand : public CliFixture {};

TEST_F(NewCommand, MakesTheNextItemOfTheList) {
    const std::string list = item("items.lst", "00000001.pro\r\n");
    const std::string from = item("00000001.pro", makeItem(0, {{"itemId", 1}, {"textId", 100}}));
    const std::string messages = textFile("pro_item.msg");

    // The list has one line, so the copy becomes item 2 in 00000002.pro. Only a name is given, so
    // the description is carried over from the source item's text.
    Run made = cli({"new", from, "--name", "Shiny Wrench"});
    ASSERT_EQ(made.code, 0) << made.err;
    const std::string file = dir.file("items/00000002.pro");
    EXPECT_EQ(made.out, file + "\t2\n");
    EXPECT_EQ(TempDir::read(list), "00000001.pro\r\n00000002.pro\r\n");
    // Text ID 200 has its entries already: the next free hundred.
    EXPECT_EQ(textFile("pro_item.msg"),
              messages + "{300}{}{Shiny Wrench}\r\n{301}{}{Heavy and dented.}\r\n");
    Run show = cli({"show", file});
    EXPECT_NE(show.out.find("itemId: 2\ntextId: 300\nname: Shiny Wrench\n"), std::string::npos)
        << show.out;

    std::filesystem::create_directories(pw::toFsPath(dir.file("elsewhere")));
    Run noList = cli({"new", from, "--into", dir.file("elsewhere")});
    EXPECT_EQ(noList.code, 1);
    EXPECT_EQ(noList.err,
              "Cannot open file \"" + dir.file("elsewhere/items.lst") + "\". File not found\n");
    EXPECT_EQ(pw::pathKind(dir.file("elsewhere/00000001.pro")), pw::PathKind::None);
}

} // namespace
