#pragma once

#include "item/ItemFields.h"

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

// The column of a stable field name (or a name it had before) or "file";
// nothing for any other name.
std::optional<RecordColumn> findColumn(std::string_view name);

// The number a filter or a sort reads of a field the record holds (not a
// text): its value, but for kind the code that chooses the record's block
// (byte 35), which the list's kind column shows; the two differ only where
// bytes 32-34 are not zero.
std::int64_t columnNumber(std::string_view record, const FieldSpec& field);

} // namespace pw
