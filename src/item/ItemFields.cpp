#include "item/ItemFields.h"

#include "item/RecordType.h"

namespace pw {
namespace {

// The bits of the 32-bit number at `offset` that a table's flags hold, or 0
// when two of them claim one bit.
constexpr std::uint32_t flagBitsAt(std::span<const FieldSpec> table, int offset) {
    std::uint32_t bits = 0;
    for (const auto& field : table) {
        if (field.mask == 0 || field.offset != offset)
            continue;
        if ((bits & field.mask) != 0)
            return 0;
        bits |= field.mask;
    }
    return bits;
}

// Every bit of every flags number belongs to exactly one field, so a dump
// names each bit once and gives every one back; an item's byte 27 is its
// attack modes'.
static_assert(flagBitsAt(kItemFields, 20) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kItemFields, 24) == 0xFFFFFF00u);
static_assert(flagBitsAt(kCritterFields, 20) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kCritterFields, 24) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kCritterFields, 44) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kSceneryFields, 20) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kSceneryFields, 24) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kWallFields, 20) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kWallFields, 24) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kTileFields, 12) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kTileFields, 16) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kMiscFields, 20) == 0xFFFFFFFFu);
static_assert(flagBitsAt(kMiscFields, 24) == 0xFFFFFFFFu);

// Within a table, one name names one field.
constexpr bool namesAreUnique(std::span<const FieldSpec> table) {
    for (const auto& a : table)
        for (const auto& b : table)
            if (&a != &b && a.name == b.name)
                return false;
    return true;
}
static_assert(namesAreUnique(kItemFields));
static_assert(namesAreUnique(kCritterFields));
static_assert(namesAreUnique(kSceneryFields));
static_assert(namesAreUnique(kWallFields));
static_assert(namesAreUnique(kTileFields));
static_assert(namesAreUnique(kMiscFields));

// Two fields of one table share bytes only where both share them by bits
// (the flags, the attack modes' nibbles): a dump gives each byte once.
constexpr bool bytesAreOwnedOnce(std::span<const FieldSpec> table) {
    for (const auto& a : table)
        for (const auto& b : table) {
            if (&a == &b || a.isText() || b.isText() || (a.sharesBytes() && b.sharesBytes()))
                continue;
            if (a.area != b.area && a.area != table.front().area && b.area != table.front().area)
                continue; // two blocks: never in one record
            if (a.firstByte() <= b.lastByte() && b.firstByte() <= a.lastByte())
                return false;
        }
    return true;
}
static_assert(bytesAreOwnedOnce(kCritterFields));
static_assert(bytesAreOwnedOnce(kSceneryFields));
static_assert(bytesAreOwnedOnce(kWallFields));
static_assert(bytesAreOwnedOnce(kTileFields));
static_assert(bytesAreOwnedOnce(kMiscFields));

// Every field id stands at its own row.
constexpr bool idsAreRows() {
    for (std::size_t i = 0; i < std::size(kFields); ++i)
        if (static_cast<std::size_t>(kFields[i].id) != i)
            return false;
    return true;
}
static_assert(idsAreRows());

} // namespace

const FieldSpec* findField(std::string_view stableName) {
    return kItemRecord.findField(stableName);
}

} // namespace pw
