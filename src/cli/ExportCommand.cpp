#include "cli/CommandSupport.h"
#include "cli/Csv.h"
#include "common/Error.h"
#include "common/FileIo.h"
#include "common/VirtualFs.h"
#include "item/FieldNamer.h"
#include "item/FolderListing.h"
#include "item/ItemBytes.h"
#include "text/Cp1252.h"

#include <ostream>
#include <set>

namespace pw::cli {
namespace {

struct ExportedItem {
    std::string file;
    std::string bytes;
};

} // namespace

int exportCommand(Context& context, const std::vector<std::string>& inputs,
                  const std::optional<std::string>& fieldNames) {
    std::vector<const FieldSpec*> asked;
    try {
        if (fieldNames)
            asked = fieldList(*context.record, *fieldNames);
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kUsageError;
    }
    int status = kDone;
    auto onError = [&](const std::string& message) {
        *context.err << message << "\n";
        status = kSomeFailed;
    };
    std::vector<ExportedItem> items;
    for (const auto& input : inputs) {
        try {
            for (const auto& file : itemFilesOf(context, input, onError)) {
                try {
                    std::string bytes =
                        file == "-" ? readInput(context, file) : readItem(itemPath(context, file));
                    context.record->checkSize(bytes, file);
                    items.push_back({file, std::move(bytes)});
                } catch (const Error& e) {
                    onError(e.what());
                }
            }
        } catch (const Error& e) {
            onError(e.what());
        }
    }

    // The columns: the fields asked for, or every field of the kinds present;
    // the kind is the second column already.
    const RecordType& record = *context.record;
    std::vector<const FieldSpec*> columns;
    for (const auto& field : record.fields) {
        if (field.id == record.kindField || (field.isText() && !context.names))
            continue;
        bool wanted = false;
        if (fieldNames) {
            for (const auto* f : asked)
                wanted = wanted || f == &field;
        } else {
            for (const auto& item : items)
                wanted = wanted || record.has(item.bytes, field);
        }
        if (wanted)
            columns.push_back(&field);
    }
    auto named = [&](const FieldSpec& field) {
        return context.names && !field.isText() && field.naming != FieldNaming::None;
    };
    CsvRow header = {"file", "kind"};
    for (const auto* field : columns) {
        header.emplace_back(field->name);
        if (named(*field))
            header.push_back(std::string(field->name) + std::string(kNameColumnSuffix));
    }
    std::string text;
    appendCsvRow(text, header);
    FieldNamer namer(context.paths);
    std::set<std::string> warned;
    auto nameOf = [&](const FieldSpec& field, const std::string& bytes) -> std::string {
        try {
            return cp1252ToUtf8(namer.nameOf(field, bytes).value_or(""));
        } catch (const Error& e) {
            if (warned.insert(e.what()).second)
                *context.err << "warning: names left out: " << e.what() << "\n";
            return std::string();
        }
    };
    for (const auto& item : items) {
        CsvRow row = {escapeFileName(item.file),
                      std::string(record.kindLabel(record.selector(item.bytes)))};
        for (const auto* field : columns) {
            const bool has = record.has(item.bytes, *field);
            if (field->isText())
                row.push_back(has ? nameOf(*field, item.bytes) : std::string());
            else
                row.push_back(has ? std::to_string(readFieldValue(item.bytes, *field))
                                  : std::string());
            if (named(*field))
                row.push_back(has ? nameOf(*field, item.bytes) : std::string());
        }
        appendCsvRow(text, row);
    }
    context.out->write(text.data(), static_cast<std::streamsize>(text.size()));
    return status;
}

} // namespace pw::cli
