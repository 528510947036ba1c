#include "cli/CommandSupport.h"
#include "cli/Csv.h"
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
    const FieldSpec* field = nullptr; // null: the file, the kind, or a name shown beside a number
    bool isFile = false;
    bool isKind = false;
};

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
        } else if (cell == "kind") {
            column.isKind = true;
        } else if (const FieldSpec* named = cell.ends_with(kNameColumnSuffix)
                                                ? findField(std::string_view(cell).substr(
                                                      0, cell.size() - kNameColumnSuffix.size()))
                                                : nullptr) {
            // Shown for reading; the number beside it is what counts.
            meaning = std::string(named->name) + std::string(kNameColumnSuffix);
        } else if (const FieldSpec* field = findField(cell)) {
            column.field = field;
            meaning = field->name;
        } else {
            throw Error("unknown column \"" + cell + "\"; protowright-cli fields lists the fields");
        }
        if (auto [at, isNew] = meanings.try_emplace(meaning, c); !isNew)
            throw Error("column " + std::to_string(c + 1) + " (\"" + cell + "\") repeats column " +
                        std::to_string(at->second + 1) + " (\"" + header[at->second] + "\")");
        columns.push_back(column);
    }
    if (!haveFile)
        throw Error("no \"file\" column");
    return columns;
}

std::int64_t cellNumber(const std::string& cell, const FieldSpec& field) {
    try {
        return strToInt(cell);
    } catch (const Error&) {
        std::int64_t wide = 0;
        const char* end = cell.data() + cell.size();
        auto [ptr, ec] = std::from_chars(cell.data(), end, wide);
        if (cell.empty() || ec != std::errc() || ptr != end)
            throw Error("'" + cell + "' is not a valid whole number for " +
                        std::string(field.name));
        return wide;
    }
}

// The kind code a kind column names, as itemKindLabel gives it.
std::optional<int> kindCodeOf(const std::string& label) {
    for (int code = 0; code < 256; ++code)
        if (isKindLabel(label, code))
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
    for (std::size_t r = 1; r < rows.size(); ++r) {
        const CsvRow& row = rows[r];
        std::string file;
        try {
            if (row.size() == 1 && row[0].empty())
                continue; // a blank line
            if (row.size() != columns.size())
                throw Error(std::to_string(row.size()) + " cells where the header has " +
                            std::to_string(columns.size()));
            for (std::size_t c = 0; c < columns.size(); ++c)
                if (columns[c].isFile)
                    file = besideDocument(context, csvFile, unescapeFileName(row[c]));
            ItemEdit edit = openItem(context, file);
            std::string changes;
            for (std::size_t c = 0; c < columns.size(); ++c) {
                const std::string& cell = row[c];
                if (columns[c].isKind) {
                    if (isKindLabel(cell, edit.kindCode()))
                        continue;
                    const auto code = kindCodeOf(cell);
                    if (!code)
                        throw Error("unknown kind \"" + cell + "\"");
                    const int old = edit.kindCode();
                    edit.setKind(*code);
                    changes += " kind " + std::to_string(old) + " -> " + std::to_string(*code);
                    continue;
                }
                const FieldSpec* field = columns[c].field;
                if (!field)
                    continue;
                if (!edit.has(*field)) {
                    if (!cell.empty())
                        throw Error(std::string(field->name) + " is not a field of this " +
                                    std::string(context.record->kindLabel(edit.kindCode())) + " " +
                                    std::string(context.record->noun) + " of " +
                                    std::to_string(edit.bytes().size()) + " bytes");
                    continue;
                }
                if (field->isText()) {
                    if (!context.names)
                        continue;
                    const std::string text = utf8ToCp1252(cell, field->name);
                    if (namer.nameOf(*field, edit.bytes()).value_or("") == text)
                        continue;
                    if (field->id == FieldId::Name)
                        edit.setName(text);
                    else
                        edit.setDescription(text);
                    changes += " " + std::string(field->name) + " set";
                    continue;
                }
                const std::int64_t value = cellNumber(cell, *field);
                const std::int64_t old = edit.get(*field);
                if (value == old)
                    continue;
                checkFieldValue(*field, value);
                edit.set(*field, value);
                changes += " " + std::string(field->name) + " " + std::to_string(old) + " -> " +
                           std::to_string(value);
            }
            warnUnlisted(context, edit, namer, file);
            std::string report = changes.empty() ? std::string() : file + ":" + changes;
            planned.push_back(
                {file, std::move(edit), std::move(report), std::move(changes),
                 quoted(csvFile) + ", row " + std::to_string(r + 1) + " (" + quoted(file) + ")"});
        } catch (const Error& e) {
            *context.err << quoted(csvFile) << ", row " << r + 1
                         << (file.empty() ? std::string() : " (" + quoted(file) + ")") << ": "
                         << e.what() << "\n";
            failed = true;
        }
    }
    failed = dropDuplicates(context, planned) || failed;
    return writeBatch(context, planned, failed);
}

} // namespace pw::cli
