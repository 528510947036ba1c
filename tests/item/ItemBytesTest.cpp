#include "item/ItemBytes.h"
#include "item/ItemFields.h"
#include "item/ItemImage.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <map>

namespace {

std::string patternItem(std::size_t size, int kindCode) {
    std::string item(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        item[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    item[pw::kKindCodeOffset] = static_cast<char>(kindCode);
    return item;
}

// One table serves every door: a stable name and a control name each find
// exactly their field, and every field's bytes lie in the part of the file
// that holds it.
TEST(ItemFields, NamesFindTheirFieldAndBytesLieInTheirArea) {
    std::map<std::string_view, int> names;
    for (const auto& field : pw::kItemFields) {
        SCOPED_TRACE(field.name);
        EXPECT_EQ(pw::findField(field.name), &field);
        EXPECT_EQ(pw::findFieldByControl(field.control), &field);
        EXPECT_EQ(&pw::fieldSpec(field.id), &field);
        ++names[field.name];
        ++names[field.control];
        if (field.isText())
            continue;
        const pw::Area area = field.storedIn();
        const int start = area == pw::Area::Header ? 0 : pw::kBlockStart;
        const int size = area == pw::Area::Header ? pw::kHeaderSize : pw::blockSize(area);
        EXPECT_GE(field.offset, start);
        EXPECT_LE(field.offset + field.width(), start + size);
        if (field.categoryByte >= 0) {
            EXPECT_EQ(field.coding, pw::FieldCoding::Low24);
        }
    }
    for (auto [name, count] : names)
        EXPECT_EQ(count, 1) << name;
}

// Fields and hidden runs together cover each byte exactly once, whatever the
// kind code and length, a block cut short included.
TEST(ItemBytes, FieldsAndHiddenBytesCoverEveryByteOnce) {
    for (int code : {0, 1, 2, 3, 4, 5, 6, 7, 9, 255}) {
        for (std::size_t size = 57; size <= 200; ++size) {
            SCOPED_TRACE("kind " + std::to_string(code) + ", " + std::to_string(size) + " bytes");
            std::string item = patternItem(size, code);
            std::vector<int> count(size, 0);
            for (const auto& field : pw::kItemFields)
                if (!field.isText() && pw::itemHasField(item, field) &&
                    field.coding != pw::FieldCoding::HighNibble) // shares its byte with the low one
                    for (int i = 0; i < field.width(); ++i)
                        ++count[static_cast<std::size_t>(field.offset + i)];
            for (const auto& run : pw::hiddenByteRuns(item)) {
                EXPECT_EQ(item.substr(static_cast<std::size_t>(run.offset), run.bytes.size()),
                          run.bytes);
                for (std::size_t i = 0; i < run.bytes.size(); ++i)
                    ++count[static_cast<std::size_t>(run.offset) + i];
            }
            for (std::size_t i = 0; i < size; ++i)
                ASSERT_EQ(count[i], 1) << "byte " << i;
        }
    }
}

TEST(ItemBytes, FieldsOfABlockNeedTheirKindAndAllTheirBytes) {
    const pw::FieldSpec& minDamage = *pw::findField("damage.min"); // 61-64
    EXPECT_TRUE(pw::itemHasField(patternItem(122, 3), minDamage));
    EXPECT_TRUE(pw::itemHasField(patternItem(65, 3), minDamage));
    EXPECT_FALSE(pw::itemHasField(patternItem(64, 3), minDamage));
    EXPECT_FALSE(pw::itemHasField(patternItem(122, 0), minDamage));
    EXPECT_TRUE(pw::itemHasField(patternItem(57, 9), *pw::findField("price")));
    // The attack modes live in the header but belong to weapons.
    EXPECT_TRUE(pw::itemHasField(patternItem(57, 3), *pw::findField("attack2.mode")));
    EXPECT_FALSE(pw::itemHasField(patternItem(129, 0), *pw::findField("attack2.mode")));
}

struct WriteCase {
    const char* field;
    int kind;
    std::int64_t value;
    std::vector<std::pair<int, unsigned char>> bytes; // offset, expected byte
};

// A write changes the field's own bytes only: a nibble keeps the other, a
// 24-bit number its category byte.
TEST(ItemBytes, WritesTouchOnlyTheFieldsBytes) {
    const WriteCase cases[] = {
        {"price", 5, -2, {{48, 0xFF}, {49, 0xFF}, {50, 0xFF}, {51, 0xFE}}},
        {"inventoryArt", 6, 5, {{53, 0}, {54, 0}, {55, 5}}},
        {"attack1.mode", 3, 6, {{27, (((27 * 37 + 11) & 0xF0) | 6)}}},
        {"attack2.mode", 3, 7, {{27, (((27 * 37 + 11) & 0x0F) | 0x70)}}},
        {"projectile.id", 3, 300, {{82, 0}, {83, 1}, {84, 0x2C}}},
        {"damage.type", 3, 255, {{72, 0xFF}}},
        {"looks.female", 0, 16777215, {{126, 0xFF}, {127, 0xFF}, {128, 0xFF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const pw::FieldSpec& field = *pw::findField(c.field);
        const std::string before = patternItem(130, c.kind);
        std::string item = before;
        pw::writeFieldValue(item, field, c.value);
        EXPECT_EQ(pw::readFieldValue(item, field), c.value);
        std::string expected = before;
        for (auto [offset, byte] : c.bytes)
            expected[static_cast<std::size_t>(offset)] = static_cast<char>(byte);
        EXPECT_EQ(item, expected);
    }
}

TEST(ItemBytes, ValuesOutsideTheFieldAreRefusedUnwritten) {
    const std::pair<const char*, std::int64_t> cases[] = {
        {"damage.type", 256}, {"damage.type", -1},     {"projectile.id", 16777216},
        {"attack1.mode", 16}, {"price", 2147483648LL}, {"price", -2147483649LL},
        {"kind", 256},
    };
    for (auto [name, value] : cases) {
        SCOPED_TRACE(name);
        const pw::FieldSpec& field = *pw::findField(name);
        std::string item = patternItem(122, 3);
        const std::string before = item;
        std::string message = errorOf([&] { pw::writeFieldValue(item, field, value); });
        EXPECT_EQ(message, std::to_string(value) + " is out of range for " + name + " (" +
                               std::to_string(field.min()) + " to " + std::to_string(field.max()) +
                               ")");
        EXPECT_EQ(item, before);
    }
}

TEST(ItemBytes, HexTextBothWays) {
    EXPECT_EQ(pw::toHex(std::string("\x00\x1a\xff", 3)), "00 1a ff");
    EXPECT_EQ(pw::fromHex("00 1A ff"), std::string("\x00\x1a\xff", 3));
    EXPECT_EQ(pw::fromHex("001aff"), std::string("\x00\x1a\xff", 3));
    EXPECT_EQ(errorOf([] { pw::fromHex("0g"); }), "'0g' is not hexadecimal bytes");
    EXPECT_EQ(errorOf([] { pw::fromHex("abc"); }), "'abc' is not hexadecimal bytes");
}

TEST(ItemBytes, ShortFilesAreNoItems) {
    EXPECT_EQ(errorOf([] { pw::checkItemSize(std::string(56, '\0'), "x.pro"); }),
              "\"x.pro\" is not an item file: it has 56 bytes, fewer than the 57 of the header");
    EXPECT_EQ(errorOf([] { pw::checkItemSize(std::string(57, '\0'), "x.pro"); }), "no error");
}

} // namespace
