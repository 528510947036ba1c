#pragma once

#include "item/RecordFields.h"

#include <cstdint>
#include <span>
#include <string_view>

namespace pw {

// The item field of that stable name (or of a name it had before), or
// nullptr: kItemRecord.findField.
const FieldSpec* findField(std::string_view stableName);

} // namespace pw
