#include "cli/CommandSupport.h"
#include "cli/ItemText.h"
#include "common/Error.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"
#include "text/Cp1252.h"

#include <ostream>

namespace pw::cli {

std::vector<const FieldSpec*> fieldList(const RecordType& record, const std::string& names) {
    std::vector<const FieldSpec*> fields;
    std::size_t start = 0;
    while (start <= names.size()) {
        std::size_t comma = names.find(',', start);
        if (comma == std::string::npos)
            comma = names.size();
        const std::string name = names.substr(start, comma - start);
        const FieldSpec* field = record.findField(name);
        if (!field)
            throw Error("unknown field \"" + name + "\"; protowright-cli fields lists them");
        fields.push_back(field);
        start = comma + 1;
    }
    return fields;
}

int getCommand(Context& context, const std::string& names,
               const std::vector<std::string>& arguments) {
    std::vector<const FieldSpec*> fields;
    try {
        fields = fieldList(*context.record, names);
        for (const auto* field : fields)
            if (field->isText() && !context.names)
                throw Error(std::string(field->name) +
                            " is read from the text files; leave out --no-names");
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        return kUsageError;
    }
    FieldNamer namer(context.paths);
    int status = kDone;
    auto onError = [&](const std::string& message) {
        *context.err << message << "\n";
        status = kSomeFailed;
    };
    std::vector<std::string> files;
    bool folders = false;
    for (const auto& argument : arguments) {
        try {
            auto named = itemFilesOf(context, argument, onError);
            folders = folders || named != std::vector<std::string>{argument};
            files.insert(files.end(), named.begin(), named.end());
        } catch (const Error& e) {
            onError(e.what());
        }
    }
    // The file is named on each line when a folder may hold several.
    const bool several = files.size() > 1 || folders;
    for (const auto& file : files) {
        try {
            const std::string item =
                file == "-" ? readInput(context, file) : readItem(itemPath(context, file));
            context.record->checkSize(item, file);
            std::string line = several ? file : std::string();
            bool first = !several;
            for (const auto* field : fields) {
                if (!first)
                    line += '\t';
                first = false;
                // A field the item does not have is an empty value.
                if (!context.record->has(item, *field))
                    continue;
                if (field->isText())
                    line += oneLine(cp1252ToUtf8(namer.nameOf(*field, item).value_or("")));
                else
                    line += std::to_string(readFieldValue(item, *field));
            }
            *context.out << line << "\n";
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    return status;
}

} // namespace pw::cli
