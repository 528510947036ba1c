#include "item/RecordColumn.h"

#include "item/ItemBytes.h"

namespace pw {

std::optional<RecordColumn> findColumn(std::string_view name) {
    if (name == "file")
        return RecordColumn{};
    if (const FieldSpec* field = findField(name))
        return RecordColumn{field};
    return std::nullopt;
}

std::int64_t columnNumber(std::string_view record, const FieldSpec& field) {
    if (field.id == FieldId::Kind)
        return itemKindCode(record);
    return readFieldValue(record, field);
}

} // namespace pw
