/*
 * Turns the options of a listing into a checked selection, applies it to the listed items and
 * writes out the chosen columns. parseSelection comes first: it picks the record type, parses the
 * filter, sort key and fields against it, and refuses what needs names when the context reads
 * none. selectRows relies on that refusal while it reads, filters and sorts. Its rows point back
 * into the caller's items, which must outlive them. The two output functions then take those rows
 * with the same selection.
 */
#include "cli/ListSelection.h"

#include "cli/CommandSupport.h"
#include "cli/ItemText.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "item/FieldNamer.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <memory>
#include <ostream>

namespace pw::cli {

namespace {

bool isDescription(const RecordColumn& column) {
    return column.field && column.field->naming == FieldNaming::ItemDescription;
}

Error optionError(const std::string& option, const std::string& message) {
    return Error(option + ": " + message);
}

Error namesLeftOut(const std::string& option, std::string_view what) {
    return optionError(option,
                       std::string(what) + " is read from the text files; leave out --no-names");
}

// The text a text column shows of a row, as UTF-8.
std::string textOf(const RecordColumn& column, const ListRow& row) {
    if (column.isFile())
        return row.item->fileName;
    // A column that is neither the file nor the description yields the item's name, so a number
    // column must not come here; both callers test isText first.
    return cp1252ToUtf8(isDescription(column) ? row.description : row.item->name);
}

} // namespace

ListSelection parseSelection(const Context& context, const ListQuery& query,
                             const std::string& directory) {
    // A folder that belongs to no record type falls back to items, so the options are still parsed
    // against a definite set of fields.
    const RecordType* ofFolder = recordTypeOfFolder(directory);
    const RecordType& record = ofFolder ? *ofFolder : kItemRecord;
    const bool names = context.names;
    ListSelection selection;
    selection.record = &record;
    try {
        if (query.where)
            selection.filter = RecordFilter::parse(record, *query.where);
    } catch (const FilterError& e) {
        throw optionError("--where", e.what());
    }
    // What the filter uses is known only after parsing, so this test follows it. Names given to
    // numbers count too, as they also come from the text files.
    if (!names && (selection.filter.usesName() || selection.filter.usesDescription() ||
                   selection.filter.usesNumberNames()))
        throw optionError("--where", "names are read from the text files; leave out --no-names");
    try {
        if (query.sort)
            selection.sort = parseSortKey(record, *query.sort);
    } catch (const FilterError& e) {
        throw optionError("--sort", e.what());
    }
    // A sort by file name has no field and passes without names, as does a number field.
    if (!names && selection.sort && selection.sort->column.field &&
        selection.sort->column.field->isText())
        throw namesLeftOut("--sort", selection.sort->column.field->name);
    if (query.fields) {
        std::size_t start = 0;
        // The bound is <= so that the text after the last comma is looked up even when empty.
        // "a,b" is read from 0 and 2, and the next start, 4, is past the size of 3; "a," also
        // looks up an empty name from 2.
        while (start <= query.fields->size()) {
            std::size_t comma = query.fields->find(',', start);
            if (comma == std::string::npos)
                comma = query.fields->size();
            const std::string name = query.fields->substr(start, comma - start);
            const auto column = findColumn(record, name);
            if (!column)
                throw optionError("--fields", "unknown field \"" + name +
                                                  "\"; protowright-cli fields lists them");
            if (!names && column->field && column->field->isText())
                throw namesLeftOut("--fields", name);
            selection.fields.push_back(*column);
            start = comma + 1;
        }
    }
    return selection;
}

std::vector<ListRow> selectRows(Context& context, const std::string& directory,
                                std::vector<ListedItem>& items, const ListSelection& selection,
                                bool& failed) {
    std::vector<ListRow> rows;
    rows.reserve(items.size());
    // Nothing is opened here, so no row is dropped and failed keeps the caller's value.
    if (!selection.readsRecords()) {
        for (auto& item : items)
            rows.push_back({&item, {}, {}});
        return rows;
    }
    const bool descriptions =
        selection.filter.usesDescription() ||
        (selection.sort && isDescription(selection.sort->column)) ||
        std::any_of(selection.fields.begin(), selection.fields.end(), isDescription);
    // Stays null without names. The description lookup below uses it unchecked, which holds as
    // long as the selection came from parseSelection with the same context.
    std::unique_ptr<FieldNamer> namer;
    if (context.names)
        namer = std::make_unique<FieldNamer>(context.paths);
    for (auto& item : items) {
        ListRow row{&item, {}, {}};
        // Only the read is guarded: one bad file costs its own row, while an Error from the namer
        // or the filter ends the whole call.
        try {
            // The listing names the file of the layer it read, or none in a plain folder.
            row.bytes =
                readItemBytes(item.path.empty() ? joinPath(directory, item.fileName) : item.path);
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            failed = true;
            continue;
        }
        // Each record's description is in the message file of its own type.
        if (const RecordType* own = findRecordType(row.bytes); descriptions && item.textId && own)
            row.description = namer->recordDescription(*own, *item.textId);
        if (selection.filter.matches({row.bytes, item.fileName, item.name, row.description},
                                     namer.get()))
            rows.push_back(std::move(row));
    }
    // The views are built in row order, so an index from sortOrder means the same entry in both.
    // Rows are moved out by that index, which needs each index to come once.
    if (selection.sort) {
        std::vector<RecordView> views;
        views.reserve(rows.size());
        for (const auto& row : rows)
            views.push_back({row.bytes, row.item->fileName, row.item->name, row.description});
        std::vector<ListRow> sorted;
        sorted.reserve(rows.size());
        for (std::size_t i : sortOrder(views, *selection.sort))
            sorted.push_back(std::move(rows[i]));
        rows = std::move(sorted);
    }
    return rows;
}

void appendFieldCells(std::string& line, const ListRow& row, const ListSelection& selection) {
    for (const auto& column : selection.fields) {
        // The tab is added even when nothing follows, which keeps later cells in their columns: a
        // missing number followed by the text Knife gives two tabs, then Knife.
        line += '\t';
        if (column.isFile() || column.field->isText())
            line += oneLine(textOf(column, row));
        else if (selection.record->has(row.bytes, *column.field))
            line += std::to_string(columnNumber(*selection.record, row.bytes, *column.field));
    }
}

void addFieldMembers(Json& entry, const ListRow& row, const ListSelection& selection) {
    for (const auto& column : selection.fields) {
        const std::string key = column.isFile() ? "file" : std::string(column.field->name);
        // This also makes a field asked for twice appear once here, whereas appendFieldCells
        // repeats its cell.
        if (entry.contains(key))
            continue;
        if (column.isFile() || column.field->isText())
            entry[key] = textOf(column, row);
        else if (selection.record->has(row.bytes, *column.field))
            entry[key] = columnNumber(*selection.record, row.bytes, *column.field);
        else
            entry[key] = nullptr;
    }
}

} // namespace pw::cli
