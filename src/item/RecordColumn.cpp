/*
 * Turns a column's name into a field or the file name, and reads the number a filter or sort
 * compares.
 */
#include "item/RecordColumn.h"

#include "item/ItemBytes.h"

namespace pw {

std::optional<RecordColumn> findColumn(const RecordType& record, std::string_view name) {
    // Tested first, so "file" means the file name whatever fields the record has.
    if (name == "file")
        return RecordColumn{};
    if (const FieldSpec* field = record.findField(name))
        return RecordColumn{field};
    return std::nullopt;
}

std::int64_t columnNumber(const RecordType& record, std::string_view bytes,
                          const FieldSpec& field) {
    if (field.id == record.kindField)
        return record.selector(bytes);
    return readFieldValue(bytes, field);
}

} // namespace pw
