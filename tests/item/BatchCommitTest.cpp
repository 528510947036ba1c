#include "item/BatchCommit.h"
#include "item/ItemEdit.h"

#include "item/ItemBytes.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

using pw::FieldId;
using pw::fieldSpec;

const std::string kMessages = "{100}{}{Wrench}\r\n{101}{}{Heavy.}\r\n{200}{}{Vest}\r\n";

// A weapon of 122 bytes with the text ID and price given.
std::string weapon(std::int32_t textId, std::int32_t price = 0) {
    std::string bytes(122, '\0');
    bytes[pw::kKindCodeOffset] = 3;
    pw::writeFieldValue(bytes, fieldSpec(FieldId::TextId), textId);
    pw::writeFieldValue(bytes, fieldSpec(FieldId::Price), price);
    return bytes;
}

class BatchCommitTest : public ::testing::Test {
  protected:
    void SetUp() override { msg = dir.write("pro_item.msg", kMessages); }
    pw::CommitPlaces places() const { return {msg, std::nullopt, std::nullopt, false}; }

    // An edit of the weapon at `name`: its price set, and a name when given.
    pw::ItemEdit priced(const std::string& name, std::int32_t textId, std::int32_t price,
                        const char* itemName = nullptr) {
        const std::string path = dir.file(name);
        const std::string before = std::filesystem::exists(path) ? TempDir::read(path) : "";
        pw::ItemEdit edit(path, before, weapon(textId, price));
        if (itemName)
            edit.setName(itemName);
        return edit;
    }

    static void readOnly(const std::string& path) {
        std::filesystem::permissions(path, std::filesystem::perms::owner_read);
    }

    TempDir dir;
    std::string msg;
};

// Each edit's item file and texts go together: an item that cannot be
// written leaves its name out of pro_item.msg, the others are written, and
// later edits see the texts of earlier ones.
TEST_F(BatchCommitTest, AnItemThatFailsTakesOnlyItsOwnTexts) {
    dir.write("a.pro", weapon(100));
    const std::string locked = dir.write("b.pro", weapon(200));
    readOnly(locked);
    pw::BatchCommit batch(places());
    const pw::Committed a = batch.add(priced("a.pro", 100, 5, "Oiled Wrench"));
    EXPECT_TRUE(a.itemWritten && a.textsWritten);
    EXPECT_EQ(a.messageLines.removed, std::vector<std::string>{"{100}{}{Wrench}"});
    EXPECT_EQ(a.messageLines.added, std::vector<std::string>{"{100}{}{Oiled Wrench}"});
    batch.add(priced("b.pro", 200, 6, "Oiled Vest"));
    // Two new items sharing text ID 300: one entry, the last one's name.
    batch.add(priced("c.pro", 300, 7, "Pipe"));
    batch.add(priced("d.pro", 300, 8, "Long Pipe"));
    pw::ItemEdit described(dir.file("a.pro"), weapon(100, 5), weapon(100, 5));
    described.setDescription("Oiled and heavy.");
    EXPECT_FALSE(batch.add(described).itemWritten);

    const auto failures = batch.run();
    ASSERT_EQ(failures.size(), 5u);
    EXPECT_EQ(errorOf([&] { std::rethrow_exception(failures[1]); }), "File access denied");
    for (std::size_t i : {0, 2, 3, 4})
        EXPECT_FALSE(failures[i]) << i;
    EXPECT_EQ(TempDir::read(msg), "{100}{}{Oiled Wrench}\r\n{101}{}{Oiled and heavy.}\r\n"
                                  "{200}{}{Vest}\r\n{300}{}{Long Pipe}\r\n");
    EXPECT_EQ(batch.messagesWritten(), TempDir::read(msg));
    EXPECT_EQ(TempDir::read(dir.file("a.pro")), weapon(100, 5));
    EXPECT_EQ(TempDir::read(locked), weapon(200));
    EXPECT_EQ(TempDir::read(dir.file("d.pro")), weapon(300, 8));
}

// When pro_item.msg cannot be written, every edit with texts fails with its
// error and its item file is as before (a new one gone); the edits without
// texts stay written.
TEST_F(BatchCommitTest, AMessageFileThatCannotBeWrittenTakesBackTheItemsWithTexts) {
    dir.write("a.pro", weapon(100, 1));
    dir.write("p.pro", weapon(200, 1));
    readOnly(msg);
    pw::BatchCommit batch(places());
    batch.add(priced("a.pro", 100, 5, "Oiled Wrench"));
    batch.add(priced("p.pro", 200, 6));
    batch.add(priced("new.pro", 300, 7, "Pipe"));

    const auto failures = batch.run();
    const std::string error = "Cannot open file \"" + msg + "\". File access denied";
    EXPECT_EQ(errorOf([&] { std::rethrow_exception(failures[0]); }), error);
    EXPECT_FALSE(failures[1]);
    EXPECT_EQ(errorOf([&] { std::rethrow_exception(failures[2]); }), error);
    EXPECT_EQ(TempDir::read(msg), kMessages);
    EXPECT_FALSE(batch.messagesWritten());
    EXPECT_EQ(TempDir::read(dir.file("a.pro")), weapon(100, 1));
    EXPECT_EQ(TempDir::read(dir.file("p.pro")), weapon(200, 6));
    EXPECT_FALSE(std::filesystem::exists(dir.file("new.pro")));
}

// An edit whose texts its entry cannot take is refused when added, alone.
TEST_F(BatchCommitTest, AnEditThatFailsItsChecksIsLeftOut) {
    dir.write("pro_item.msg", "{100}{Wrench}\r\n{200}{}{Vest}\r\n");
    pw::BatchCommit batch(places());
    EXPECT_EQ(errorOf([&] { batch.add(priced("a.pro", 100, 5, "Oiled Wrench")); }),
              "The name is not saved: the entry {100} on line 1 of pro_item.msg is not of the "
              "form {100}{}{text} on one line. Correct it there first");
    batch.add(priced("b.pro", 200, 6, "Oiled Vest"));
    const auto failures = batch.run();
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_FALSE(failures[0]);
    EXPECT_FALSE(std::filesystem::exists(dir.file("a.pro")));
    EXPECT_EQ(TempDir::read(msg), "{100}{Wrench}\r\n{200}{}{Oiled Vest}\r\n");
}

} // namespace
