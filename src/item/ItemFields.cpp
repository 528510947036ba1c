#include "item/ItemFields.h"

#include "item/RecordType.h"

namespace pw {
namespace {

// The bits of the 32-bit number at `offset` that the table's flags hold, or 0
// when two of them claim one bit.
constexpr std::uint32_t flagBitsAt(int offset) {
    std::uint32_t bits = 0;
    for (const auto& field : kItemFields) {
        if (field.mask == 0 || field.offset != offset)
            continue;
        if ((bits & field.mask) != 0)
            return 0;
        bits |= field.mask;
    }
    return bits;
}

// Every bit of both flags numbers belongs to exactly one field, so a dump
// names each bit once and gives every one back; byte 27 is the attack modes'.
static_assert(flagBitsAt(20) == 0xFFFFFFFFu);
static_assert(flagBitsAt(24) == 0xFFFFFF00u);

constexpr bool namesAreUnique() {
    for (const auto& a : kItemFields)
        for (const auto& b : kItemFields)
            if (&a != &b && a.name == b.name)
                return false;
    return true;
}
static_assert(namesAreUnique());

} // namespace

const FieldSpec* findField(std::string_view stableName) {
    return kItemRecord.findField(stableName);
}

} // namespace pw
