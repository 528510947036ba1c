/*
 * Builds one CSV table from items that may differ in type and kind. The items are read and kept in
 * memory first, since the columns depend on which fields they hold. Then the columns are chosen,
 * the header is made from them, and each item gives a row with the same columns, its cell left
 * empty where it lacks the field. The text goes out in one piece at the end, while errors and
 * warnings go to the error stream as they occur.
 */
#include "cli/CommandSupport.h"
#include "cli/Csv.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/FieldNamer.h"
#include "item/FolderListing.h"
#include "item/ItemBytes.h"
#include "text/Cp1252.h"

#include <algorithm>
#include <ostream>
#include <set>

namespace pw::cli {
namespace {

// An item that was read and passed the check of the fields asked for. The record is only pointed
// at, so it must outlive the list.
struct ExportedItem {
    std::string file;
    std::string bytes;
    const RecordType* record;
};

} // namespace

int exportCommand(Context& context, const std::vector<std::string>& inputs,
                  const std::optional<std::string>& fieldNamesAsked) {
    std::vector<std::string> asked;
    try {
        if (fieldNamesAsked)
            asked = fieldNames(*fieldNamesAsked);
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        // Field names that cannot be read end the command before any item is opened.
        return kUsageError;
    }
    int status = kDone;
    auto onError = [&](const std::string& message) {
        *context.err << message << "\n";
        status = kSomeFailed;
    };
    auto isAsked = [&](std::string_view name) {
        return std::find(asked.begin(), asked.end(), name) != asked.end();
    };
    std::vector<ExportedItem> items;
    for (const auto& input : inputs) {
        try {
            for (const auto& file : itemFilesOf(context, input, onError)) {
                try {
                    std::string bytes =
                        file == "-" ? readInput(context, file) : readItem(itemPath(context, file));
                    const RecordType& record = recordTypeOf(bytes, file);
                    // A field asked for that the record's type has not is refused.
                    for (const auto& name : asked)
                        if (name != kTypeName && !record.findField(name))
                            throw Error(quoted(file) + ": " + name + " is not a field of " +
                                        withArticle(record.noun));
                    // Reached only when each field asked for belongs to the item's type; otherwise
                    // the item is reported and gets no row.
                    items.push_back({file, std::move(bytes), &record});
                } catch (const Error& e) {
                    onError(e.what());
                }
            }
        } catch (const Error& e) {
            onError(e.what());
        }
    }

    // The columns: the fields asked for, or every field of the types and
    // kinds present, each name once; the type and the kind have columns of
    // their own already.
    std::vector<std::string_view> columns;
    // Columns follow the order of the record tables, whatever order the fields were asked for in.
    // A name that several types share gets its column from the first type that wants it.
    for (const RecordType* record : recordTypes())
        for (const auto& field : record->fields) {
            if (field.id == record->kindField || (field.isText() && !context.names) ||
                std::find(columns.begin(), columns.end(), field.name) != columns.end())
                continue;
            bool wanted = false;
            if (fieldNamesAsked) {
                wanted = isAsked(field.name);
            } else {
                // Without a list of names, one item of this type that holds the field is enough to
                // give it a column.
                for (const auto& item : items)
                    wanted = wanted || (item.record == record && record->has(item.bytes, field));
            }
            if (wanted)
                columns.push_back(field.name);
        }
    // Whether some type names the number of a column's field.
    auto named = [&](std::string_view name) {
        if (!context.names)
            return false;
        // The answer depends on the column's name alone, not on an item's type, so that the header
        // and each row agree on whether a name cell follows the number.
        for (const RecordType* record : recordTypes())
            if (const FieldSpec* field = record->findField(name))
                if (!field->isText() && field->naming != FieldNaming::None)
                    return true;
        return false;
    };
    CsvRow header = {"file", std::string(kTypeName), "kind"};
    for (const auto name : columns) {
        header.emplace_back(name);
        if (named(name))
            header.push_back(std::string(name) + std::string(kNameColumnSuffix));
    }
    std::string text;
    appendCsvRow(text, header);
    FieldNamer namer(context.paths);
    std::set<std::string> warned;
    auto nameOf = [&](const FieldSpec& field, const std::string& bytes) -> std::string {
        try {
            return cp1252ToUtf8(namer.nameOf(field, bytes).value_or(""));
        } catch (const Error& e) {
            // insert reports true for a text not met before, so a message that many items share is
            // printed once. The cell stays empty and the status is unchanged.
            if (warned.insert(e.what()).second)
                *context.err << "warning: names left out: " << e.what() << "\n";
            return std::string();
        }
    };
    for (const auto& item : items) {
        const RecordType& record = *item.record;
        CsvRow row = {escapeFileName(item.file), std::string(record.noun),
                      std::string(record.kindLabel(record.selector(item.bytes)))};
        for (const auto name : columns) {
            const FieldSpec* field = record.findField(name);
            // The field is null when the item's type does not know the column; the test for null
            // must come first, and the cells below use the field only when `has` is true.
            const bool has = field && record.has(item.bytes, *field);
            if (!has)
                row.emplace_back();
            else if (field->isText())
                row.push_back(nameOf(*field, item.bytes));
            else
                row.push_back(std::to_string(readFieldValue(item.bytes, *field)));
            // This cell is added even when it is empty, or the later cells of the row would move
            // one column to the left.
            if (named(name))
                row.push_back(has && field->naming != FieldNaming::None ? nameOf(*field, item.bytes)
                                                                        : std::string());
        }
        appendCsvRow(text, row);
    }
    context.out->write(text.data(), static_cast<std::streamsize>(text.size()));
    return status;
}

} // namespace pw::cli
