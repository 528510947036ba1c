/*
 * Writes the named items as JSON, either one object alone or an object whose "items" array holds
 * several. The arguments are resolved to files first, because the choice between the two forms
 * must be made before anything is written. An item that fails is reported and changes the status,
 * and the loop goes on with the next.
 */
#include "cli/CommandSupport.h"
#include "cli/ItemJson.h"
#include "common/Error.h"
#include "item/FieldNamer.h"
#include "item/ItemBytes.h"

#include <ostream>

namespace pw::cli {

int dumpCommand(Context& context, const std::vector<std::string>& arguments) {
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
    // A folder's items are several even when it holds one.
    const bool several = files.size() > 1 || folders;
    // Several items go into the "items" of one object that gives the format.
    if (several)
        *context.out << "{\n  \"format\": " << kDumpFormat << ",\n  \"items\": [";
    bool first = true;
    std::string text;
    for (const auto& file : files) {
        try {
            std::string item =
                file == "-" ? readInput(context, file) : readItem(itemPath(context, file));
            const RecordType& record = recordTypeOf(item, file);
            // The text is built whole before it reaches the output, so an item that throws halfway
            // leaves neither a fragment nor a stray comma.
            text.assign(!several ? "" : first ? "\n    " : ",\n    ");
            appendDump(text, record, escapeFileName(file), item, context.names ? &namer : nullptr,
                       several ? 2 : 0, !several);
            *context.out << text;
            first = false;
        } catch (const Error& e) {
            *context.err << e.what() << "\n";
            status = kSomeFailed;
        }
    }
    if (several)
        *context.out << (first ? "]\n}" : "\n  ]\n}");
    // A single item that failed has written nothing, so no line end is written for it either.
    if (several || !first)
        *context.out << "\n";
    return status;
}

} // namespace pw::cli
