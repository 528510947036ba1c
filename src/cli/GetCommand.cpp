/*
 * Prints the values of the chosen fields, one line for each item, with tabs between the values.
 * The field names are checked first, then the arguments are resolved to files, and then each file
 * is read and its line built in the order the fields were asked for. When there are several files
 * the line begins with the file's name. A failing item prints a message in place of its line, and
 * the others still follow.
 */
#include "cli/CommandSupport.h"
#include "cli/ItemText.h"
#include "common/Error.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"
#include "text/Cp1252.h"

#include <ostream>

namespace pw::cli {

int getCommand(Context& context, const std::string& names,
               const std::vector<std::string>& arguments) {
    std::vector<std::string> fields;
    try {
        fields = fieldNames(names);
        for (const auto& name : fields)
            if ((name == "name" || name == "description") && !context.names)
                throw Error(name + " is read from the text files; leave out --no-names");
    } catch (const Error& e) {
        *context.err << e.what() << "\n";
        // A bad list of names is an error of usage and ends the command before any file is opened.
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
            // A result that differs from the argument itself marks a folder, so its files are
            // named in the output even when it held just one.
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
            const RecordType& record = recordTypeOf(item, file);
            std::string line = several ? file : std::string();
            // With the file's name already in the line, the first value needs a tab as well. Two
            // values 5 and 7 give "5", tab, "7" alone, or the name, tab, "5", tab, "7" among
            // several.
            bool first = !several;
            for (const auto& name : fields) {
                if (!first)
                    line += '\t';
                first = false;
                if (name == kTypeName) {
                    line += record.noun;
                    continue;
                }
                // Another type's field is refused; one of the type that this
                // record lacks (another kind's, a 412-byte creature's damage
                // type) is an empty value.
                const FieldSpec* field = record.findField(name);
                if (!field)
                    throw Error(quoted(file) + ": " + name + " is not a field of " +
                                withArticle(record.noun));
                // The tab is already in the line, so leaving here keeps the later values in their
                // places.
                if (!record.has(item, *field))
                    continue;
                // Text is converted to UTF-8 and put on one line, since a line break in it would
                // split the item's output.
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
