#pragma once

#include "item/RecordFilter.h"
#include "item/RecordView.h"

#include <cstddef>
#include <span>
#include <string_view>
#include <vector>

namespace pw {

// What records are sorted by: one column, ascending or descending.
struct RecordSortKey {
    const RecordType* record; // whose fields the column is of
    RecordColumn column;
    bool descending = false;
};

// The key of "FIELD" (ascending) or "-FIELD" (descending), FIELD a stable
// field name or "file". Throws FilterError for an unknown field ("unknown
// field \"pricey\""), a lone "-" ("a field must follow \"-\"") or an empty
// text ("no field to sort by").
// The column is of `record`, which must outlive the key.
RecordSortKey parseSortKey(const RecordType& record, std::string_view text);

// The positions of `records` in the order of `key`: numbers (a named one by
// its number) as numbers, texts (name, description, file) ignoring letter
// case; records lacking the field last, in either direction; records equal
// by the key keep their order (a stable sort).
std::vector<std::size_t> sortOrder(std::span<const RecordView> records, const RecordSortKey& key);

} // namespace pw
