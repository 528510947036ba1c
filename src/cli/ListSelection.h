#pragma once

#include "cli/Commands.h"
#include "cli/ItemJson.h"
#include "item/FolderListing.h"
#include "item/RecordFilter.h"
#include "item/RecordSort.h"

#include <optional>
#include <string>
#include <vector>

namespace pw::cli {

// What --where, --sort and --fields ask of a listing.
struct ListSelection {
    const RecordType* record = &kItemRecord;
    RecordFilter filter;
    std::optional<RecordSortKey> sort;
    std::vector<RecordColumn> fields;

    // Whether the item files are read whole: a listing reads only their heads.
    bool readsRecords() const { return !filter.empty() || sort || !fields.empty(); }
};

// The selection of a query's options, on the fields of the record type whose
// folder `directory` is ("critters": creatures; recordTypeOfFolder), items
// in any other folder. Throws Error naming the option and the token at fault ("--where:
// unknown field \"pricey\""), or the text a column needs when the context
// reads no names ("--sort: name is read from the text files; leave out
// --no-names").
ListSelection parseSelection(const Context& context, const ListQuery& query,
                             const std::string& directory);

// A listed item the selection keeps.
struct ListRow {
    ListedItem* item;
    std::string bytes;       // the whole file; empty unless the selection reads records
    std::string description; // message-file bytes, read only when a column needs it
};

// The rows of `items` the selection keeps, in its order; records equal by the
// sort keep the listing's order. A record of another type than the
// selection's holds none of its fields. A file that cannot be read is named on err,
// left out and sets `failed`. Throws Error naming a text file the names of
// numbers cannot be read from.
std::vector<ListRow> selectRows(Context& context, const std::string& directory,
                                std::vector<ListedItem>& items, const ListSelection& selection,
                                bool& failed);

// The fields' cells of a row, each after a tab: a number in decimal, a text
// on one line (oneLine), empty for a field the record lacks (a record of
// another type lacks them all).
void appendFieldCells(std::string& line, const ListRow& row, const ListSelection& selection);

// The fields of a row as members of its JSON object, keyed by their stable
// names: numbers as numbers, texts as strings, null for a field the record
// lacks. A member the object has already (file, kind, itemId, textId, name)
// is left as it is.
void addFieldMembers(Json& entry, const ListRow& row, const ListSelection& selection);

} // namespace pw::cli
