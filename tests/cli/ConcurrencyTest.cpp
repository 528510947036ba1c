#include "CliFixture.h"
#include "support/ShellOutput.h"

#include "text/MessageFile.h"

#include <cstdlib>
#include <map>
#include <set>
#include <sstream>

namespace {

// Two programs at once, each the real command line in a process of its own.
class Concurrency : public CliFixture {
  protected:
    // Runs the shell lines of `script` with `cli` standing for the program
    // on the fixture's text files; the output of the whole script.
    std::string shell(const std::string& script) {
        dir.write("script.sh", "cd '" + dir.path() + "'\ncli() { '" + std::string(PROTOWRIGHT_CLI) +
                                   "' --files '" + dir.file("files") + "' \"$@\"; }\n" + script);
        return runShell("sh '" + dir.file("script.sh") + "' 2>&1").text;
    }

    static std::vector<std::string> linesOf(const std::string& text) {
        std::vector<std::string> lines;
        std::istringstream in(text);
        for (std::string line; std::getline(in, line);)
            lines.push_back(line);
        return lines;
    }

    std::int64_t valueOf(const std::string& path, const char* field) {
        return pw::readFieldValue(TempDir::read(path), *pw::findField(field));
    }
};

// Two sets over the same items at once: each edit is either made and
// reported, or reported as not made; none is lost in silence.
TEST_F(Concurrency, TwoSetsOverTheSameItemsLoseNoEditInSilence) {
    // The programs run at once from a shell script; Windows (and Wine) has no sh of its own.
    if (std::system("sh -c true > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "sh is needed";
    constexpr int kItems = 150;
    std::vector<std::string> paths;
    for (int i = 0; i < kItems; ++i)
        paths.push_back(
            item("i" + std::to_string(i) + ".pro", makeItem(3, {{"price", 50}, {"weight", 10}})));
    std::map<std::string, std::int64_t> price, weight;
    for (const auto& path : paths) {
        price[path] = 50;
        weight[path] = 10;
    }
    for (int round = 0; round < 6; ++round) {
        SCOPED_TRACE(round);
        shell("cli set items/*.pro price+=1 > a.out 2> a.err &\n"
              "cli set items/*.pro weight+=1 > b.out 2> b.err &\n"
              "wait\n");
        // Every file once: in the report of the edits made, or among the failures.
        for (const auto& [side, field, values] :
             {std::tuple{"a", "price", &price}, std::tuple{"b", "weight", &weight}}) {
            std::set<std::string> done, refused;
            for (const auto& line : linesOf(TempDir::read(dir.file(std::string(side) + ".out"))))
                done.insert(dir.file(line.substr(0, line.find(':'))));
            for (const auto& line : linesOf(TempDir::read(dir.file(std::string(side) + ".err")))) {
                ASSERT_NE(line.find("Another program changed it since it was read"),
                          std::string::npos)
                    << line;
                const auto open = line.find('"') + 1;
                refused.insert(dir.file(line.substr(open, line.find('"', open) - open)));
            }
            for (const auto& path : paths) {
                ASSERT_NE(done.count(path), refused.count(path)) << side << " " << path;
                (*values)[path] += done.count(path);
                EXPECT_EQ(valueOf(path, field), (*values)[path]) << path;
            }
        }
    }
}

// Two programs making new items in one folder, and a third renaming an item
// meanwhile: they take turns, so that every new item has an ID, a file, a
// list line and a name of its own, and no name is lost.
TEST_F(Concurrency, NewItemsAtOnceGetIdsFilesLinesAndNamesOfTheirOwn) {
    // The programs run at once from a shell script; Windows (and Wine) has no sh of its own.
    if (std::system("sh -c true > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "sh is needed";
    item("00000001.pro", makeItem(5, {{"itemId", 1}, {"textId", 100}}));
    item("items.lst", "00000001.pro\r\n");
    constexpr int kEach = 8;
    const std::string output = shell(
        "for i in $(seq 1 " + std::to_string(kEach) +
        "); do cli new items/00000001.pro --name \"First $i\" || echo FAILED; done > a.out &\n"
        "for i in $(seq 1 " +
        std::to_string(kEach) +
        "); do cli new items/00000001.pro --name \"Second $i\" || echo FAILED; done > b.out &\n"
        "for i in $(seq 1 " +
        std::to_string(kEach) +
        "); do cli set items/00000001.pro \"description=Said $i\" >/dev/null || echo FAILED; "
        "done > c.out &\n"
        "wait\n");
    EXPECT_EQ(output, "");
    for (const char* out : {"a.out", "b.out", "c.out"})
        EXPECT_EQ(TempDir::read(dir.file(out)).find("FAILED"), std::string::npos) << out;

    const auto listed = linesOf(TempDir::read(dir.file("items/items.lst")));
    ASSERT_EQ(listed.size(), 1u + 2 * kEach);
    std::set<std::string> distinct(listed.begin(), listed.end());
    EXPECT_EQ(distinct.size(), listed.size());
    const std::string messages = textFile("pro_item.msg");
    for (std::size_t line = 1; line < listed.size(); ++line) {
        std::string name = listed[line];
        name.erase(name.find_last_not_of('\r') + 1);
        const std::string bytes = TempDir::read(dir.file("items/" + name));
        ASSERT_FALSE(bytes.empty()) << name;
        // Line N is the item whose ID is N, named in pro_item.msg.
        EXPECT_EQ(pw::readFieldValue(bytes, *pw::findField("itemId")),
                  static_cast<std::int64_t>(line + 1));
        const auto textId = pw::readFieldValue(bytes, *pw::findField("textId"));
        EXPECT_NE(pw::msgTextIn(messages, std::to_string(textId)), "") << name;
    }
    for (int i = 1; i <= kEach; ++i)
        for (const char* who : {"First ", "Second "})
            EXPECT_NE(messages.find("}{}{" + std::string(who) + std::to_string(i) + "}"),
                      std::string::npos)
                << who << i;
    EXPECT_EQ(pw::msgTextIn(messages, "101"), "Said " + std::to_string(kEach));
}

} // namespace
