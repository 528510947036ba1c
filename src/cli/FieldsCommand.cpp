/*
 * Prints a table of the fields that record types define, for all types or for one named type. An
 * unknown type name is thrown as an Error before any output. The first row describes the type
 * byte, which is written by hand here, and the others come from the record tables, with partOf and
 * widthOf turning a field's area and coding into text.
 */
#include "cli/CommandSupport.h"
#include "cli/Commands.h"
#include "common/Error.h"
#include "item/RecordType.h"

#include <bit>
#include <iomanip>
#include <ostream>

namespace pw::cli {
namespace {

std::string widthOf(const FieldSpec& f) {
    switch (f.coding) {
    case FieldCoding::LowNibble:
        return "bits 0-3";
    case FieldCoding::HighNibble:
        return "bits 4-7";
    case FieldCoding::Bit:
        // The position of the lowest set bit of the mask: a mask of 8 (binary 1000) gives "bit 3".
        return "bit " + std::to_string(std::countr_zero(f.mask));
    case FieldCoding::Masked:
        return "bits";
    case FieldCoding::Text:
        return "-";
    default:
        return std::to_string(f.width());
    }
}

// The records of a type that hold the field: "all", or the kinds whose block
// it lies in ("weapon", "ladderBottom/ladderTop").
std::string partOf(const RecordType& record, const FieldSpec& f) {
    // Fields in the first area belong to each record of the type, so the kinds need no search.
    if (f.area == record.firstArea())
        return "all";
    std::string kinds;
    for (const auto& kind : record.kinds)
        if (kind.block == f.area)
            kinds.append(kinds.empty() ? "" : "/").append(kind.label);
    return kinds;
}

} // namespace

int fieldsCommand(std::ostream& out, const std::optional<std::string>& type) {
    const RecordType* only = nullptr;
    if (type) {
        only = recordTypeNamed(*type);
        if (!only)
            throw Error("unknown type \"" + *type +
                        "\"; use item, critter, scenery, wall, tile or misc");
    }
    // std::left stays in force on the stream, but a width applies to the next piece only and is
    // therefore set again before each column.
    out << std::left << std::setw(28) << "FIELD" << std::setw(9) << "TYPE" << std::setw(24)
        << "KINDS" << std::setw(8) << "OFFSET" << std::setw(10) << "WIDTH"
        << "MEANING\n";
    out << std::setw(28) << kTypeName << std::setw(9) << (only ? only->noun : "every")
        << std::setw(24) << "all" << std::setw(8) << 0 << std::setw(10) << 1
        << "the prototype's type, by byte 0: item, critter, scenery, wall, tile, misc; "
           "nothing changes it\n";
    for (const RecordType* record : recordTypes()) {
        // Types are compared by address, so recordTypeNamed and recordTypes must refer to the same
        // objects.
        if (only && record != only)
            continue;
        for (const auto& f : record->fields) {
            const std::string offset = f.isText() ? "-" : std::to_string(f.offset);
            out << std::setw(28) << f.name << std::setw(9) << record->noun << std::setw(24)
                << partOf(*record, f) << std::setw(8) << offset << std::setw(10) << widthOf(f)
                << f.meaning << "\n";
        }
    }
    return kDone;
}

} // namespace pw::cli
