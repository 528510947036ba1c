#include "item/ItemFields.h"

namespace pw {

const ItemField* findItemField(std::string_view name) {
    for (const auto& field : kItemFields)
        if (field.name == name)
            return &field;
    return nullptr;
}

} // namespace pw
