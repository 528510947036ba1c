#pragma once

#include "item/ItemFields.h"
#include "item/RecordType.h"

#include <cstdint>
#include <optional>
#include <string_view>

namespace pw {

// The subject of a filter's condition, a sort or a listed column: a field of
// the record (the texts name and description among them), or the file's name.
struct RecordColumn {
    const FieldSpec* field = nullptr; // nullptr: the file name
    bool isFile() const { return field == nullptr; }
};

// The column of one of the record's stable field names (or a name it had
// before) or "file"; nothing for any other name.
std::optional<RecordColumn> findColumn(const RecordType& record, std::string_view name);

// The number a filter or a sort reads of a field the record's bytes hold
// (not a text): its value, but for the kind field the selector's code that
// chooses the block (an item's byte 35), which the list's kind column shows;
// the two differ only where an item's bytes 32-34 are not zero.
std::int64_t columnNumber(const RecordType& record, std::string_view bytes, const FieldSpec& field);

} // namespace pw
