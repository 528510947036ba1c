#include "item/ItemFields.h"

namespace pw {

const FieldSpec* findField(std::string_view stableName) {
    for (const auto& field : kItemFields)
        if (field.name == stableName)
            return &field;
    return nullptr;
}

const FieldSpec* findFieldByControl(std::string_view control) {
    for (const auto& field : kItemFields)
        if (field.control == control)
            return &field;
    return nullptr;
}

} // namespace pw
