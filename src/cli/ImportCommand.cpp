/*
 * Applies the cells of a CSV table to item files. The header is turned into a list of columns,
 * then each row opens the file it names and compares its cells with what the file holds, so that
 * only differences become changes. The edits are collected as a plan together with the text that
 * reports them. Errors in rows are printed and noted without stopping the loop, and the plan and
 * the failure flag go to writeBatch together at the end.
 */
#include "cli/CommandSupport.h"
#include "cli/Csv.h"
#include "common/AsciiText.h"
#include "common/Error.h"
#include "common/NumberText.h"
#include "item/FieldCodec.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"
#include "text/Cp1252.h"

#include <charconv>
#include <map>
#include <ostream>

namespace pw::cli {
namespace {

// What a column of the CSV holds.
struct Column {
    // Kept as the header spells it, a former name included; findField resolves it for each record.
    std::string field; // empty: the file, the type, the kind, or a name shown beside a number
    bool isFile = false;
    bool isType = false;
    bool isKind = false;
};

// The field's name as its record types give it, under any former name too.
std::string canonicalFieldName(std::string_view name) {
    // The first type that knows the name decides. A name that no type knows comes back unchanged.
    for (const RecordType* record : recordTypes())
        if (const FieldSpec* field = record->findField(name))
            return std::string(field->name);
    return std::string(name);
}

// Turns the header into one Column per cell, in the same order, so that an index into a row is
// also an index into this list. Throws for an unknown column, a repeated one or a missing "file".
std::vector<Column> columnsOf(const CsvRow& header) {
    std::vector<Column> columns;
    bool haveFile = false;
    // What each column stands for, under its name or a former one: a second
    // one would apply both cells.
    std::map<std::string, std::size_t> meanings;
    for (std::size_t c = 0; c < header.size(); ++c) {
        const std::string& cell = header[c];
        Column column;
        std::string meaning = cell;
        if (cell == "file") {
            column.isFile = haveFile = true;
        } else if (cell == kTypeName) {
            column.isType = true;
        } else if (cell == "kind") {
            column.isKind = true;
        } else if (cell.ends_with(kNameColumnSuffix) &&
                   isFieldName(
                       std::string_view(cell).substr(0, cell.size() - kNameColumnSuffix.size()))) {
            // Shown for reading; the number beside it is what counts.
            meaning = canonicalFieldName(std::string_view(cell).substr(
                          0, cell.size() - kNameColumnSuffix.size())) +
                      std::string(kNameColumnSuffix);
        } else if (isFieldName(cell)) {
            column.field = cell;
            meaning = canonicalFieldName(cell);
        } else {
            throw Error("unknown column \"" + cell + "\"; protowright-cli fields lists the fields");
        }
        // try_emplace keeps the earlier entry when the meaning is taken, so at->second is the
        // index of the first such column. Indexes 0 and 3 with one meaning give "column 4 repeats
        // column 1".
        if (auto [at, isNew] = meanings.try_emplace(meaning, c); !isNew)
            throw Error("column " + std::to_string(c + 1) + " (\"" + cell + "\") repeats column " +
                        std::to_string(at->second + 1) + " (\"" + header[at->second] + "\")");
        columns.push_back(column);
    }
    if (!haveFile)
        throw Error("no \"file\" column");
    return columns;
}

// Reads a cell as strToInt does, and gives what that refuses a second try as a plain decimal
// number of 64 bits. The range of the field is not checked here; the caller does that with
// checkFieldValue.
std::int64_t cellNumber(const std::string& cell, const FieldSpec& field) {
    try {
        return strToInt(cell);
    } catch (const Error&) {
        std::int64_t wide = 0;
        const char* end = cell.data() + cell.size();
        auto [ptr, ec] = std::from_chars(cell.data(), end, wide);
        // The number must fill the whole cell: for "12x" the reading stops at the x, ptr is not
        // the end, and the cell is refused.
        if (cell.empty() || ec != std::errc() || ptr != end)
            throw Error("'" + cell + "' is not a valid whole number for " +
                        std::string(field.name));
        return wide;
    }
}

// The kind code a kind column names for a record of `record`'s type, as its
// kindLabel gives it.
std::optional<int> kindCodeOf(const RecordType& record, const std::string& label) {
    // Codes from 0 up to and including kinds.size() are tried, and the first whose label matches
    // is taken.
    for (int code = 0; code <= static_cast<int>(record.kinds.size()); ++code)
        if (isKindLabel(record, label, code))
            return code;
    return std::nullopt;
}

} // namespace

int importCommand(Context& context, const std::string& csvFile) {
    std::vector<CsvRow> rows;
    std::vector<Column> columns;
    try {
        const std::string text = readDocument(context, csvFile);
        try {
            rows = parseCsv(text);
            if (rows.empty())
                throw Error("no header row");
            columns = columnsOf(rows.front());
        } catch (const Error& e) {
            // Errors of the table's form get the file's name put in front here, while an error
            // from readDocument passes to the outer handler as it is.
            throw Error(quoted(csvFile) + ", " + e.what());
        }
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kSomeFailed;
    }

    // Every row is read and checked before any file is written.
    FieldNamer namer(context.paths);
    std::vector<PlannedEdit> planned;
    bool failed = false;
    // Row 0 is the header. Messages count from 1 and include it, so rows[4] is reported as row 5;
    // a quoted cell with line breaks makes this differ from the line number in the text.
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        std::string file;
        try {
            if (row.size() == 1 && row[0].empty())
                continue; // a blank line
            if (row.size() != columns.size())
                throw Error(std::to_string(row.size()) + " cells where the header has " +
                            std::to_string(columns.size()));
            // The file cell may stand in any column, and the item must be open before the other
            // cells can be compared with it, so it is looked up in a pass of its own.
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (columns[c].isFile)
                    file = besideDocument(context, csvFile, unescapeFileName(row[c]));
            RecordEdit edit = openItem(context, file);
            const RecordType& record = edit.record();
            std::string changes;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::string& cell = row[c];
                if (columns[c].isType) {
                    if (!cell.empty() && !equalIgnoringAsciiCase(cell, record.noun))
                        throw Error("the file is " + withArticle(record.noun) + ", not " +
                                    withArticle(cell) +
                                    ": byte 0 says what a file is, and "
                                    "nothing changes it");
                    continue;
                }
                if (columns[c].isKind) {
                    // An empty cell, or the label of the present kind, asks for no change.
                    if (cell.empty() || isKindLabel(record, cell, edit.kindCode()))
                        continue;
                    const auto code = kindCodeOf(record, cell);
                    if (!code || !record.hasKinds())
                        throw Error("unknown kind \"" + cell + "\" of " + withArticle(record.noun));
                    const int old = edit.kindCode();
                    // The cells to the right are checked against this same edit, so fields are
                    // judged by the kind set here and not by the one in the file.
                    edit.setKind(*code);
                    changes += " kind " + std::to_string(old) + " -> " + std::to_string(*code);
                    continue;
                }
                if (columns[c].field.empty())
                    continue;
                const FieldSpec* field = record.findField(columns[c].field);
                if (!field || !edit.has(*field)) {
                    // Records of several types and kinds share one table, so an empty cell under a
                    // field this record lacks is normal. A filled one is refused, because its
                    // value would have nowhere to go.
                    if (cell.empty())
                        continue;
                    if (!field)
                        throw Error(columns[c].field + " is not a field of " +
                                    withArticle(record.noun));
                    const std::string kind =
                        record.hasKinds() ? std::string(record.kindLabel(edit.kindCode())) + " "
                                          : std::string();
                    throw Error(std::string(field->name) + " is not a field of this " + kind +
                                std::string(record.noun) + " of " +
                                std::to_string(edit.bytes().size()) + " bytes");
                }
                if (field->isText()) {
                    // Without names the present text is not looked up, so text cells are passed
                    // over.
                    if (!context.names)
                        continue;
                    // The cell is UTF-8 while the namer's text is Windows-1252, so it is converted
                    // before the two are compared.
                    const std::string text = utf8ToCp1252(cell, field->name);
                    if (namer.nameOf(*field, edit.bytes()).value_or("") == text)
                        continue;
                    if (field->naming == FieldNaming::ItemName)
                        edit.setName(text);
                    else
                        edit.setDescription(text);
                    changes += " " + std::string(field->name) + " set";
                    continue;
                }
                const std::int64_t value = cellNumber(cell, *field);
                const std::int64_t old = edit.get(*field);
                // This stands before the range check, so a number that is already in the file does
                // not make the row fail, even when it lies outside the field's range.
                if (value == old)
                    continue;
                checkFieldValue(*field, value);
                edit.set(*field, value);
                changes += " " + std::string(field->name) + " " + std::to_string(old) + " -> " +
                           std::to_string(value);
            }
            warnUnlisted(context, edit, namer, file);
            // Made before `changes` is moved into the plan below. It stays empty when the row
            // changes nothing.
            std::string report = changes.empty() ? std::string() : file + ":" + changes;
            planned.push_back(
                {file, std::move(edit), std::move(report), std::move(changes),
                 quoted(csvFile) + ", row " + std::to_string(r + 1) + " (" + quoted(file) + ")"});
        } catch (const Error& e) {
            *context.err << quoted(csvFile) << ", row " << r + 1
                         << (file.empty() ? std::string() : " (" + quoted(file) + ")") << ": "
                         << e.what() << "\n";
            // One bad row marks the whole run as failed, but the rows after it are still read so
            // that their errors are reported too.
            failed = true;
        }
    }
    // dropDuplicates stands first because || would skip it once `failed` is true, and duplicates
    // would then stay in the plan.
    failed = dropDuplicates(context, planned) || failed;
    return writeBatch(context, planned, failed);
}

} // namespace pw::cli
