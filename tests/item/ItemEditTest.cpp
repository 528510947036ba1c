#include "item/ItemEdit.h"

#include "item/ItemBytes.h"
#include "support/ErrorOf.h"
#include "support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>

namespace {

using pw::FieldId;
using pw::fieldSpec;

// The item's text ID, 100, is the number of its name; the next number, 101, is its description.
const std::string kMessages = "{100}{}{Wrench}\r\n{101}{}{Heavy.}\r\n";

// A weapon of 122 bytes with text ID 100.
std::string weapon() {
    std::string bytes(122, '\0');
    bytes[pw::kKindCodeOffset] = 3;
    pw::writeFieldValue(bytes, fieldSpec(FieldId::TextId), 100);
    return bytes;
}

// GoogleTest makes a new fixture object for each test, so each starts with its own folder and an
// unchanged message file.
class ItemEditTest : public ::testing::Test {
  protected:
    void SetUp() override { msg = dir.write("pro_item.msg", kMessages); }
    pw::CommitPlaces places() const { return {msg, std::nullopt}; }

    TempDir dir;
    std::string msg;
};

TEST_F(ItemEditTest, ChangesAreCheckedAsTheyAreMade) {
    pw::ItemEdit edit(dir.file("w.pro"), "", weapon());
    const struct {
        FieldId field;
        std::int64_t value;
        std::string error; // empty: taken
    } cases[] = {
        {FieldId::FireSound, 256, "256 is out of range for fireSound (0 to 255)"},
        {FieldId::ArmorClass, 1, "armorClass is not a field of this weapon item of 122 bytes"},
        {FieldId::Kind, 3, ""},
        // Numbers the lists lack are the mod's business.
        {FieldId::WeaponLooks, 13, ""},
        {FieldId::Attack1Mode, 12, ""},
        {FieldId::GroundArt, -1, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fieldSpec(c.field).name);
        const std::string before = edit.bytes();
        const std::string error = errorOf([&] { edit.set(fieldSpec(c.field), c.value); });
        if (c.error.empty()) {
            EXPECT_EQ(error, "no error");
            EXPECT_EQ(edit.get(fieldSpec(c.field)), c.value);
        } else {
            EXPECT_EQ(error, c.error);
            EXPECT_EQ(edit.bytes(), before);
        }
    }
    EXPECT_EQ(errorOf([&] { edit.setName("a}b"); }),
              "The name may not hold \"{\" or \"}\": pro_item.msg would end the text there");
    EXPECT_FALSE(edit.hasTexts());
}

TEST_F(ItemEditTest, AKindOfAnotherBlockGetsABlankBlockOfItsOwn) {
    std::string armor(57 + 72 + 3, '\x11'); // three bytes behind the block
    armor[0] = 0;                           // an item's type
    armor[pw::kKindCodeOffset] = 0;
    const struct {
        int code;
        std::size_t size; // the record's bytes afterwards
        bool blockKept;   // the armor block and what follows it stay
    } cases[] = {
        {0, 57 + 72 + 3, true}, {3, 57 + 65, false}, {5, 57, false},
        {200, 57, false},       {4, 57 + 24, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.code);
        pw::ItemEdit edit(dir.file("a.pro"), armor, armor);
        edit.setKind(c.code);
        EXPECT_EQ(edit.kindCode(), c.code);
        ASSERT_EQ(edit.bytes().size(), c.size);
        EXPECT_EQ(edit.bytes().substr(0, 35), armor.substr(0, 35)); // the header stays
        if (c.blockKept)
            EXPECT_EQ(edit.bytes().substr(57), armor.substr(57));
        else
            EXPECT_EQ(edit.bytes().substr(57), std::string(c.size - 57, '\0'));
    }
    // Back to the block it was read with, the file's bytes as read come back.
    pw::ItemEdit back(dir.file("a.pro"), armor, armor);
    back.set(fieldSpec(FieldId::ArmorClass), 9);
    back.setKind(5);
    back.setKind(3);
    back.setKind(0);
    EXPECT_EQ(back.bytes(), armor);

    // Through the field the same rule holds, and the code must fit its byte.
    pw::ItemEdit edit(dir.file("a.pro"), armor, armor);
    edit.set(fieldSpec(FieldId::Kind), 3);
    EXPECT_EQ(edit.bytes().size(), 57u + 65u);
    EXPECT_EQ(errorOf([&] { edit.setKind(256); }),
              "256 is out of range for the kind code (0 to 255)");
}

TEST_F(ItemEditTest, APictureNumberChangedCarriesItsCategory) {
    std::string armor(57 + 72, '\0');
    armor[52] = '\xFF'; // no inventory picture: -1
    armor[53] = armor[54] = armor[55] = '\xFF';
    armor[121] = 9; // a male looks category of the mod's own
    const struct {
        FieldId field;
        std::int64_t value;
        int categoryOffset;
        int category;
    } cases[] = {
        {FieldId::InventoryArt, 5, 52, 7},
        {FieldId::InventoryArt, 0xFFFFFF, 52, 255}, // unchanged: the category stays
        {FieldId::LooksMale, 2, 121, 1},
        {FieldId::LooksMale, 0, 121, 9}, // unchanged
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(fieldSpec(c.field).name);
        pw::ItemEdit edit(dir.file("a.pro"), armor, armor);
        edit.set(fieldSpec(c.field), c.value);
        EXPECT_EQ(static_cast<unsigned char>(edit.bytes()[c.categoryOffset]), c.category);
    }
    // A picture taken away again is "none": the whole number -1.
    pw::ItemEdit edit(dir.file("a.pro"), armor, armor);
    edit.set(fieldSpec(FieldId::InventoryArt), 5);
    edit.set(fieldSpec(FieldId::InventoryArt), 0xFFFFFF);
    EXPECT_EQ(edit.bytes().substr(52, 4), std::string(4, '\xFF'));
}

TEST_F(ItemEditTest, CommitWritesWhatChangedAndNothingElse) {
    const std::string path = dir.write("w.pro", weapon());
    auto untouched = pw::ItemEdit::open(path);
    auto done = untouched.commit(places());
    EXPECT_FALSE(done.itemWritten);
    EXPECT_FALSE(done.textsWritten);

    // The description alone makes commit write the message file here, and the item file is left
    // alone.
    auto renamed = pw::ItemEdit::open(path);
    renamed.setName("Wrench"); // what the file holds already
    renamed.setDescription("Heavier.");
    done = renamed.commit(places());
    EXPECT_FALSE(done.itemWritten);
    EXPECT_TRUE(done.textsWritten);
    EXPECT_EQ(TempDir::read(msg), "{100}{}{Wrench}\r\n{101}{}{Heavier.}\r\n");
    EXPECT_EQ(done.messages, TempDir::read(msg));

    auto priced = pw::ItemEdit::open(path);
    priced.set(fieldSpec(FieldId::Price), 7);
    done = priced.commit(places());
    EXPECT_TRUE(done.itemWritten);
    EXPECT_EQ(done.itemFile, path);
    EXPECT_EQ(pw::readFieldValue(TempDir::read(path), fieldSpec(FieldId::Price)), 7);
}

// pro_item.msg is written only together with the item: when the item cannot
// be written it gets every byte back, and the item's error travels on.
TEST_F(ItemEditTest, AFailedItemWriteLeavesTheNamesAsTheyWere) {
    const std::string readOnly = dir.write("r.pro", weapon());
    std::filesystem::permissions(pw::toFsPath(readOnly), std::filesystem::perms::owner_read);
    const std::string missingFolder = dir.file("nowhere/n.pro");
    for (const auto& [path, error] : {std::pair{readOnly, std::string("File access denied")},
                                      {missingFolder, std::string("Invalid filename")}}) {
        SCOPED_TRACE(path);
        pw::ItemEdit edit(path, weapon(), weapon());
        // Both parts must change: without a new price commit would have no item to write and would
        // go through with the new name.
        edit.set(fieldSpec(FieldId::Price), 9);
        edit.setName("Shiny");
        try {
            edit.commit(places());
            ADD_FAILURE() << "the commit went through";
        } catch (const pw::FileError& e) {
            EXPECT_EQ(std::string(e.what()), error);
            // The path must be the item's, so that a caller can tell which of the two files
            // failed.
            EXPECT_EQ(e.path(), path);
        }
        EXPECT_EQ(TempDir::read(msg), kMessages);
    }
    EXPECT_EQ(TempDir::read(readOnly), weapon());
    // Write permission comes back because some platforms, Windows among them, do not delete
    // read-only files.
    std::filesystem::permissions(pw::toFsPath(readOnly), std::filesystem::perms::owner_all);
}

// The item goes first: when pro_item.msg cannot be written after it, or
// another program changed the item since it was read, both files keep every
// byte and the failure names its file. (pro_item.msg is read anew under its
// lock: a change to it before the commit is kept, FileCommitTest has one
// made during it.)
TEST_F(ItemEditTest, BothFilesOrNeither) {
    struct Case {
        const char* what;
        std::function<void(const std::string& item)> meanwhile;
        std::string failure; // the start of the message
    };
    const Case cases[] = {
        {"pro_item.msg read-only",
         [&](const std::string&) {
             std::filesystem::permissions(pw::toFsPath(msg), std::filesystem::perms::owner_read);
         },
         "Cannot open file \"" + msg + "\". File access denied"},
        {"the item changed",
         [&](const std::string& item) {
             dir.write("w.pro", weapon() + "x");
             (void)item;
         },
         "Another program changed it"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        msg = dir.write("pro_item.msg", kMessages);
        const std::string path = dir.write("w.pro", weapon());
        auto edit = pw::ItemEdit::open(path);
        edit.set(fieldSpec(FieldId::Price), 9);
        edit.setName("Shiny");
        c.meanwhile(path);
        const std::string messagesThen = TempDir::read(msg);
        const std::string itemThen = TempDir::read(path);
        const std::string error = errorOf([&] { edit.commit(places()); });
        EXPECT_EQ(error.rfind(c.failure, 0), 0u) << error;
        EXPECT_EQ(TempDir::read(msg), messagesThen);
        EXPECT_EQ(TempDir::read(path), itemThen);
        std::filesystem::permissions(pw::toFsPath(msg), std::filesystem::perms::owner_all);
    }
}

} // namespace
