/*
 * Checks the tables that describe record fields and the functions that read, write and list a
 * record's bytes. The tests build records in memory from a fixed byte pattern, call the code, and
 * compare the result with that pattern, so a stray change to a neighbouring byte shows up. One
 * helper turns a field's coding and mask into the bits it owns in a given byte; the coverage test
 * and the flag test both rest on it. Table tests walk the record types with several kind codes and
 * sizes, while the write tests look fields up by name and use items.
 */
#include "item/ItemBytes.h"
#include "item/ItemFields.h"
#include "item/ItemImage.h"
#include "item/RecordType.h"

#include "support/ErrorOf.h"

#include <gtest/gtest.h>

#include <array>
#include <map>

namespace {

// The pattern steps by 37, which is odd, so no value repeats within 256 bytes and a byte written
// to the wrong place is noticed. Byte 26, for example, is 26 * 37 + 11 = 973, or 0xCD in its low
// eight bits.
std::string patternItem(std::size_t size, int kindCode) {
    std::string item(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        item[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    item[0] = 0; // an item's type
    // Sets one byte, after the fill so that the pattern does not overwrite it.
    item[pw::kKindCodeOffset] = static_cast<char>(kindCode);
    return item;
}

// A record of `type` whose bytes differ from byte to byte, its selector (for
// a type with kinds) `code`.
std::string patternRecord(const pw::RecordType& type, std::size_t size, int code) {
    std::string record(size, '\0');
    for (std::size_t i = 0; i < size; ++i)
        record[i] = static_cast<char>((i * 37 + 11) & 0xFF);
    record[0] = static_cast<char>(type.typeCode);
    // A one-byte selector is stored directly, so 255 fits as 0xFF. Otherwise the kind is a field
    // and goes through writeFieldValue, in that field's own coding. The record must be long enough
    // to hold the selector.
    if (type.selectorWidth == 1)
        record[static_cast<std::size_t>(type.selectorOffset)] = static_cast<char>(code);
    else if (type.kindField)
        pw::writeFieldValue(record, pw::fieldSpec(*type.kindField), code);
    return record;
}

// The selector codes worth trying of a type: each kind, and some beyond.
std::vector<int> codesOf(const pw::RecordType& type) {
    // A type without kinds still yields one code, so the loops over codes run once for it instead
    // of skipping the type.
    if (!type.hasKinds())
        return {-1};
    std::vector<int> codes;
    // The bound is inclusive on purpose: with 6 kinds this gives 0 to 6, one past the last index,
    // followed by 9 and 255.
    for (int code = 0; code <= static_cast<int>(type.kinds.size()); ++code)
        codes.push_back(code);
    codes.push_back(9);
    codes.push_back(255);
    return codes;
}

// One table per type serves every door: a stable name finds exactly its
// field of its type, and every field's bytes lie in the part of the file
// that holds it.
TEST(ItemFields, NamesFindTheirFieldAndBytesLieInTheirArea) {
    for (const pw::RecordType* type : pw::recordTypes()) {
        std::map<std::string_view, int> names;
        for (const auto& field : type->fields) {
            SCOPED_TRACE(std::string(type->noun) + " " + std::string(field.name));
            // Compares addresses, not contents: the lookups by name, by field and by ID must lead
            // back to this very table entry, so a copy or a second entry with the same name fails.
            EXPECT_EQ(type->findField(field.name), &field);
            EXPECT_EQ(&pw::recordTypeOfField(field), type);
            EXPECT_EQ(&pw::fieldSpec(field.id), &field);
            ++names[field.name];
            if (field.isText())
                continue;
            const pw::Area area = field.storedIn();
            // Offsets count from the start of the file. The first area therefore starts at 0 and
            // is given the tail's bytes as well, while any other area starts behind the header. An
            // armor block of 72 bytes behind a 57-byte header ends at 129, just where looks.female
            // (126 to 128) ends.
            const bool first = area == type->firstArea();
            const int start = first ? 0 : type->headerSize();
            const int size = type->sizeOf(area) + (first ? type->tailSize : 0);
            EXPECT_GE(field.offset, start);
            EXPECT_LE(field.offset + field.width(), start + size);
            // A negative categoryByte means the field has none. A field with one must be a 24-bit
            // number, so the category stays outside its value: inventoryArt is bytes 53 to 55 and
            // its category is byte 52.
            if (field.categoryByte >= 0) {
                EXPECT_EQ(field.coding, pw::FieldCoding::Low24);
            }
        }
        for (auto [name, count] : names)
            EXPECT_EQ(count, 1) << name;
    }
}

// The bits of file byte `offset` that the field's value is made of.
unsigned bitsOf(const pw::FieldSpec& field, int offset) {
    // A byte outside the field gives 0, so callers may ask about any offset of the record.
    if (offset < field.offset || offset >= field.offset + field.width())
        return 0;
    switch (field.coding) {
    case pw::FieldCoding::LowNibble:
        return 0x0F;
    case pw::FieldCoding::HighNibble:
        return 0xF0;
    // The mask is laid over four bytes, highest first. A mask of 0xF7FF0400 gives 0xF7 for the
    // field's first byte, then 0xFF, 0x04 and 0x00.
    case pw::FieldCoding::Bit:
    case pw::FieldCoding::Masked:
        return (field.mask >> (8 * (3 - (offset - field.offset)))) & 0xFF;
    default:
        return 0xFF;
    }
}

// Fields, the type's byte 0 and hidden runs together cover each bit exactly
// once, whatever the type, the kind code and the length, a block cut short
// included.
TEST(ItemBytes, FieldsAndHiddenBytesCoverEveryBitOnce) {
    for (const pw::RecordType* type : pw::recordTypes())
        for (int code : codesOf(*type)) {
            const auto first = static_cast<std::size_t>(type->headerSize());
            // Starting at the bare header and growing one byte at a time cuts a block at every
            // point within its first 100 bytes, including in the middle of a field.
            for (std::size_t size = first; size <= first + 100; ++size) {
                SCOPED_TRACE(std::string(type->noun) + ", kind " + std::to_string(code) + ", " +
                             std::to_string(size) + " bytes");
                const std::string record = patternRecord(*type, size, code);
                // One counter per bit, starting at zero, with index 0 the lowest bit of the byte.
                // A count of 0 means a bit nobody reports, 2 a bit reported twice.
                std::vector<std::array<int, 8>> count(size, std::array<int, 8>{});
                auto add = [&](int offset, unsigned bits) {
                    for (int bit = 0; bit < 8; ++bit)
                        if (bits & (1u << bit))
                            ++count[static_cast<std::size_t>(offset)]
                                   [static_cast<std::size_t>(bit)];
                };
                // A field cut off by the end of the record, or of another kind, is not counted
                // here; whatever bytes it leaves must then turn up in a hidden run.
                for (const auto& field : type->fields)
                    if (!field.isText() && type->has(record, field))
                        for (int i = field.offset; i < field.offset + field.width(); ++i)
                            add(i, bitsOf(field, i));
                if (type != &pw::kItemRecord)
                    add(0, 0xFF);     // the type; an item's ID holds it
                int previousEnd = -1; // runs in file order, each as long as it goes
                for (const auto& run : pw::hiddenByteRuns(*type, record)) {
                    // The end is one past the run's last byte, so the strict comparison also
                    // refuses runs that touch. After a run at 10 of 3 bytes the next may start at
                    // 14 but not at 13, since those two should be one run.
                    EXPECT_GT(run.offset, previousEnd);
                    previousEnd = run.offset + static_cast<int>(run.bytes.size());
                    EXPECT_EQ(record.substr(static_cast<std::size_t>(run.offset), run.bytes.size()),
                              run.bytes);
                    // A run claims whole bytes, so a byte in which a field owns even one bit must
                    // not be in a run, or that bit counts 2.
                    for (std::size_t i = 0; i < run.bytes.size(); ++i)
                        add(run.offset + static_cast<int>(i), 0xFF);
                }
                for (std::size_t i = 0; i < size; ++i)
                    for (int bit = 0; bit < 8; ++bit)
                        ASSERT_EQ(count[i][static_cast<std::size_t>(bit)], 1)
                            << "byte " << i << ", bit " << bit;
            }
        }
}

// Every byte of a whole prototype of the other types has a name: one of its
// full size hides none, whatever its type and kind (a 412-byte creature
// included). Below the block an item hides none either.
TEST(ItemBytes, NoByteOfAWholeRecordIsHidden) {
    // Skipping the first entry relies on the item type standing first in recordTypes(); items get
    // their own loop below.
    for (const pw::RecordType* type : pw::recordTypes().subspan(1))
        for (int code : codesOf(*type)) {
            const auto full = static_cast<std::size_t>(type->fullSize(code));
            // Both lengths count as whole, with the tail and without it. For a type whose tail is
            // 0 bytes the same size is simply tried twice.
            for (std::size_t size : {full, full - static_cast<std::size_t>(type->tailSize)}) {
                SCOPED_TRACE(std::string(type->noun) + ", kind " + std::to_string(code) + ", " +
                             std::to_string(size) + " bytes");
                const auto runs = pw::hiddenByteRuns(*type, patternRecord(*type, size, code));
                if (!runs.empty())
                    ADD_FAILURE() << "hidden bytes at " << runs.front().offset;
            }
        }
    for (int code : {0, 1, 2, 3, 4, 5, 6}) {
        SCOPED_TRACE(code);
        const std::string item = patternItem(200, code);
        // At 200 bytes the file is longer than an armor item, which ends at 129, so runs behind
        // the header are expected here and only those within it fail.
        for (const auto& run : pw::hiddenByteRuns(pw::kItemRecord, item))
            EXPECT_GE(run.offset, pw::kHeaderSize) << "hidden bytes at " << run.offset;
    }
}

// Each flag set and cleared alone changes its own bit and nothing else; bits
// no flag names survive.
TEST(ItemBytes, EachFlagChangesOnlyItsBit) {
    for (const auto& field : pw::kItemFields) {
        if (field.coding != pw::FieldCoding::Bit)
            continue;
        SCOPED_TRACE(field.name);
        // The pattern already holds the flag in one of the two states, so trying both makes sure
        // that one of the writes really flips the bit.
        for (int value : {1, 0}) {
            const std::string before = patternItem(122, 3);
            std::string item = before;
            pw::writeFieldValue(item, field, value);
            EXPECT_EQ(pw::readFieldValue(item, field), value);
            for (int i = 0; i < 122; ++i) {
                const auto b = static_cast<std::size_t>(i);
                const unsigned bits = bitsOf(field, i);
                // The casts to unsigned char keep a byte of 0x80 or more from being sign-extended.
                // With byte 26 at 0xCD and the bit 0x02, setting expects 0xCF and clearing expects
                // 0xCD.
                const unsigned expected =
                    (static_cast<unsigned char>(before[b]) & ~bits) | (value ? bits : 0u);
                ASSERT_EQ(static_cast<unsigned char>(item[b]), expected & 0xFF) << "byte " << i;
            }
        }
    }
}

TEST(ItemBytes, FieldsOfABlockNeedTheirKindAndAllTheirBytes) {
    const pw::FieldSpec& minDamage = *pw::findField("damage.min"); // 61-64
    EXPECT_TRUE(pw::itemHasField(patternItem(122, 3), minDamage));
    // The last byte of damage.min is at offset 64, so 65 bytes is the shortest item that has the
    // field and 64 is one too few.
    EXPECT_TRUE(pw::itemHasField(patternItem(65, 3), minDamage));
    EXPECT_FALSE(pw::itemHasField(patternItem(64, 3), minDamage));
    EXPECT_FALSE(pw::itemHasField(patternItem(122, 0), minDamage));
    // The price lies in the header, at 48 to 51, so a bare header is enough even with a kind code
    // such as 9.
    EXPECT_TRUE(pw::itemHasField(patternItem(57, 9), *pw::findField("price")));
    // The attack modes' byte is in every item's header.
    EXPECT_TRUE(pw::itemHasField(patternItem(57, 3), *pw::findField("attack2.mode")));
    EXPECT_TRUE(pw::itemHasField(patternItem(57, 0), *pw::findField("attack2.mode")));
}

// Only bytes the write may change are listed; any other byte must keep its pattern value.
struct WriteCase {
    const char* field;
    int kind;
    std::int64_t value;
    std::vector<std::pair<int, unsigned char>> bytes; // offset, expected byte
};

// A write changes the field's own bytes only: a nibble keeps the other, a
// 24-bit number its category byte.
TEST(ItemBytes, WritesTouchOnlyTheFieldsBytes) {
    // Numbers are stored highest byte first: 300 is 0x012C and becomes 0, 1, 0x2C. Byte 27 starts
    // as 0xF2 and is shared by both attack modes, so writing 6 to the first gives 0xF6 and 7 to
    // the second gives 0x72.
    const WriteCase cases[] = {
        {"price", 5, -2, {{48, 0xFF}, {49, 0xFF}, {50, 0xFF}, {51, 0xFE}}},
        {"inventoryArt", 6, 5, {{53, 0}, {54, 0}, {55, 5}}},
        {"attack1.mode", 3, 6, {{27, (((27 * 37 + 11) & 0xF0) | 6)}}},
        {"attack2.mode", 3, 7, {{27, (((27 * 37 + 11) & 0x0F) | 0x70)}}},
        {"projectile.id", 3, 300, {{82, 0}, {83, 1}, {84, 0x2C}}},
        {"damage.type", 3, 255, {{69, 0}, {70, 0}, {71, 0}, {72, 0xFF}}},
        {"looks", 3, 261, {{57, 0}, {58, 0}, {59, 1}, {60, 5}}},
        {"kind", 3, 4, {{32, 0}, {33, 0}, {34, 0}, {35, 4}}},
        {"flags.twoHanded", 3, 1, {{26, ((26 * 37 + 11) & 0xFF) | 0x02}}},
        {"flags.other",
         3,
         0,
         {{20, ((20 * 37 + 11) & 0xB0)},
          {21, ((21 * 37 + 11) & 0x0F)},
          {22, ((22 * 37 + 11) & 0xD8)},
          {23, ((23 * 37 + 11) & 0x38)}}},
        {"flags.moreOther",
         3,
         0,
         {{24, ((24 * 37 + 11) & 0x08)}, {25, 0}, {26, ((26 * 37 + 11) & 0xFB)}}},
        {"looks.female", 0, 16777215, {{126, 0xFF}, {127, 0xFF}, {128, 0xFF}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.field);
        const pw::FieldSpec& field = *pw::findField(c.field);
        // The size is 130 because looks.female reaches byte 128, which the 122 bytes of the other
        // tests would not hold.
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
    // Most values lie one step outside a limit: 256 for one byte, 16 for a nibble, 16777216 for 24
    // bits, 2147483648 for a signed and 4294967296 for an unsigned 32-bit number.
    const std::pair<const char*, std::int64_t> cases[] = {
        {"fireSound", 256},          {"fireSound", -1},
        {"projectile.id", 16777216}, {"attack1.mode", 16},
        {"price", 2147483648LL},     {"price", -2147483649LL},
        {"kind", 2147483648LL},      {"flags.twoHanded", 2},
        {"flags.hidden", -1},        {"flags.other", 4294967296LL},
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
        // The refusal must come before the first byte is stored, or a failed write would leave a
        // half-changed item.
        EXPECT_EQ(item, before);
    }
}

// The other bits of a flags number take no bit a flag names.
TEST(ItemBytes, OtherBitsRefuseTheFlagsBits) {
    std::string item = patternItem(122, 3);
    const std::string before = item;
    // 0x200 is within the field's range, so this is a separate check against the mask, with a
    // message of its own.
    EXPECT_EQ(errorOf([&] { pw::writeFieldValue(item, *pw::findField("flags.moreOther"), 0x200); }),
              "512 sets bits that flags.moreOther does not hold (it holds 0xF7FF0400; the others "
              "are flags of their own)");
    EXPECT_EQ(item, before);
    pw::writeFieldValue(item, *pw::findField("flags.moreOther"), 0xF7FF0400);
    // The top bit is set, so the value must come back as a positive number and not as a negative
    // 32-bit one.
    EXPECT_EQ(pw::readFieldValue(item, *pw::findField("flags.moreOther")), 0xF7FF0400);
    // Byte 26 keeps its other bits and byte 27, where the mask is 0x00, stays as it was.
    EXPECT_EQ(item.substr(24, 4), std::string("\xF7\xFF", 2) +
                                      static_cast<char>(((26 * 37 + 11) & 0xFB) | 0x04) +
                                      before[27]);
}

TEST(ItemBytes, HexTextBothWays) {
    // The explicit length is needed because the first byte is zero, which would otherwise end the
    // string at once.
    EXPECT_EQ(pw::toHex(std::string("\x00\x1a\xff", 3)), "00 1a ff");
    EXPECT_EQ(pw::fromHex("00 1A ff"), std::string("\x00\x1a\xff", 3));
    EXPECT_EQ(pw::fromHex("001aff"), std::string("\x00\x1a\xff", 3));
    EXPECT_EQ(errorOf([] { pw::fromHex("0g"); }), "'0g' is not hexadecimal bytes");
    // An odd number of digits is refused, as half a byte has no value; '0g' above fails on the
    // digit itself.
    EXPECT_EQ(errorOf([] { pw::fromHex("abc"); }), "'abc' is not hexadecimal bytes");
}

TEST(ItemBytes, ShortFilesAreNoItems) {
    EXPECT_EQ(errorOf([] { pw::checkItemSize(std::string(56, '\0'), "x.pro"); }),
              "\"x.pro\" is not an item file: it has 56 bytes, fewer than the 57 of the header");
    // 57 bytes, the header alone, is the smallest size accepted.
    EXPECT_EQ(errorOf([] { pw::checkItemSize(std::string(57, '\0'), "x.pro"); }), "no error");
}

} // namespace
