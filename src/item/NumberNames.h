#pragma once

#include "item/ItemFields.h"

#include <optional>
#include <string_view>

namespace pw {

// The names shown beside a record's numbers, as a filter or a table asks
// for them: FieldNamer reads them from the game's text files, and a window
// that keeps its own names can answer from those.
class NumberNames {
  public:
    virtual ~NumberNames() = default;

    // The name shown beside `field`'s number in `record` (message-file bytes,
    // maybe empty), valid until the next call; nothing when the field has no
    // names or its list has no entry for the number. Throws Error naming a
    // text file that cannot be read.
    virtual std::optional<std::string_view> nameView(const FieldSpec& field,
                                                     std::string_view record) = 0;
};

} // namespace pw
